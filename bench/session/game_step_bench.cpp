// What a player's machine does in a real game: the shipped content's Octagon
// played by eight computer players (the soak of game/worldrun), booted as the
// game boots on the null display with sound mixed by hand, played to tick
// 5,000 outside the timing, the view (800 x 600, the panel, minimap and
// overlays drawn) centred on the part of the map with the most units.
//
// BM_GameStep: each step is one world tick as the game loop steps it (the
// trigger passes, the computer players and the tick's sound requests among
// its steps) and one frame. ms_per_step is the mean step (cpu_ms_per_step
// the thread's processor time a step, which a busy machine disturbs less);
// vs_ref = the mean of the world's own tick steps (all but the triggers, the
// computer players and the sound and music steps) / the mean step; the *_pct
// counters give each part's share of the step.
//
// BM_RenderFrame/Octagon: the frame alone at tick 5,000, against ten copies
// of the 960,000-byte frame with memcpy (as BM_RenderFrame), in turns.
//
// The set is the one FEN_CONTENT_DIR names (`make bench` builds it into
// build/content).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "bench/common/game_boot.h"
#include "game/render/frame_render.h"
#include "game/render/map_ping_view.h"
#include "game/render/screen_setup.h"
#include "game/session/game_loop.h"
#include "game/shell/media_hooks.h"
#include "game/ui/layout/interface_layout.h"
#include "game/worldrun/computer_soak.h"
#include "platform/sound/direct_sound.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kStartTick = 5'000;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kStepsPerRun = 500;

std::vector<uint16_t> gFrame(static_cast<size_t>(kWidth) * kHeight);

// The processor time this thread has used: what the steps cost a core of
// their own on a machine that other work shares.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- each tick step timed on its own ---------------------------------------

std::array<void (*)(), kTickStepCount> gStepCalls{};
std::array<double, kTickStepCount> gStepSeconds{};

template <size_t I>
void TimedStep() {
  const auto t0 = Clock::now();
  gStepCalls[I]();
  gStepSeconds[I] += std::chrono::duration<double>(Clock::now() - t0).count();
}

template <size_t... I>
void TimeEveryStep(std::index_sequence<I...>) {
  ((gStepCalls[I] = gTickSteps[I].call, gTickSteps[I].call = TimedStep<I>), ...);
}

// The share of the tick steps whose names are listed.
double StepSeconds(std::initializer_list<const char*> names) {
  double sum = 0;
  for (size_t i = 0; i < kTickStepCount; ++i)
    for (const char* n : names)
      if (std::strcmp(gTickSteps[i].name, n) == 0) sum += gStepSeconds[i];
  return sum;
}

// ---- the game ---------------------------------------------------------------

// The view centred on the live unit with the most live units within half a
// screen of it.
void ViewOnTheBusiestPart() {
  std::vector<std::pair<int32_t, int32_t>> at;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && at.size() <= UNIT_POOL_SLOTS; u = UnitAt(u).next)
    at.emplace_back(int32_t{UnitAt(u).x}, int32_t{UnitAt(u).y});
  size_t best = 0, bestCount = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    size_t count = 0;
    for (const auto& [x, y] : at) count += std::abs(x - at[i].first) < kWidth / 2 && std::abs(y - at[i].second) < kHeight / 2;
    if (count > bestCount) best = i, bestCount = count;
  }
  if (!at.empty()) ViewCentreOn(at[best].first, at[best].second);
}

