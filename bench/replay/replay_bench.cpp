// Replay playback.
//
// BM_ReplayPlayback: a game of 5,000 ticks played alone on the scenario map
// (120 units, a script of commands through the transport) is recorded and
// saved; ours plays the replay at speed 0 (the fastest) on a clock that
// never waits, the reference steps the same game live through the same
// game loop, without recording. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "game/replay/tests/recorded_game.h"
#include "platform/clock/manual_clock.h"
#include "platform/fs/file_ops.h"

namespace {

constexpr uint32_t kTicks = 5000;

void BM_ReplayPlayback(benchmark::State& state) {
  bench::BenchFolder folder;
  plat::ScopedManualClock clock(0, 0);
  if (!replaytest::WriteScenarioMap(120) || !plat::fs::MakeDirectoryPath(GameFolder(), "Replays") ||
      !replaytest::PlayLive(kTicks, true, "Replays\\bench.ply")) {
    state.SkipWithError("the game could not be recorded");
    return;
  }
  // The replay plays the game it recorded; then both are timed without
  // their lines.
  const std::string live = replaytest::gRun.lines;
  if (!replaytest::PlayBack("Replays\\bench.ply", 0) || replaytest::gRun.lines != live) {
    state.SkipWithError("the replay differs from its game");
    return;
  }
  state.counters["ticks"] = static_cast<double>(std::count(live.begin(), live.end(), '\n'));
  replaytest::gWriteLines = false;
  const auto ours = [] {
    if (!replaytest::PlayBack("Replays\\bench.ply", 0)) std::abort();
  };
  const auto reference = [] {
    if (!replaytest::PlayLive(kTicks, false, "")) std::abort();
  };
  state.counters["playback_ms"] = bench::ManualBestTimes(state, ours, reference, 2) * 1000;
  replaytest::gWriteLines = true;
}
BENCHMARK(BM_ReplayPlayback)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
