// BM_MinimapBuild: the minimap of a 256 x 256 map built into a 128 x 128
// destination (scale 50), on the generated tile set the terrain tests use:
// cells mixing six codes, heights 0-7 and a brush on every seventh cell.
// The reference draws the terrain of an 800 x 600 view of the same map with
// DrawVisibleTiles, as every frame does. vs_ref = the view's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/best_times.h"
#include "w95_lib/display/display.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_draw.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/minimap.h"

namespace {

constexpr int kSide = 128, kViewWidth = 800, kViewHeight = 600;

void MixedMap() {
  MapLayersClear();
  gMapProperties.width = MAP_MAX_CELLS;
  gMapProperties.height = MAP_MAX_CELLS;
  for (int y = 0; y < MAP_MAX_CELLS; ++y)
    for (int x = 0; x < MAP_MAX_CELLS; ++x) {
      uint32_t word = 0;
      for (uint32_t i = 0; i < 6; ++i) word |= static_cast<uint32_t>((x / 5 + y / 7 + i * (x % 2)) % 6) << (3 * i);
      word |= static_cast<uint32_t>((x * 3 + y) % 55) << 18 | static_cast<uint32_t>((x / 16 + y / 16) % 8) << 26;
      gMapTerrain[MapCellIndex(x, y)] = word;
      if ((x + y) % 7 == 0) gMapBrushes[MapCellIndex(x, y)] = static_cast<uint32_t>(1 + (x * y) % 50);
    }
}

void BM_MinimapBuild(benchmark::State& state) {
  DisplaySetColourLayout(false);
  if (!TilesetSetTiles(maptest::IndexTileMember(), false)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  MixedMap();
  MinimapNoiseFill(7);
  std::vector<uint16_t> minimap(kSide * kSide), frame(kViewWidth * kViewHeight);
  const BlitSurface view{frame.data(), kViewWidth, kViewWidth, kViewHeight};
  const auto [ours, ref] = bench::BestTimes([&] { MinimapBuild(minimap.data(), 0, 0, kSide, kSide, kSide); },
                                            [&] { DrawVisibleTilesTo(view, 4000, 3000); });
  for (auto _ : state) {
    MinimapBuild(minimap.data(), 0, 0, kSide, kSide, kSide);
    benchmark::DoNotOptimize(gMinimapImage);
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  FreeTileset();
  MapLayersClear();
}
BENCHMARK(BM_MinimapBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
