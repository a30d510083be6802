// BM_RenderFrame: one whole frame of 800 x 600 in 5-6-5: terrain whose every
// cell is a transition of six textures, the fog over a view of visible,
// explored and unexplored patches (every kind of edge shade), and 3,000 draw
// records of 32 x 32 sprites spread over the screen, half units drawn by the
// team blitter and half decorations, sorted and drawn by the draw list. The
// passes of the interface are not set. The reference copies the 960,000-byte
// frame ten times with memcpy. vs_ref = the copies' time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/best_times.h"
#include "bench/common/round_sprites.h"
#include "bench/common/terrain_scene.h"
#include "game/render/fog_tiles.h"
#include "game/render/frame_render.h"
#include "game/render/game_blitters.h"
#include "game/render/render_calls.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_shade_masks.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kRecords = 3000;
constexpr int kSprites = 8;

int32_t gFirstSprite = 0;

void OpenDisplay(std::vector<uint16_t>& frame) {
  DisplayStateReset();
  DisplayUseMemory(frame.data(), kWidth, kHeight, kWidth, false);
  DisplaySetShadowMask();
  BlitClipToScreen();
  BlitSetChannelMasks();
}

void LoadSprites() { gFirstSprite = bench::LoadRoundSprites(kSprites, true); }

// Fog of patches three cells across: visible, explored, unexplored in turn.
void FogScene() {
  FogGridsClear();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int kind = (x / 3 + y / 3 * 2) % 3;
      gFogGrid1[MapCellIndex(x, y)] = kind == 0 ? FOG_VISIBLE | FOG_EXPLORED : kind == 1 ? FOG_EXPLORED : 0;
    }
  for (int m = 0; m < FOG_SHADE_MASK_COUNT; ++m)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) gFogShade.masks[m][r][c] = static_cast<uint8_t>((r + c + m) % 32);
  gFogShade.redBlueMask = 0xF81F;
  gFogShade.greenMask = 0x07E0;
  gWorldGameHooks.drawFogTileShade = DrawFogTileShade;
}

void AddRecords() {
  uint32_t s = 777;
  for (int i = 0; i < kRecords; ++i) {
    s = s * 1103515245u + 12345u;
    const int32_t x = static_cast<int32_t>((s >> 8) % (kWidth + 64)) - 32;
    const int32_t y = static_cast<int32_t>((s >> 4) % (kHeight + 64)) - 32;
    const uint32_t key = static_cast<uint32_t>(y + gViewY) * 8192u + static_cast<uint32_t>(x + gViewX) + 0x50000000u;
    DrawListAdd(i % 2 == 0 ? 5 : 2, static_cast<uint32_t>(i), key, gFirstSprite + i % kSprites, x, y, i % 4 == 1);
  }
}

void BM_RenderFrame(benchmark::State& state) {
  std::vector<uint16_t> frame(kWidth * kHeight), copy(kWidth * kHeight);
  OpenDisplay(frame);
  if (!TilesetSetTiles(bench::GrainTiles(), false)) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  bench::AllTransitionMap();
  LoadSprites();
  FogScene();
  gViewX = 37;
  gViewY = 21;
  RenderFrameCallsReset();
  gRenderFrameCalls.drawUnits = AddRecords;
  gRenderFrameCalls.drawUnitRecord = [](const DrawRecord& r) {
    gGameBlit.teamSlot = static_cast<uint8_t>(r.object % 8);
    BlitRleTeam(r.sprite, r.x, r.y);
  };
  gRenderFrameCalls.present = [] {};

  const auto [ours, ref] = bench::BestTimes(
      [] { RenderFrame(); },
      [&] {
        for (int i = 0; i < 10; ++i) {
          std::memcpy(copy.data(), frame.data(), frame.size() * 2);
          benchmark::ClobberMemory();
        }
      });
  for (auto _ : state) {
    RenderFrame();
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["ms_per_frame"] = ours * 1e3;

  RenderFrameCallsReset();
  gWorldGameHooks = WorldGameHooks{};
  FreeTileset();
  MapLayersClear();
  FogGridsClear();
  SpriteStoreClear();
  PaletteStoreReset();
  DisplayStateReset();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
