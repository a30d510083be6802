// The scenario's magic: a magic table of all 46 kinds, and casts that the
// script makes every few ticks, cycling through the kinds, with the effects
// prepared as the casting rules, the worker states and the level-up prepare
// them. Casters, targets and points come from the scenario's generator.
#pragma once

#include <cstdint>

#include "world/records/weapon_record.h"
#include "world/runner/scenario_run.h"

// Fills the magic table (part of the seed's types).
void ScenarioMagicTable();
// Casts the kind whose turn it is, every fourth tick; the kinds cast so far
// are counted.
void ScenarioMagicTick(ScenarioRun& run);
extern uint64_t gScenarioMagicCasts[MAGIC_COUNT];
