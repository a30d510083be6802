// A running scenario written to a file and read back: its options and
// generator, the world's blocks, pool, layers and grids, and the world
// values creation keeps between calls. A restored run goes on exactly as
// the written one did.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "world/runner/scenario.h"

bool WorldSnapshotWrite(const std::string& path, const ScenarioRun& run, std::string& error);
// Rebuilds the seed's types, then loads the blocks; false, with `error`
// naming the reason, when the file cannot be read, is not a snapshot of
// this layout, or holds a unit pool whose lists or fields are broken.
bool WorldSnapshotRead(const std::string& path, ScenarioRun& run, std::string& error);

// The same snapshot in memory, for callers that restore one state many times
// (the world fuzzers start every input from one). Restore is false, with
// `error` naming the reason, when the bytes are not a snapshot of this layout
// or hold broken pools.
std::vector<char> WorldSnapshotTake(const ScenarioRun& run);
bool WorldSnapshotRestore(std::span<const char> bytes, ScenarioRun& run, std::string& error);
