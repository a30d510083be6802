/*
 * Walks the cells under the view and queues up to two draw-list records for each: one for the
 * remembered object word, one for the building kept in the second fog grid. Nothing is painted
 * here; a record carries a depth key, a sprite number and a position relative to the view. The
 * sprite bases must be set beforehand, since a negative base queues nothing for its kind.
 */
#include "world/terrain_edit/map_decorations.h"

#include <algorithm>

#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/services/draw_list.h"
#include "world/types/unit_types.h"

int32_t gResourceSpriteFirst = -1;

namespace {

constexpr uint32_t kCellKeyRow = 8192;  // depth keys: y x 8192 + x
constexpr uint32_t kBuildingTypeMask = 0xFF;
constexpr int kBuildingFrameShift = 18;
constexpr uint32_t kBuildingFrameMask = 0xF;
constexpr int32_t kIdleAction = 0;

// Clamping both ends keeps the range inside the grid: an 800-pixel view at x 8060 spans cells 251
// to 255, not 276.
int32_t CellSpan(int32_t from) { return std::clamp(from / MAP_CELL_PIXELS, 0, MAP_MAX_CELLS - 1); }

}  // namespace

void DrawMapDecorations(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight, bool showLive) {
  const int32_t x0 = CellSpan(viewX), x1 = CellSpan(viewX + viewWidth);
  const int32_t y0 = CellSpan(viewY), y1 = CellSpan(viewY + viewHeight);
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const int cell = MapCellIndex(cx, cy);
      // The copy comes before the reads below, so the live words are drawn in this same pass.
      if (showLive) {
        gMapSeenObjects[cell] = gMapObjects[cell];
        gFogGrid2[cell] = gFogGrid1[cell];
      }
      const uint32_t px = static_cast<uint32_t>(cx * MAP_CELL_PIXELS), py = static_cast<uint32_t>(cy * MAP_CELL_PIXELS);
      const int32_t sx = cx * MAP_CELL_PIXELS - viewX, sy = cy * MAP_CELL_PIXELS - viewY;
      const uint32_t seen = gMapSeenObjects[cell];
      const int kind = ObjectKind(seen);
      if (kind == OBJECT_KIND_RESOURCE && !(seen & OBJECT_RIGHT_CELL) && gResourceSpriteFirst >= 0) {
        DrawListAdd(DRAW_KIND_DECORATION, 0, (py + 16) * kCellKeyRow + px + RESOURCE_LAYER,
                    gResourceSpriteFirst + ObjectNumber(seen), sx, sy, seen & OBJECT_ANIMATION_TOGGLE);
      } else if (kind == OBJECT_KIND_DECORATION && gTileset.decorationSpriteFirst >= 0) {
        DrawListAdd(DRAW_KIND_DECORATION, 0, py * kCellKeyRow + px + DECORATION_LAYER,
                    gTileset.decorationSpriteFirst + ObjectNumber(seen), sx, sy, 0);
      }
      const uint32_t fog = gFogGrid1[cell];
      if (!(fog & FOG_EXPLORED) || (fog & FOG_VISIBLE)) continue;
      const uint32_t memory = gFogGrid2[cell];
      const uint32_t type = memory & kBuildingTypeMask;
      // Type 0 means no remembered building; the upper bound keeps a spoiled word from indexing
      // past gUnitFirstSprite.
      if (type == 0 || type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
      const int32_t first = gUnitFirstSprite[type][kIdleAction];
      if (first < 0) continue;
      // The shift binds before the mask: a word holding 5 << 18 gives frame 5, so a first sprite
      // of 900 draws 905.
      const int32_t frame = static_cast<int32_t>(memory >> kBuildingFrameShift & kBuildingFrameMask);
      DrawListAdd(DRAW_KIND_REMEMBERED_BUILDING, 0, py * kCellKeyRow + px + DECORATION_LAYER, first + frame, sx, sy,
                  memory);
    }
  }
}
