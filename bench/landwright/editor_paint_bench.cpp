// BM_EditorPaint: the editor's picture of an 800 x 600 view in 5-5-5, as the
// map view composes it: the back buffer cleared beyond the map (here nothing:
// the map fills the view), the map drawn in editor mode
// (terrain whose every cell is a transition of six textures, then 300 units
// of 32 x 32 sprites spread over the view, sorted and drawn by the draw list)
// and a size-7 brush outline. The reference draws the terrain of the same
// view alone (DrawVisibleTiles), measured in the same run. vs_ref = the
// reference's time / ours. The counter unit_pixels counts the pixels the
// units change, to show they are drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/common/best_times.h"
#include "bench/common/round_sprites.h"
#include "bench/common/terrain_scene.h"
#include "game/render/editor_render.h"
#include "game/render/render_calls.h"
#include "landwright/editor/app/view_geometry.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/map/terrain_draw.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kUnits = 300, kSprites = 8;
constexpr int32_t kViewX = 37, kViewY = 21;

// Eight round 32 x 32 sprites, the first one's index returned.
int32_t LoadSprites() { return bench::LoadRoundSprites(kSprites, false); }

// Unit type 0 with one frame an action in each of eight direction columns,
// and 300 live units of it spread over the view, their owners in turn.
void PlaceUnits(int32_t firstSprite) {
  UnitTypeRecord& t = gUnitTypes[0];
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
    t.aniLength[a] = 1;
    t.frameCount[a] = kSprites;
    for (int s = 0; s < 64; ++s) t.aniSequence[a][s] = 0;
    for (int c = 0; c < 8; ++c) t.directionStart[a][c] = c;
    gUnitFirstSprite[0][a] = firstSprite;
  }
  uint32_t s = 777;
  for (int i = 0; i < kUnits; ++i) {
    s = s * 1103515245u + 12345u;
    UnitRecord& u = UnitAt(UnitAlloc());
    u.type = 0;
    u.owner = static_cast<uint32_t>(i % 8);
    u.x = kViewX + static_cast<int32_t>((s >> 8) % kWidth);
    u.y = kViewY + static_cast<int32_t>((s >> 4) % kHeight);
    u.cellX = u.x & ~31;
    u.cellY = u.y & ~31;
    u.direction = 1;
    u.life = 1;
    u.state = 1;  // standing
  }
}

void BM_EditorPaint(benchmark::State& state) {
  std::vector<uint16_t> frame(kWidth * kHeight);
  EmptyWorld(64, 64);
  DisplayStateReset();
  DisplayUseMemory(frame.data(), kWidth, kHeight, kWidth, true);
  DisplaySetShadowMask();
  EditorScreenSetup();
  EditorRenderInstall();
  if (!TilesetSetTiles(bench::GrainTiles(), true)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  bench::AllTransitionMap();
  gMapHeaderBlock.viewX = kViewX;
  gMapHeaderBlock.viewY = kViewY;
  BrushMap brush;
  const BrushPointPos grid = BrushMap::GridSizeFor(64, 64);
  brush.ResetBrushMap(grid.x, grid.y);
  const BrushPointPos centre = BrushMap::PixelToBrushPoint(kViewX + kWidth / 2, kViewY + kHeight / 2);

  const auto paint = [&] {
    ClearBeyondMap(frame.data(), kWidth, kWidth, kHeight, kViewX, kViewY, 64, 64, true);
    RenderEditorWorld();
    brush.DrawBrushOutline(centre.x, centre.y, 7);
  };
  paint();
  const std::vector<uint16_t> bare = frame;
  PlaceUnits(LoadSprites());
  paint();
  int64_t unitPixels = 0;
  for (size_t i = 0; i < frame.size(); ++i) unitPixels += frame[i] != bare[i];

  const auto [ours, ref] = bench::BestTimes(paint, [] { DrawVisibleTiles(kViewX, kViewY); });
  for (auto _ : state) {
    paint();
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["ms_per_paint"] = ours * 1e3;
  state.counters["unit_pixels"] = static_cast<double>(unitPixels);

  RenderFrameCallsReset();
  UnitTypesReset();
  FreeTileset();
  MapLayersClear();
  UnitPoolFresh();
  SpriteStoreClear();
  PaletteStoreReset();
  DisplayStateReset();
}
BENCHMARK(BM_EditorPaint)->Unit(benchmark::kMillisecond);

}  // namespace
