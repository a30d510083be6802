#include "game/render/map_object_draw.h"

#include "game/render/render_calls.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "w95_lib/blit/blit_table.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"

namespace {

constexpr uint32_t kItemLayer = 0x40000000;
constexpr int kPoolSlots = 512;  // a walk never takes more steps than the pool has objects

// What the local player knows of the cell under map pixel (x, y): explored,
// and with the fog option on also in sight. Cells off the grid are unexplored.
bool CellShown(int32_t x, int32_t y) {
  const int32_t cx = x >> 5, cy = y >> 5;
  if (static_cast<uint32_t>(cx) >= MAP_MAX_CELLS || static_cast<uint32_t>(cy) >= MAP_MAX_CELLS) return false;
  const uint32_t word = gFogGrid1[MapCellIndex(cx, cy)];
  if (FogOption() && !(word & FOG_VISIBLE)) return false;
  return (word & FOG_EXPLORED) != 0;
}

}  // namespace

void DrawMapObjects() {
  if (!gRenderFrameCalls.mapObject) return;
  uint32_t object = gMapHeaderBlock.mapObjectActive;
  MapObjectView view;
  for (int steps = 0; object != 0 && steps < kPoolSlots; ++steps) {
    if (!gRenderFrameCalls.mapObject(object, view)) return;
    if (ViewCullRectContains(view.x, view.y) && CellShown(view.x, view.y)) {
      const uint32_t key = static_cast<uint32_t>(view.y + 1) * 8192u + static_cast<uint32_t>(view.x) + kItemLayer;
      DrawListAdd(4, object, key, -1, view.x - gViewX, view.y + 1 - gViewY, 0);
    }
    object = view.next;
  }
}

void DrawMapObjectRecord(const DrawRecord& record) {
  MapObjectView view;
  if (!gRenderFrameCalls.mapObject || !gRenderFrameCalls.mapObject(record.object, view)) return;
  const ItemRecord* item = ItemFind(view.item);
  const int32_t sprite = item == nullptr ? -1 : SystemItemSprite(item->icon);
  if (sprite >= 0) BlitSpriteRle(sprite, record.x, record.y);
}
