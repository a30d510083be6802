// BM_MinimapDraw: the panel picture and the minimap of a 256 x 256 map at
// 800 x 600 in 5-6-5 with the fog option on: fog in bands of visible,
// explored and unexplored cells, a remembered building every 16 cells,
// resource dots, and 2,047 units spread over the map. The reference copies
// the panel picture with the plain blit and reads each fog word once.
// vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/best_times.h"
#include "game/interface/layout_state.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/layout/minimap_draw.h"
#include "game/ui/side_interface.h"
#include "game/ui/tests/raw_picture.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kCells = 256;

void Scene(std::vector<uint16_t>& frame) {
  DisplayStateReset();
  DisplayUseMemory(frame.data(), kWidth, kHeight, kWidth, false);
  BlitClipToScreen();
  InterfaceSurfaceSet(ScreenSurface());
  SpriteStoreClear();
  PaletteStoreReset();
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < 256; ++i)
      gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 29), static_cast<uint8_t>(i * 7), 0};
    PaletteAlloc();
    PaletteBuildColourTable(p);
  }
  EmptyWorld(kCells, kCells);
  SetFogOption(1);
  gLocalTribe = 0;
  InterfaceLayout();

  const std::string raw =
      RawPicture(kWidth, kHeight - gPanelTop, [](int32_t x, int32_t y) { return static_cast<uint8_t>(1 + (x + y) % 200); });
  gSideInterface.panel = SpriteLoadRawFromMemory({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()});
  SpriteSetColourTable(gSideInterface.panel, 1);

  gUnitTypes[100].unitKind = 2;
  gUnitTypes[100].gridWidth = 3;
  gUnitTypes[100].gridHeight = 3;
  for (int32_t y = 0; y < kCells; ++y)
    for (int32_t x = 0; x < kCells; ++x) {
      const int32_t cell = MapCellIndex(x, y);
      const int band = (x / 24 + y / 24) % 3;
      gFogGrid1[cell] = band == 0 ? FOG_VISIBLE | FOG_EXPLORED : band == 1 ? FOG_EXPLORED : 0;
      if (x % 16 == 0 && y % 16 == 0) gFogGrid2[cell] = 100 | static_cast<uint32_t>(x / 16 % 8) << 8;
      if ((x * 7 + y * 3) % 29 == 0) gMapSeenObjects[cell] = 1u << 8;
    }
  for (int i = 0; i < 2047; ++i) {
    UnitRecord& u = UnitAt(UnitAlloc());
    u.type = static_cast<uint32_t>(i % 90);
    u.owner = static_cast<uint32_t>(i % 8);
    u.x = (i * 97) % (kCells * 32);
    u.y = (i * 61) % (kCells * 32);
  }
  InterfaceMinimapBuild();
  gViewX = 2000;
  gViewY = 3000;
}

uint32_t gSink = 0;

void Reference() {
  BlitSpritePlain(gSideInterface.panel, gInterfaceLayout.panel.x, gInterfaceLayout.panel.y);
  uint32_t sum = 0;
  for (uint32_t word : gFogGrid1) sum += word;
  gSink += sum;
  benchmark::DoNotOptimize(gSink);
}

void BM_MinimapDraw(benchmark::State& state) {
  std::vector<uint16_t> frame(static_cast<size_t>(kWidth) * kHeight);
  Scene(frame);
  const auto [ours, ref] = bench::BestTimes([] { MinimapDraw(); }, Reference, 30);
  for (auto _ : state) {
    MinimapDraw();
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
}
BENCHMARK(BM_MinimapDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
