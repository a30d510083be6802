// BM_SaveMapFile and BM_LoadMapFile: the editor's map file of a 256 x 256 map
// with a full unit pool, its brush tables whole. The reference is the game's
// own save and load of the same world (SaveGame, LoadSavedGame), whose brush
// members are placeholders, measured in the same run. vs_ref = the
// reference's time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "game/session/tests/map_fixture.h"
#include "landwright/editor/app/map_file.h"
#include "w95_lib/services/game_folder.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

using Clock = std::chrono::steady_clock;
// Used for the iterations of both benchmarks and for the reference's rounds, so each side's best
// time comes from the same number of tries.
constexpr int kRounds = 5;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct World {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "fen_bench_landwright_map";
  // The comma expression creates the directory before the scoped object receives its path. Members
  // are initialised in declaration order, so folder has to stay above this one.
  ScopedGameFolder scoped{(std::filesystem::create_directories(folder), folder)};

  World() {
    maptest::MapTestWorld(256, 256, 2047);
    maptest::FakeTileset();
    // Every 13th byte takes the low 8 bits of its index and the rest are 0: byte 26 holds 26, byte
    // 260 holds 4.
    for (size_t i = 0; i < sizeof gBrushTable; ++i) gBrushTable[i] = static_cast<uint8_t>(i % 13 == 0 ? i : 0);
    for (size_t i = 0; i < sizeof gHillBrushTable; ++i) gHillBrushTable[i] = static_cast<uint8_t>(i % 3);
  }
  // The body runs before the members are destroyed, so the folder is deleted while scoped still
  // exists. The error_code overload keeps a failed removal from throwing out of the destructor.
  ~World() {
    MapContainerHooksReset();
    MapMemberOwnersReset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  template <class F>
  static double Best(F step) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
      const auto t0 = Clock::now();
      step();
      best = std::min(best, Seconds(t0, Clock::now()));
    }
    return best;
  }
};

void BM_SaveMapFile(benchmark::State& state) {
  World world;
  double ours = 1e30;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!SaveMapFile("bench.qvk", "Bench")) state.SkipWithError(MapFileError().c_str());
    ours = std::min(ours, Seconds(t0, Clock::now()));
  }
  // Done before the reference so that SaveGame does not run with member owners left set from the
  // map file saves.
  MapMemberOwnersReset();
  const double reference = World::Best([] { benchmark::DoNotOptimize(SaveGame("bench.sav", "Bench")); });
  state.counters["vs_ref"] = reference / ours;
}
BENCHMARK(BM_SaveMapFile)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_LoadMapFile(benchmark::State& state) {
  World world;
  if (!SaveMapFile("bench.qvk", "Bench")) state.SkipWithError(MapFileError().c_str());
  MapMemberOwnersReset();
  if (!SaveGame("bench.sav", "Bench")) state.SkipWithError(MapContainerError().c_str());
  double ours = 1e30;
  bool loaded = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // The load stands left of && so that it still runs, and is timed, after an earlier failure.
    // One refusal keeps loaded false until the check after the reference.
    loaded = LoadMapFile("bench.qvk", 0) && loaded;
    ours = std::min(ours, Seconds(t0, Clock::now()));
  }
  MapMemberOwnersReset();
  const double reference = World::Best([&] { loaded = LoadSavedGame("bench.sav", 0) && loaded; });
  if (!loaded) state.SkipWithError("a map file was refused");
  state.counters["vs_ref"] = reference / ours;
}
BENCHMARK(BM_LoadMapFile)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

}  // namespace
