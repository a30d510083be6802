/*
 * Holds the single shared scenario block, zeroed until something fills it.
 */
#include "game/session/scenario_block.h"

ScenarioBlock gScenarioBlock{};
