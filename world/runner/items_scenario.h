// The items of the world runner: an item table, a third of the players'
// walkers carrying, dropping and fetching items, and neutrals with food that
// die now and then and leave it on the map, all on the roaming map.
#pragma once

#include "world/runner/scenario_run.h"

// Items 1-4 are the food piles, then a weapon, an armour that never expires,
// a passive and a used-up consumable.
inline constexpr int32_t SCENARIO_ITEM_WEAPON = 5;
inline constexpr int32_t SCENARIO_ITEM_COUNT = 9;

// The item table, and neutral fliers that leave exactly the food they carry.
void ItemsTypes();
// Gives the roaming units their items and the carriers their abilities.
void ItemsEquipUnits(ScenarioRun& run);
// Every 16 ticks: carriers drop things near them or walk a little, empty bags
// are refilled now and then, and a few neutrals die.
void ItemsScriptTick(ScenarioRun& run);
