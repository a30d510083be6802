/*
 * Prepares random item drops for neutral dinosaurs on top of another scenario and makes such units
 * die. The types, placing and rules steps set the item flags, the map marks and the pick hook, and
 * the tick then kills neutrals at random so that drops can occur.
 */
#include "world/runner/avatar_scenario.h"

#include "world/buildings/avatar_rules.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/runner/items_scenario.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kDinosaurUnits = 1;
constexpr uint32_t kAuthorMark = 1;
// Drop rates in hundredths of the draw's bound: 250 always drops once
// chosen, 1000 drops on three draws of ten.
constexpr int32_t kSureRate = 250, kTenthRate = 1000;
constexpr int32_t kSureItem = SCENARIO_ITEM_WEAPON, kTenthItem = 8;

}  // namespace

void AvatarScenarioTypes() {
  if (gItemCount < SCENARIO_ITEM_COUNT) ItemsTypes();
  gItemTable[kSureItem].flags |= ITEM_RANDOM_DROP;
  gItemTable[kSureItem].randomValue = kSureRate;
  gItemTable[kTenthItem].flags |= ITEM_RANDOM_DROP;
  gItemTable[kTenthItem].randomValue = kTenthRate;
  gUnitTypes[SCENARIO_WANDERER].unitKind = kDinosaurUnits;
}

void AvatarScenarioPlace(ScenarioRun&) {
  gMapHeaderBlock.avatarGame = 1;
  gMapProperties.mapMark = kAuthorMark;
  AvatarProductionSetup();
}

void AvatarScenarioRules() { gWorldGameHooks.avatarPickDropItem = AvatarPickDropItem; }

void AvatarScenarioTick(ScenarioRun& run) {
  if (gMapHeaderBlock.tick % 16 != 0) return;
  ScenarioRandom& r = run.random;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    // Owners below 8, buildings and the dead are passed over before the draw, so they use up no
    // random number.
    if (u.owner < 8 || u.type >= FIRST_BUILDING_TYPE || (u.life & LIFE_DEAD)) continue;
    // One chance in 30 every 16 ticks lets a neutral last about 480 ticks on average. The loop
    // still reads this unit's next after the kill.
    if (r.Below(30) == 0) UnitKill(unit);
  }
}
