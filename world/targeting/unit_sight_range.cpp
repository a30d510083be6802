/*
 * Adds up a unit's sight from its type, its owner's upgrades and its items.
 */
#include "world/targeting/unit_sight_range.h"

#include "world/items/item_sums.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

int32_t UnitSightRange(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return 0;
  // Summed as unsigned because signed overflow is undefined; a negative term still subtracts
  // correctly through wraparound.
  const uint32_t sum = static_cast<uint32_t>(gUnitTypes[r.type].sight) +
                       static_cast<uint32_t>(UpgradeBonusFor(BONUS_SIGHT, r.owner, r.type)) +
                       static_cast<uint32_t>(UnitItemSight(unit));
  return static_cast<int32_t>(sum);
}
