// BM_MinimapBarDraw: the editor's minimap bar picture of a 256 x 256 map
// with 300 units (terrain picture, units, the copy, the view's rectangle),
// as the bar draws it each time the view paints. The reference draws the
// terrain of an 800 x 600 view (DrawVisibleTiles), measured in the same run:
// vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/best_times.h"
#include "bench/common/terrain_scene.h"
#include "landwright/editor/app/view_geometry.h"
#include "w95_lib/display/display_state.h"
#include "world/map/terrain_draw.h"
#include "world/map/tileset.h"
#include "world/map/map_layers.h"
#include "world/terrain_edit/minimap.h"
#include "world/state/map_properties_block.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kViewWidth = 800, kViewHeight = 600, kUnits = 300, kPicture = 128;

void PlaceMinimapUnits() {
  uint32_t s = 4242;
  for (int i = 0; i < kUnits; ++i) {
    s = s * 1103515245u + 12345u;
    UnitRecord& u = UnitAt(UnitAlloc());
    u.type = 0;
    u.owner = static_cast<uint32_t>(i % 8);
    u.x = static_cast<int32_t>((s >> 8) % (256 * 32));
    u.y = static_cast<int32_t>((s >> 4) % (256 * 32));
    u.cellX = u.x & ~31;
    u.cellY = u.y & ~31;
    u.life = 1;
  }
}

void BM_MinimapBarDraw(benchmark::State& state) {
  std::vector<uint16_t> frame(kViewWidth * kViewHeight);
  std::vector<uint16_t> picture(kPicture * kPicture);
  EmptyWorld(256, 256);
  DisplayStateReset();
  DisplayUseMemory(frame.data(), kViewWidth, kViewHeight, kViewWidth, true);
  if (!TilesetSetTiles(bench::GrainTiles(), true)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  bench::AllTransitionMap();  // terrain in the first 64 x 64 cells, where the reference's view lies
  gMapProperties.width = gMapProperties.height = 256;
  MinimapNoiseFill(1);
  MinimapColoursDefault(true);
  PlaceMinimapUnits();
  const auto draw = [&] { MinimapBarDraw(picture.data(), kPicture, 1000, 700, kViewWidth, kViewHeight); };
  const auto [ours, ref] = bench::BestTimes(draw, [] { DrawVisibleTiles(1000, 700); });
  for (auto _ : state) {
    draw();
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["us_per_draw"] = ours * 1e6;

  FreeTileset();
  MapLayersClear();
  UnitPoolFresh();
  DisplayStateReset();
}
BENCHMARK(BM_MinimapBarDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
