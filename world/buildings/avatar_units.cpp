/*
 * Reads one of a player's avatar slots through the start-up hook and works out what training it
 * takes from its type's record and its level. The stat functions index the type table unchecked,
 * so they need an entry that AvatarUnitOf accepted.
 */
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

uint32_t AvatarItemScaledStat(const AvatarUnit& a) {
  const int32_t time = gUnitTypes[a.type].buildTime;
  // Type 35 with build time 100 at level 5: 300 here plus 5 x 100 / 10 = 50, so 350.
  const int32_t base = TrainsSlowly(a.type) ? time * kSlowTrainingFactor : time;
  // The level's share counts the type's own time, tripled or not, as an
  // unsigned product.
  const uint32_t levelShare = static_cast<uint32_t>(a.level) * static_cast<uint32_t>(time) / 10u;
  return static_cast<uint32_t>(base) + levelShare;
}

int32_t AvatarItemTypeValue(const AvatarUnit& a) { return gUnitTypes[a.type].foodUsed; }
