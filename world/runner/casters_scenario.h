// The casters' battle of the world runner: two armies on open ground, the
// second led by a computer player. Each has fighters, casters that know the
// combat spells, pairs of units that merge into a stronger type, healers,
// mana supporters and morale bearers. The script sends idle fighters across,
// pairs the merging units, keeps the support units behind their army, and
// has the first army's casters cast at enemies, allies, corpses and points;
// the computer's casters cast by themselves while they fight.
#pragma once

#include "world/runner/scenario_run.h"

// Unit types of the casters' battle.
inline constexpr int32_t CASTERS_MAGE = 20;
inline constexpr int32_t CASTERS_HALF = 21;    // merges in pairs
inline constexpr int32_t CASTERS_WHOLE = 22;   // what a pair becomes
inline constexpr int32_t CASTERS_HEALER = 24;
inline constexpr int32_t CASTERS_SUPPORTER = 25;
inline constexpr int32_t CASTERS_MORALE = 26;

// The types and the magic the casts need (part of the scenario's types).
void CastersTypes();
// Places the armies of owners 0 (a human player) and 1 (a computer player).
void CastersPlaceArmies(ScenarioRun& run);
// The orders of the script at the current tick.
void CastersScriptTick(ScenarioRun& run);
