// BM_DrawVisibleTiles: the terrain of an 800 x 600 view in which every cell
// is a transition of six different textures (the slowest kind of cell), on
// a 5-6-5 tile set of grainy textures and masks whose pixels weigh all three
// pairs. The view starts off the cell grid, so its edge cells are clipped
// and their rows begin with single pixels. The reference copies the same
// 960,000-byte frame with memcpy. vs_ref = the copy's time / ours;
// ns_per_px counts the view's pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/common/terrain_scene.h"
#include "world/map/terrain_draw.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

void BM_DrawVisibleTiles(benchmark::State& state) {
  if (!TilesetSetTiles(bench::GrainTiles(), false)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  bench::AllTransitionMap();
  std::vector<uint16_t> frame(kWidth * kHeight), copy(kWidth * kHeight);
  const BlitSurface target{frame.data(), kWidth, kWidth, kHeight};
  using Clock = std::chrono::steady_clock;
  double ours = 1e30, ref = 1e30;
  for (int round = 0; round < 15; ++round) {
    const auto t0 = Clock::now();
    std::memcpy(copy.data(), frame.data(), frame.size() * 2);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    DrawVisibleTilesTo(target, 37, 21);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    ref = std::min(ref, std::chrono::duration<double>(t1 - t0).count());
    ours = std::min(ours, std::chrono::duration<double>(t2 - t1).count());
  }
  for (auto _ : state) {
    DrawVisibleTilesTo(target, 37, 21);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["ns_per_px"] = ours * 1e9 / (kWidth * kHeight);
  FreeTileset();
  MapLayersClear();
}
BENCHMARK(BM_DrawVisibleTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
