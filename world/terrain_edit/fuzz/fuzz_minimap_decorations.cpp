// The minimap and the decorations of the view over spoiled layers and fog
// grids, as a crafted map or saved game could carry them: the input sets the
// map's size, the destination and the view, then edits words of the terrain,
// brush, object, remembered-object and fog layers and places units. Nothing
// may read or write outside its tables, and the draw list stays in bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/display/display.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "world/services/draw_list.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/terrain_edit/minimap.h"
#include "world/testing/empty_world.h"

namespace {

uint32_t* Layer(uint8_t which) {
  switch (which % 7) {
    case 0: return gMapTerrain;
    case 1: return gMapBrushes;
    case 2: return gMapObjects;
    case 3: return gMapSeenObjects;
    case 4: return gFogGrid1;
    case 5: return gFogGrid2;
    default: return gFogGrid3;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tiles = [] {
    DisplaySetColourLayout(false);
    MinimapNoiseFill(1);
    MinimapColoursDefault(false);
    return TilesetSetTiles(maptest::IndexTileMember(), false);
  }();
  testsupport::FuzzCheck(tiles);
  if (size < 12) return 0;
  EmptyWorld(static_cast<int8_t>(data[0]) * 3, static_cast<int8_t>(data[1]) * 3);  // sizes out of range too
  gResourceSpriteFirst = 10;
  gTileset.decorationSpriteFirst = 20;
  for (int t = 0; t < UNIT_TYPE_COUNT; ++t) gUnitFirstSprite[t][0] = t;
  const int32_t width = data[2] + (data[3] & 1 ? 1 : 0), height = data[4];
  const int32_t viewX = static_cast<int16_t>(plat::ReadLE<uint16_t>(data + 5)) * 2;
  const int32_t viewY = static_cast<int16_t>(plat::ReadLE<uint16_t>(data + 7)) * 2;
  const int32_t viewW = data[9] * 8, viewH = data[10] * 8;
  for (size_t at = 12; at + 7 <= size; at += 7) {
    const uint8_t op = data[at];
    const uint16_t cell = plat::ReadLE<uint16_t>(data + at + 1);
    const uint32_t value = plat::ReadLE<uint32_t>(data + at + 3);
    if (op % 9 < 7) {
      Layer(op)[cell] = value;
    } else if (op % 9 == 7) {
      const uint32_t unit = UnitAlloc();
      if (unit == 0) continue;
      UnitRecord& u = UnitAt(unit);
      u.type = value % UNIT_TYPE_COUNT;
      u.owner = (value >> 8) % OWNER_COUNT;
      u.x = static_cast<int16_t>(cell) * 4;
      u.y = static_cast<int16_t>(value >> 16) * 4;
      gUnitTypes[u.type].gridWidth = static_cast<int32_t>(value >> 24 & 15) - 2;
      gUnitTypes[u.type].gridHeight = static_cast<int32_t>(value >> 28) - 2;
    } else {
      AnimCellsAdd(static_cast<int16_t>(cell) % 300, static_cast<int32_t>(value % 300));
      AnimCellsTick();
    }
  }
  std::vector<uint16_t> buffer(256 * 256);
  MinimapBuild(buffer.data(), 0, 0, 256, width, height);
  MinimapDrawUnits();
  MinimapDrawView(viewX, viewY);
  MinimapBlit();
  DrawListReset();
  DrawMapDecorations(viewX, viewY, viewW, viewH, (data[11] & 1) != 0);
  testsupport::FuzzCheck(gDrawListCount >= 0 && gDrawListCount <= DRAW_LIST_SIZE);
  AnimCellsClear();
  return 0;
}
