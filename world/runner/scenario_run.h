// What every scenario of the world runner works with: the run's options and
// the scenario's own generator, and the walking unit types the scenarios make
// their fighters and workers from. Everything comes from the seed through the
// scenario's generator, so one seed builds the same world on every machine;
// the world itself draws only from GameRandom.
#pragma once

#include <cstdint>

struct ScenarioOptions {
  uint64_t seed = 1;
  int32_t units = 400;  // at most 2,047
  int32_t size = 64;    // cells a side, 16-256
  uint32_t chosen = 0;  // bit i: the scenario kind i of the table (scenario_kinds.h) is chosen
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

// A walking unit type: its class, stride (alternating with one pixel more),
// walk cycle and a square box of half-width `half`, with the scenario's
// stats.
void ScenarioWalkerType(int32_t type, int32_t moveClass, int32_t speed, int32_t cycle, int32_t half);

// Unit types of the roaming scenario.
inline constexpr int32_t SCENARIO_WALKER = 1;
inline constexpr int32_t SCENARIO_RUNNER = 2;
inline constexpr int32_t SCENARIO_WANDERER = 3;
inline constexpr int32_t SCENARIO_BOAT = 4;
inline constexpr int32_t SCENARIO_FLIER = 5;
inline constexpr int32_t SCENARIO_HUT = 100;
