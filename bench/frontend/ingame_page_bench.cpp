// A frame of the in-game menu of a network game on the null display with
// the sample content set: the page stays open while the game goes on.
//
// BM_InGamePageFrame times InGamePageStep (one tracking step of the page of
// highest priority, no input) and InGamePageDraw. The reference is
// UiPageDraw of the same page, timed in turns in the same run; vs_ref =
// reference time / our time, and the target is 0.7. The tracking step ends
// with the page library's 1 ms yield, pacing rather than work: the run is on
// a manual clock, on which the yield takes no time.
#include <benchmark/benchmark.h>

#include "bench/common/best_times.h"
#include "bench/common/game_boot.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/session/game_state_flags.h"
#include "platform/clock/manual_clock.h"
#include "game/interface/layout_state.h"

namespace {

void BM_InGamePageFrame(benchmark::State& state) {
  if (const std::string why = bench::InGameBenchBoot(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  plat::ScopedManualClock clock(0);
  gMultiplayer.store(1);
  gLocalTribe = 0;
  InGameMenuPage();
  if (!gInGamePages[kInGameMenu].open) {
    state.SkipWithError("the in-game menu did not open");
    return;
  }
  UiPage& page = gInGamePages[kInGameMenu].page;
  const auto ours = [] {
    for (int frame = 0; frame < 20; ++frame) {
      InGamePageStep();
      InGamePageDraw();
    }
  };
  const auto reference = [&page] {
    for (int frame = 0; frame < 20; ++frame) UiPageDraw(page, nullptr);
  };
  bench::ManualBestTimes(state, ours, reference, 15);
  InGamePagesCloseAll();
  gMultiplayer.store(0);
}
BENCHMARK(BM_InGamePageFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
