// A seeded scenario for running the world without a window. Every run starts
// from a map with heights, cliffs, water and resources and a few unit types
// (walkers, a water unit, a Sky unit, a wandering neutral, a building); with
// no main kind chosen, units for owners 0-8 roam it under a script of orders
// given through the order requests. The kinds of scenario_kinds.h add to it
// or play in its place.
#pragma once

#include "world/runner/scenario_run.h"

// Resets the world, builds the scenario's map and types and places its
// units; the world's tick counter starts at 0.
void ScenarioBuild(ScenarioRun& run);
// The types and tables that the options alone decide (no units, no map), as
// ScenarioBuild sets them; a restored snapshot needs them before its blocks.
void ScenarioTypes(const ScenarioOptions& options);
// The rules the chosen kinds plug into the world; a restored snapshot needs
// them after its blocks.
void ScenarioRulesInstall(const ScenarioOptions& options);
// The orders the script gives at the current tick.
void ScenarioScriptTick(ScenarioRun& run);
