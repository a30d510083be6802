/*
 * Chooses the point a cast is measured to, then compares its approximate distance from the caster
 * with the caster's sight. Teleport and the link return before that step. Each target is checked
 * before its position is read, so an unfit one ends as invalid rather than out of range.
 */
#include "world/abilities/ability_range_test.h"

#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kTeleport = 4;
constexpr int32_t kLink = 24;
constexpr int32_t kDeathPlayedOut = 1;  // a corpse's targetX once its death animation has ended

enum : uint32_t { TARGET_NOTHING = 0, TARGET_POINT = 1, TARGET_UNIT_OR_POINT = 2, TARGET_UNIT = 3 };

// The offset is validated first because the life flags are read from the record it names.
bool Alive(uint32_t unit) { return UnitOffsetValid(unit) && !(UnitAt(unit).life & LIFE_DEAD); }

}  // namespace

TargetRange AbilityRangeTest(int32_t kind, uint32_t caster) {
  if (kind < 0 || kind >= MAGIC_COUNT) return TargetRange::Invalid;
  if (kind == kTeleport) return TargetRange::InRange;
  const UnitRecord& a = UnitAt(caster);
  const uint32_t target = a.target;
  if (kind == kLink) {
    if (!Alive(target)) return TargetRange::Invalid;
    return UnitCentreDistance(caster, target) <= gMagicTable[kLink].radius ? TargetRange::InRange
                                                                           : TargetRange::OutOfRange;
  }
  MapPoint to{a.orderX, a.orderY};
  switch (gMagicTable[kind].orderTarget) {
    case TARGET_NOTHING:
      return TargetRange::InRange;
    case TARGET_POINT:
      break;
    case TARGET_UNIT_OR_POINT:
      // A dead or missing target is not refused here; the order point set above stands in for it.
      if (Alive(target)) to = {UnitAt(target).x, UnitAt(target).y};
      break;
    case TARGET_UNIT:
      if (!UnitOffsetValid(target) || (UnitAt(target).life & (LIFE_DEAD | LIFE_UNATTACKABLE)))
        return TargetRange::Invalid;
      to = {UnitAt(target).x, UnitAt(target).y};
      break;
    // Takes every target kind other than 0 to 3.
    default:  // a dead unit whose death still plays
      if (!UnitOffsetValid(target) || !(UnitAt(target).life & LIFE_DEAD) || UnitAt(target).targetX == kDeathPlayedOut)
        return TargetRange::Invalid;
      to = {UnitAt(target).x, UnitAt(target).y};
      break;
  }
  // An unknown type gets range 0, so only a measured distance of 0 passes. The limit itself counts
  // as in range.
  const int32_t range = a.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[a.type].sight : 0;
  return ApproxDistance(to.x - a.x, to.y - a.y) <= range ? TargetRange::InRange : TargetRange::OutOfRange;
}