// Empty when the game stands at tick 5,000 with the view set, else why not.
std::string GameAtItsMiddle() {
  static const std::string outcome = [] {
    const std::filesystem::path content = bench::BenchContentDir();
    if (!std::filesystem::is_regular_file(content / content::kSystemArchive))
      return std::string("no content set: run make content, or set FEN_CONTENT_DIR");
    static bench::BenchFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(content))
      std::filesystem::create_symlink(entry.path(), folder.path() / entry.path().filename());
    plat::SoundOptions sound;
    sound.output = plat::SoundOutput::kManual;
    if (!SoundInit(sound)) return std::string("no sound mixer");
    // The game's boot, then the room's local game of eight computer players.
    if (std::string booted = bench::GameBoot(); !booted.empty()) return booted;
    std::string error;
    if (!ComputerSoakBegin("Maps/Octagon.qvk", 8, error)) return error;
    // The soak's start leaves the session's media calls empty: the game's.
    InstallMediaHooks();
    SoakMarks marks;
    while (gMapHeaderBlock.tick < kStartTick && !ComputerSoakDecided()) ComputerSoakStep(marks);
    if (ComputerSoakDecided()) return "the game was decided at tick " + std::to_string(gMapHeaderBlock.tick);
    // The game screen at 800 x 600 as the game loop starts it.
    DisplayUseMemory(gFrame.data(), kWidth, kHeight, kWidth, false);
    DisplaySetShadowMask();
    ScreenSetupForMode();
    InterfaceLayout();
    MinimapViewSetup();
    gTextState.clipLeft = 0;
    gTextState.clipTop = 0;
    gTextState.clipRight = kWidth - 1;
    gTextState.clipBottom = kHeight - 1;
    ViewOnTheBusiestPart();
    TimeEveryStep(std::make_index_sequence<kTickStepCount>{});
    return std::string();
  }();
  return outcome;
}

void BM_RenderFrameOctagon(benchmark::State& state) {
  if (const std::string why = GameAtItsMiddle(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<uint16_t> copy(gFrame.size());
  const auto [ours, ref] = bench::BestTimes([] { RenderFrame(); },
                                            [&] {
                                              for (int i = 0; i < 10; ++i) {
                                                std::memcpy(copy.data(), gFrame.data(), gFrame.size() * 2);
                                                benchmark::ClobberMemory();
                                              }
                                            },
                                            30);
  for (auto _ : state) {
    RenderFrame();
    benchmark::DoNotOptimize(gFrame.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["ms_per_frame"] = ours * 1e3;
}
BENCHMARK(BM_RenderFrameOctagon)->Name("BM_RenderFrame/Octagon")->Unit(benchmark::kMillisecond);

void BM_GameStep(benchmark::State& state) {
  if (const std::string why = GameAtItsMiddle(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  gStepSeconds.fill(0);
  double stepSeconds = 0, frameSeconds = 0;
  int64_t steps = 0;
  SoakMarks marks;
  const double cpuStart = ThreadSeconds();
  for (auto _ : state) {
    for (int n = 0; n < kStepsPerRun && !ComputerSoakDecided(); ++n) {
      const auto t0 = Clock::now();
      ComputerSoakStep(marks);
      const auto t1 = Clock::now();
      RenderFrame();
      const auto t2 = Clock::now();
      stepSeconds += std::chrono::duration<double>(t2 - t0).count();
      frameSeconds += std::chrono::duration<double>(t2 - t1).count();
      ++steps;
    }
  }
  const double cpuSeconds = ThreadSeconds() - cpuStart;
  if (steps == 0) {
    state.SkipWithError("the game was decided before the timed steps");
    return;
  }
  const double triggers = StepSeconds({"TriggerPass", "TriggerFramePass"});
  const double computers = StepSeconds({"AiTick"});
  const double sound = StepSeconds({"FlushSoundRequests", "MusicTick"});
  double tick = 0;
  for (double s : gStepSeconds) tick += s;
  const double world = tick - triggers - computers - sound;
  const double share = 100 / stepSeconds;
  state.counters["ms_per_step"] = stepSeconds / static_cast<double>(steps) * 1e3;
  state.counters["cpu_ms_per_step"] = cpuSeconds / static_cast<double>(steps) * 1e3;
  state.counters["vs_ref"] = world / stepSeconds;
  state.counters["world_pct"] = world * share;
  state.counters["triggers_pct"] = triggers * share;
  state.counters["computers_pct"] = computers * share;
  state.counters["sound_pct"] = sound * share;
  state.counters["frame_pct"] = frameSeconds * share;
  state.counters["units"] = marks.units;
  state.counters["last_tick"] = gMapHeaderBlock.tick;
}
BENCHMARK(BM_GameStep)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
