// BM_AiTurn: the computer players' turn midway through the soak of the
// eight-player map (fen_worldrun --map Maps/Octagon.qvk --computers 8), over
// the eight players. The game is played to tick 10,000 first; then every
// tick of 16 x 8 x 16 more is stepped as the game loop steps it, with the
// computer players' step timed on its own: at each multiple of 16 it is one
// player's turn, in turn. The reference is the rest of the same ticks (one
// world tick each), so vs_ref = the mean world tick / the mean turn, and the
// target is 1.0 (a turn costs no more than a tick). The set is the one
// FEN_CONTENT_DIR names (`make bench` builds it into build/content).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/session/game_loop.h"
#include "game/worldrun/computer_soak.h"
#include "world/state/map_header_block.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kMidway = 10'000;
constexpr uint32_t kTurnEvery = 16;
constexpr uint32_t kPlayers = 8;
constexpr uint32_t kRounds = 16;

void (*gAiTick)() = nullptr;
double gTurnSeconds = 0;

void TimedAiTick() {
  const auto t0 = Clock::now();
  gAiTick();
  if (gMapHeaderBlock.tick % kTurnEvery == 0) gTurnSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_AiTurn(benchmark::State& state) {
  const char* dir = std::getenv("FEN_CONTENT_DIR");
  std::string error;
  if (!ComputerSoakStart(dir && *dir ? dir : "build/content", "Maps/Octagon.qvk", 8, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SoakMarks marks;
  while (gMapHeaderBlock.tick < kMidway && !ComputerSoakDecided()) ComputerSoakStep(marks);
  for (TickStep& s : gTickSteps) {
    if (std::strcmp(s.name, "AiTick") != 0) continue;
    gAiTick = s.call;
    s.call = TimedAiTick;
  }
  double tickSeconds = 0;
  int64_t turns = 0, ticks = 0;
  for (auto _ : state) {
    for (uint32_t n = 0; n < kTurnEvery * kPlayers * kRounds && !ComputerSoakDecided(); ++n) {
      const double before = gTurnSeconds;
      const auto t0 = Clock::now();
      ComputerSoakStep(marks);
      const double whole = std::chrono::duration<double>(Clock::now() - t0).count();
      const double turn = gTurnSeconds - before;
      tickSeconds += whole - turn;
      ++ticks;
      turns += gMapHeaderBlock.tick % kTurnEvery == 0;
    }
  }
  TickStepsReset();
  if (turns == 0) {
    state.SkipWithError("the game was decided before the turns");
    return;
  }
  const double turn = gTurnSeconds / static_cast<double>(turns), tick = tickSeconds / static_cast<double>(ticks);
  state.counters["vs_ref"] = tick / turn;
  state.counters["turn_us"] = turn * 1e6;
  state.counters["tick_us"] = tick * 1e6;
}
BENCHMARK(BM_AiTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
