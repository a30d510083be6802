// The world a world fuzzer's input starts from: the scenario of the run's
// options with its seed from byte 0 (one of a few), run for a lead-in from
// byte 1 (one of a few multiples of `stride` script ticks and world steps).
// Each such world is built once, kept as an in-memory snapshot and restored
// for every input that names it, so that an input's time goes to its own
// edits and steps; the first input restores it too, so every input starts
// alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "world/runner/scenario.h"
#include "world/runner/world_snapshot.h"
#include "world/runner/world_step.h"

inline void FuzzWorldStep(ScenarioRun& run) {
  ScenarioScriptTick(run);
  WorldStep();
}

inline void FuzzWorldStart(ScenarioRun& run, const uint8_t* data, size_t size, int stride) {
  constexpr uint8_t kSeeds = 4;
  constexpr uint8_t kLeadIns = 8;
  static std::map<std::pair<uint64_t, int>, std::vector<char>> snapshots;
  run.options.seed = size > 0 ? data[0] % kSeeds : 1;
  const int leadIn = size > 1 ? data[1] % kLeadIns * stride : 0;
  std::vector<char>& snapshot = snapshots[{run.options.seed, leadIn}];
  if (snapshot.empty()) {
    ScenarioBuild(run);
    for (int t = leadIn; t > 0; --t) FuzzWorldStep(run);
    snapshot = WorldSnapshotTake(run);
  }
  std::string error;
  if (!WorldSnapshotRestore(snapshot, run, error)) std::abort();  // the fixture's own snapshot
}
