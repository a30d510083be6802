/*
 * Works out a unit's attack range and the bonuses its level gives to delay, range and casting.
 * Range starts from the ground or air value of the unit's type, chosen by the target's movement
 * class, and then gains the level, upgrade and item bonuses. A unit whose type number is outside
 * the table gets 0 from all four functions.
 */
#include "world/rules/unit_attack_range.h"

#include <algorithm>

#include "world/items/item_sums.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr int32_t kMoveClassSky = 3;

// Sums wrap as 32-bit words do.
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Null stands for a type outside the table, so callers must test it before reading a field.
const UnitTypeRecord* TypeOf(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[type] : nullptr;
}

}  // namespace

int32_t UnitAttackRange(uint32_t unit, uint32_t target) {
  const UnitTypeRecord* t = TypeOf(unit);
  const UnitTypeRecord* other = TypeOf(target);
  if (t == nullptr) return 0;
  const UnitRecord& r = UnitAt(unit);
  // A target of unknown type counts as a ground target.
  int32_t range = other != nullptr && other->moveType == kMoveClassSky ? t->airRange : t->groundRange;
  range = Add(range, UnitLevelRangeBonus(unit));
  range = Add(range, UpgradeBonusFor(BONUS_RANGE, r.owner, r.type));
  return Add(range, UnitItemRange(unit));
}

int32_t UnitLevelDelayBonus(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  if (t == nullptr) return 0;
  const UnitRecord& r = UnitAt(unit);
  // The division is unsigned: 50 x 3 x 10 = 1500 gives 15, but a negative product such as -100 is
  // read as 4294967196 and gives 42949671.
  const uint32_t scaled = static_cast<uint32_t>(Mul(Mul(t->attackDelay, r.level), t->attackSpeedStep)) / 100u;
  return Add(static_cast<int32_t>(scaled), UpgradeBonusFor(BONUS_ATTACK_DELAY, r.owner, r.type));
}

int32_t UnitLevelRangeBonus(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  if (t == nullptr) return 0;
  // Only the top is capped, so a negative product passes through.
  return std::min(Mul(UnitAt(unit).level, t->rangeStep), static_cast<int32_t>(t->rangeMax));
}

int32_t UnitLevelCastBonus(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  if (t == nullptr) return 0;
  return std::min(Mul(UnitAt(unit).level, t->magicAttackStep), static_cast<int32_t>(t->magicAttackMax));
}
