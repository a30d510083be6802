#include "world/runner/items_scenario.h"

#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// The slot a carrier drops: food (0), weapon, armour or a bag slot, the
// first filled one from a random start; -1 when it holds nothing.
int32_t SlotToDrop(const UnitRecord& u, ScenarioRandom& r) {
  const int32_t start = static_cast<int32_t>(r.Below(7));
  for (int32_t k = 0; k < 7; ++k) {
    const int32_t slot = (start + k) % 7;
    const int32_t held = slot == 0 ? u.progress : slot == 1 ? u.weaponItem : slot == 2 ? u.armourItem : u.bag[slot - 3];
    if (held != 0) return slot;
  }
  return -1;
}

}  // namespace

void ItemsTypes() {
  ItemTableReset();
  gItemCount = SCENARIO_ITEM_COUNT;
  constexpr int32_t kPurpose[SCENARIO_ITEM_COUNT] = {0, ITEM_FOOD, ITEM_FOOD, ITEM_FOOD, ITEM_FOOD,
                                                     ITEM_WEAPON, ITEM_ARMOUR, ITEM_CONSUMABLE, ITEM_CONSUMABLE};
  // Lifetimes in 32-tick periods: piles lose one food a period.
  constexpr int32_t kLifetime[SCENARIO_ITEM_COUNT] = {0, 1, 1, 2, 2, 3, 0, 2, 4};
  for (int32_t i = 1; i < SCENARIO_ITEM_COUNT; ++i) {
    ItemRecord& r = gItemTable[i];
    r.index = i;
    r.purpose = kPurpose[i];
    r.holder = 2;
    r.autoDeleteTime = kLifetime[i];
    r.changeUnit = -1;
    r.useMethod = i == 8 ? 2 : 0;
    r.op = i == SCENARIO_ITEM_WEAPON ? 3 : 0;
    r.dp = i == 6 ? 2 : 0;
  }
  ItemSumRulesBuild();
  gUnitTypes[SCENARIO_FLIER].healUsesFood = 2;
}

// Carriers: a third of the players' walkers fetch items while idle and
// start with some; the neutrals carry food (a few too little for a random
// bonus) and now and then an item.
void ItemsEquipUnits(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    if (u.type >= FIRST_BUILDING_TYPE) continue;
    if (u.owner >= 8) {
      u.progress = static_cast<int32_t>(r.Below(24));
      if (r.Below(3) == 0) u.bag[0] = 5 + static_cast<int32_t>(r.Below(4));
      continue;
    }
    if (r.Below(3) != 0) continue;
    u.abilities |= ABILITY_ATTACKS | ABILITY_TAKES_ITEMS | ABILITY_ITEM_USABLE;
    UnitSetFlag31(unit);
    u.progress = static_cast<int32_t>(r.Below(300));
    if (r.Below(2) == 0) u.weaponItem = SCENARIO_ITEM_WEAPON;
    u.bag[0] = 6 + static_cast<int32_t>(r.Below(3));
  }
}

void ItemsScriptTick(ScenarioRun& run) {
  if (gMapHeaderBlock.tick % 16 != 0) return;
  ScenarioRandom& r = run.random;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    if (u.type >= FIRST_BUILDING_TYPE || (u.life & LIFE_DEAD)) continue;
    if (u.owner >= 8) {
      if (r.Below(40) == 0) UnitKill(unit);
      continue;
    }
    if (!(u.abilities & ABILITY_ITEM_USABLE)) continue;
    switch (r.Below(10)) {
      case 0: {
        const int32_t slot = SlotToDrop(u, r);
        const int32_t x = u.x + static_cast<int32_t>(r.Below(97)) - 48, y = u.y + static_cast<int32_t>(r.Below(97)) - 48;
        if (slot >= 0) UnitIssueOrder02(unit, 0, static_cast<uint32_t>(slot), x, y, false);
        break;
      }
      case 1: {
        const int32_t x = u.x + static_cast<int32_t>(r.Below(193)) - 96, y = u.y + static_cast<int32_t>(r.Below(193)) - 96;
        UnitOrderMove(unit, x, y, false);
        break;
      }
      case 2:
        if (u.bag[1] == 0) u.bag[1] = 7 + static_cast<int32_t>(r.Below(2));
        break;
      default:
        break;
    }
  }
}

