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

#include "world/map/map_layers.h"
#include "world/map/terrain_draw.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

std::vector<uint8_t> GrainTiles() {
  std::vector<uint16_t> pixels(static_cast<size_t>(TILESET_MIN_TILES) * TILE_PIXELS);
  uint32_t s = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    s = s * 1103515245u + 12345u;
    pixels[i] = static_cast<uint16_t>(s >> 16);
  }
  // Masks: each pixel one channel (red, green or blue) at a weight of 1-31.
  for (int t = TILE_TRANSITION_BASE; t < TILE_BLEND_BASE; ++t) {
    for (int i = 0; i < TILE_PIXELS; ++i) {
      const unsigned q = 1 + (i * 7 + t) % 31, band = (i / 32 + i % 32 + t) % 3;
      pixels[static_cast<size_t>(t) * TILE_PIXELS + i] =
          static_cast<uint16_t>(band == 0 ? q << 11 : band == 1 ? q << 6 : q);
    }
  }
  std::vector<uint8_t> bytes(pixels.size() * 2);
  std::memcpy(bytes.data(), pixels.data(), bytes.size());
  return bytes;
}

void AllTransitionMap() {
  MapLayersClear();
  gMapProperties.width = 64;
  gMapProperties.height = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t a = static_cast<uint32_t>(x + y) % 6;
      uint32_t word = 0;
      for (uint32_t i = 0; i < 6; ++i) word |= ((a + i) % 6) << (3 * i);
      gMapTerrain[MapCellIndex(x, y)] = word | static_cast<uint32_t>((x * 3 + y) % 55) << 18 | static_cast<uint32_t>(y % 2) << 24;
    }
  }
}

void BM_DrawVisibleTiles(benchmark::State& state) {
  if (!TilesetSetTiles(GrainTiles(), false)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  AllTransitionMap();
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
