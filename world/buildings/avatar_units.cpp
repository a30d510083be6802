#include "world/buildings/avatar_units.h"

#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"

AvatarHooks gAvatarHooks;

namespace {

constexpr int32_t kLevelCostA = 10;
constexpr int32_t kSlowTrainingFactor = 3;

bool TrainsSlowly(int32_t type) { return type == 35 || type == 38 || type == 43 || type == 45; }

}  // namespace

bool AvatarUnitOf(int32_t p, int32_t s, AvatarUnit& out) {
  if (s < 0 || s >= AVATAR_SLOT_COUNT || !gAvatarHooks.entry || !gAvatarHooks.entry(p, s, out)) return false;
  out.name[sizeof out.name - 1] = '\0';
  return out.type >= 0 && out.type < FIRST_BUILDING_TYPE;
}

int32_t AvatarItemLinearStat(const AvatarUnit& a) { return gUnitTypes[a.type].berryCost + kLevelCostA * a.level; }

int32_t AvatarItemScaledStat(const AvatarUnit& a) {
  int32_t b = gUnitTypes[a.type].buildTime;
  if (TrainsSlowly(a.type)) b *= kSlowTrainingFactor;
  return b + a.level * b / 10;
}

int32_t AvatarItemTypeValue(const AvatarUnit& a) { return gUnitTypes[a.type].foodUsed; }
