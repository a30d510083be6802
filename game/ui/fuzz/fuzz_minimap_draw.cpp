// Draws the minimap's marks (remembered buildings, resource dots, fog and
// units) over arbitrary fog grids, layer-0 words, building memory words,
// unit type footprints and units, for any map size and any minimap size up
// to the nominal square, into a buffer whose margin must stay as it was.
// Every grid read lies inside the map (the sanitizers catch reads past the
// grids and the pool).
//
// Input: map width - 1, map height - 1, minimap width, minimap height, the
// fog option, a unit count; then the bytes the grids, types and units are
// filled from, cycled.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/interface/layout_state.h"
#include "game/ui/layout/minimap_draw.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kMargin = 3;
constexpr uint16_t kGuard = 0xABCD;
uint32_t gFog = 1;

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | data[at++ % size];
    return w;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  const int32_t mapW = data[0] + 1, mapH = data[1] + 1;
  const int32_t nominalW = 1 + data[2] % 115, nominalH = 1 + data[3] % 115;
  gFog = data[4] & 1;
  gWorldGameHooks.fogOption = [] { return gFog; };
  const int32_t units = data[5] % 64;
  Bytes bytes{data + 6, size - 6};

  gMapProperties.width = mapW;
  gMapProperties.height = mapH;
  // The layout's one pixel a cell for maps narrower than the square.
  gInterfaceLayout.minimapWidth = std::min(nominalW, mapW);
  gInterfaceLayout.minimapHeight = std::min(nominalH, mapH);
  for (int32_t y = 0; y < mapH; ++y)
    for (int32_t x = 0; x < mapW; ++x) {
      const int32_t cell = MapCellIndex(x, y);
      gFogGrid1[cell] = bytes.Word();
      gFogGrid2[cell] = bytes.Word();
      gMapSeenObjects[cell] = bytes.Word();
    }
  for (int t = 0; t < UNIT_TYPE_COUNT; t += 7) {
    gUnitTypes[t].unitKind = static_cast<int32_t>(bytes.Word() % 4);
    gUnitTypes[t].gridWidth = static_cast<int32_t>(bytes.Word());
    gUnitTypes[t].gridHeight = static_cast<int32_t>(bytes.Word());
  }
  UnitPoolFresh();
  for (int i = 0; i < units; ++i) {
    UnitRecord& u = UnitAt(UnitAlloc());
    u.type = bytes.Word() % 200;
    u.owner = bytes.Word() % 24;
    u.x = static_cast<int32_t>(bytes.Word());
    u.y = static_cast<int32_t>(bytes.Word());
    u.life = bytes.Word();
    u.status = bytes.Word();
    u.toggles = bytes.Word();
  }

  const int32_t w = gInterfaceLayout.minimapWidth, h = gInterfaceLayout.minimapHeight;
  const int32_t pitch = w + 2 * kMargin;
  std::vector<uint16_t> buffer(static_cast<size_t>(pitch) * (h + 2 * kMargin), kGuard);
  MinimapDrawMarks({buffer.data() + kMargin * pitch + kMargin, pitch, w, h});
  for (int32_t row = 0; row < h + 2 * kMargin; ++row)
    for (int32_t col = 0; col < pitch; ++col) {
      const bool inside = row >= kMargin && row < h + kMargin && col >= kMargin && col < w + kMargin;
      if (!inside && buffer[static_cast<size_t>(row) * pitch + col] != kGuard) std::abort();
    }
  return 0;
}
