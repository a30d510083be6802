// A seeded scenario for running the world without a window: a map with
// heights, cliffs, water and resources, a few unit types (walkers, a water
// unit, a Sky unit, a wandering neutral, a building), units for owners 0-8,
// and a script of orders given through the order requests. The items
// scenario adds an item table, units that carry, drop and fetch items, and
// neutrals with food that die and leave it on the map. Everything comes
// from the seed through the scenario's own generator, so one seed builds the
// same world on every machine; the world itself draws only from GameRandom.
#pragma once

#include <cstdint>

struct ScenarioOptions {
  uint64_t seed = 1;
  int32_t units = 400;   // at most 2,047
  int32_t size = 64;     // cells a side, 16-256
  uint32_t effects = 0;  // 1: units fire every kind of shot at each other
  uint32_t magic = 0;    // 1: the script casts every magic kind in turn
  bool battle = false;   // the battle (battle_scenario.h) in place of the roaming units
  bool items = false;    // the items scenario
  bool economy = false;  // the economy (economy_scenario.h) in place of the roaming units
};

// The scenario's generator (splitmix64): its state is part of a snapshot.
struct ScenarioRandom {
  uint64_t state = 0;
  uint64_t Next();
  uint32_t Below(uint32_t bound);  // 0 for bound 0
};

struct ScenarioRun {
  ScenarioOptions options;
  ScenarioRandom random;
};

// Resets the world, builds the scenario's map and types and places its
// units; the world's tick counter starts at 0.
void ScenarioBuild(ScenarioRun& run);
// The types and tables that the options alone decide (no units, no map), as
// ScenarioBuild sets them; a restored snapshot needs them before its blocks.
void ScenarioTypes(const ScenarioOptions& options);
// The orders the script gives at the current tick.
void ScenarioScriptTick(ScenarioRun& run);
// A walking unit type: its class, stride (alternating with one pixel more),
// walk cycle and a square box of half-width `half`, with the scenario's
// stats.
void ScenarioWalkerType(int32_t type, int32_t moveClass, int32_t speed, int32_t cycle, int32_t half);

// Unit types of the scenario.
inline constexpr int32_t SCENARIO_WALKER = 1;
inline constexpr int32_t SCENARIO_RUNNER = 2;
inline constexpr int32_t SCENARIO_WANDERER = 3;
inline constexpr int32_t SCENARIO_BOAT = 4;
inline constexpr int32_t SCENARIO_FLIER = 5;
inline constexpr int32_t SCENARIO_HUT = 100;

// Items of the items scenario: 1-4 the food piles, then a weapon, an armour
// that never expires, a passive and a used-up consumable.
inline constexpr int32_t SCENARIO_ITEM_WEAPON = 5;
inline constexpr int32_t SCENARIO_ITEM_COUNT = 9;
