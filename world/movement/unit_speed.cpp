/*
 * Sums what upgrades, items and haste add to a unit's speed. UnitSpeedBonus forms the total afresh
 * on each call; UnitStepDelta applies it to walking steps and UnitMaxSpeed to the top speed in
 * flight.
 */
#include "world/movement/unit_speed.h"

#include "world/items/item_sums.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kSpeedBonusTable = 7;
constexpr int kHasteMagic = 34;

int32_t HasteValue(const UnitRecord& u) {
  return (u.status & STATUS_HASTE) ? gMagicTable[kHasteMagic].defenceEffect : 0;
}

int32_t OwnerBonus(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  // The owner indexes the upgrade table, so its range must be checked before the read.
  if (u.owner >= PLAYER_COUNT) return 0;
  return gMapHeaderBlock.upgradeBonus[kSpeedBonusTable][u.owner][u.type] + UnitItemSpeed(unit);
}

}  // namespace

int32_t UnitSpeedBonus(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (u.owner >= PLAYER_COUNT) return 0;
  return OwnerBonus(unit) + HasteValue(u);
}

// Flight reads the bonus as walking does: owners of 8 and above get none,
// haste included.
int32_t UnitMaxSpeed(uint32_t unit) {
  return gUnitTypes[UnitAt(unit).type].moveStride[2][0][0] + UnitSpeedBonus(unit);
}
