/*
 * Carries an item on the map from drop to removal: a drop searches outwards for a free cell, fills
 * a pool record and sets the cell's item mark in the first fog grid. A periodic update ends stale
 * reservations and counts lifetimes down, and a take frees the record and clears the mark once no
 * other active object shares the cell. Food travels in a unit's progress field and becomes a pile
 * whose item follows from the amount. The item rules reach this code only through the hooks, so
 * these must be installed before units pick up or drop through those rules.
 */
#include "world/map_objects/map_objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/orders/state_tables.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kUpdatePeriod = 32;
constexpr int32_t kFoodKept = 50;
constexpr int32_t kDinosaurKind = 1;
constexpr int32_t kExactPileFood = 2;  // the type's heal-food bit: a pile holds the food exactly

int32_t ItemLifetime(int32_t item) {
  const ItemRecord* r = ItemFind(item);
  return r ? r->autoDeleteTime : 0;
}

// The cell word index of a pixel point, or -1 off the 256 x 256 grid.
int CellOfPoint(int32_t x, int32_t y) {
  // The shift rounds down, so x = -1 gives cell -1 and is refused; a division by 32 would give
  // cell 0.
  const int32_t cx = x >> 5, cy = y >> 5;
  if (cx < 0 || cy < 0 || cx >= MAP_MAX_CELLS || cy >= MAP_MAX_CELLS) return -1;
  return MapCellIndex(cx, cy);
}

// A cell an item may be dropped on (height -1: any height).
bool DropCellFree(int32_t cx, int32_t cy, int32_t height) {
  // This comes before the layers are read, because the ring search also offers cells beyond the
  // map's edge.
  if (!MapInBounds(cx, cy)) return false;
  const int cell = MapCellIndex(cx, cy);
  const uint32_t terrain = gMapTerrain[cell];
  if (!(terrain & TERRAIN_GROUND_PASSABLE) || ObjectKind(gMapObjects[cell]) != 0) return false;
  if (gFogGrid1[cell] & (FOG_FOOTPRINT | FOG_ITEM_MARK)) return false;
  return height < 0 || TerrainHeight(terrain) == height;
}

// The cell a drop at cell (cx, cy) lands on.
void DropCell(int32_t& cx, int32_t& cy, int32_t height) {
  // With (10, 10) taken, k = 1 tries (9, 9), (10, 9), (11, 9), (9, 10) and so on. The last k, 14,
  // reaches 14 cells each way.
  for (int32_t k = 0; k < DROP_SEARCH_SQUARES; ++k)
    for (int32_t dy = -k; dy <= k; ++dy)
      for (int32_t dx = -k; dx <= k; ++dx) {
        // Cells inside the ring were tested by the smaller squares.
        if (std::abs(dx) != k && std::abs(dy) != k) continue;
        if (DropCellFree(cx + dx, cy + dy, height)) {
          cx += dx;
          cy += dy;
          return;
        }
      }
  // A width or height of at least 1 keeps the upper bounds below from falling under 0, which
  // std::clamp needs.
  const int32_t w = std::clamp(gMapProperties.width, 1, MAP_MAX_CELLS);
  const int32_t h = std::clamp(gMapProperties.height, 1, MAP_MAX_CELLS);
  cx = std::clamp(cx, 0, w - 1);
  cy = std::clamp(cy, 0, h - 1);
}

uint32_t Drop(int32_t item, int32_t x, int32_t y, int32_t height) {
  // The pool holds only items of the table, as its load check demands.
  if (ItemFind(item) == nullptr) return 0;
  const uint32_t object = MapObjectAlloc();
  if (object == 0) return 0;
  int32_t cx = x >> 5, cy = y >> 5;
  DropCell(cx, cy, height);
  MapObject& o = MapObjectAt(object);
  // Clearing the record would also wipe the links MapObjectAlloc has just set and cut the active
  // list, so they are kept and put back.
  const uint32_t prev = o.prev, next = o.next;
  o = MapObject{};
  o.prev = prev;
  o.next = next;
  o.item = item;
  o.x = cx * MAP_CELL_PIXELS;
  o.y = cy * MAP_CELL_PIXELS;
  o.amount = 1;
  o.periods = ItemLifetime(item);
  CellSetItemMark(o.x, o.y);
  return object;
}

// The pool's load check does not look at the reserving unit, so its offset is tested here before a
// record is read through it.
bool ReservationHolds(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return false;
  const UnitRecord& u = UnitAt(unit);
  return !(u.life & LIFE_DEAD) && (StateFlagsOf(u.state) & STATE_FLAG_PICKUP) != 0;
}

bool HasFreeBagSlot(const UnitRecord& u) {
  for (int i = 0; i < 4; ++i)
    if (u.bag[i] == 0) return true;
  return false;
}

// Item hooks.
uint32_t ItemOnCell(int32_t x, int32_t y, uint32_t after, int32_t& item, int32_t& amount) {
  uint32_t at = after == 0 ? gMapHeaderBlock.mapObjectActive : MapObjectAt(after).next;
  for (; at != 0; at = MapObjectAt(at).next) {
    const MapObject& o = MapObjectAt(at);
    if (o.x == x && o.y == y) {
      item = o.item;
      amount = o.amount;
      return at;
    }
  }
  return 0;
}

// The reservation hides the object from FindItemToPickUp until MapObjectsUpdate finds that the
// unit has died or left the pick-up states.
uint32_t DropReserved(uint32_t unit, int32_t item) {
  const uint32_t object = UnitDropItemAt(unit, item);
  if (object != 0) MapObjectReserve(object, unit);
  return object;
}

// Any pile number would do here, since UnitDropItemAt picks the real one from the amount.
bool DropFood(uint32_t unit) { return DropReserved(unit, FOOD_PILE_FIRST) != 0; }

}  // namespace

int32_t FoodPileItem(int32_t amount) {
  if (amount <= 100) return 1;
  if (amount <= 500) return 2;
  if (amount <= 1000) return 3;
  return 4;
}

uint32_t MapObjectDrop(int32_t item, int32_t x, int32_t y) { return Drop(item, x, y, -1); }

uint32_t MapObjectDropLevel(int32_t item, int32_t x, int32_t y, int32_t height) {
  // The mask keeps three bits, so a height of -1 becomes level 7 and cannot be taken for Drop's
  // "any height".
  return Drop(item, x, y, height & 7);
}

void CellSetItemMark(int32_t x, int32_t y) {
  const int cell = CellOfPoint(x, y);
  if (cell >= 0) gFogGrid1[cell] |= FOG_ITEM_MARK;
}

void CellClearItemMark(int32_t x, int32_t y) {
  const int cell = CellOfPoint(x, y);
  if (cell >= 0) gFogGrid1[cell] &= ~FOG_ITEM_MARK;
}

void MapObjectTake(uint32_t object) {
  if (!MapObjectIsActive(object)) return;
  const MapObject& o = MapObjectAt(object);
  const int32_t x = o.x & ~31, y = o.y & ~31;
  MapObjectFree(object);
  // The object has already left the active list, so a match here is another one on the same cell,
  // which still needs the mark.
  for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0; at = MapObjectAt(at).next)
    if ((MapObjectAt(at).x & ~31) == x && (MapObjectAt(at).y & ~31) == y) return;
  CellClearItemMark(x, y);
}

void MapObjectReserve(uint32_t object, uint32_t unit) {
  if (!MapObjectOffsetValid(object)) return;
  MapObject& o = MapObjectAt(object);
  o.flags |= MAP_OBJECT_RESERVED;
  o.reservedUnit = unit;
}

void MapObjectsUpdate() {
  if (gMapHeaderBlock.tick % kUpdatePeriod != 0) return;
  for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0;) {
    MapObject& o = MapObjectAt(at);
    const uint32_t next = o.next;  // the object may be freed below
    if ((o.flags & MAP_OBJECT_RESERVED) && !ReservationHolds(o.reservedUnit)) {
      o.flags &= ~MAP_OBJECT_RESERVED;
      o.reservedUnit = 0;
    }
    const int32_t lifetime = ItemLifetime(o.item);
    // Both counts end exactly at 0: a count loaded at 0 or below runs on
    // without ending the object.
    if (lifetime != 0 && --o.periods == 0) {
      o.periods = lifetime;
      if (--o.amount == 0) MapObjectTake(at);
    }
    at = next;
  }
}

uint32_t UnitDropItemAt(uint32_t unit, int32_t item) {
  if (item == 0) return 0;
  UnitRecord& u = UnitAt(unit);
  if (!IsFoodPile(item)) return MapObjectDrop(item, u.targetX, u.targetY);
  int32_t amount = u.progress;
  if (amount <= 0) return 0;
  // Carrying 160 drops 110 and keeps 50, carrying 51 drops 1, and carrying 50 drops all of it.
  if (amount > kFoodKept) amount -= kFoodKept;
  const uint32_t object = MapObjectDrop(FoodPileItem(amount), u.targetX, u.targetY);
  // The food leaves the unit only after this point, so a full pool costs it nothing.
  if (object == 0) return 0;
  MapObjectAt(object).amount = amount;
  u.progress = std::max(u.progress - amount, 0);
  return object;
}

void UnitDropAllItems(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.owner >= PLAYER_COUNT && !(u.life & LIFE_TRANSFORMED) && u.type < UNIT_TYPE_COUNT) {
    const UnitTypeRecord& type = gUnitTypes[u.type];
    if (type.unitKind == kDinosaurKind) {
      // Whatever a dinosaur carried is replaced by its type's berry cost, which then sizes the
      // pile.
      u.progress = type.berryCost;
      if (gWorldGameHooks.avatarPickDropItem) gWorldGameHooks.avatarPickDropItem(unit, u.x, u.y);
    }
    const int32_t n = u.progress;
    if (n > 0) {
      // The draw comes before the drop, so the random sequence moves on alike whether or not the
      // pool has room. The pile's item follows n without the bonus.
      const int32_t amount =
          (type.healUsesFood & kExactPileFood) ? n : n + static_cast<int32_t>(GameRandom(static_cast<uint32_t>(n / 4)));
      const uint32_t object = MapObjectDrop(FoodPileItem(n), u.x, u.y);
      if (object != 0) MapObjectAt(object).amount = amount;
      u.progress = 0;
    }
  }
  // Slot numbers that name no item are left where they are: a map object
  // must hold an item of the table.
  auto dropSlot = [&](int32_t item) {
    return item != 0 && ItemFind(item) != nullptr && MapObjectDrop(item, u.x, u.y) != 0;
  };
  // A slot is emptied only once its item lies on the map; with a full pool the unit keeps it.
  if (dropSlot(u.weaponItem)) u.weaponItem = 0;
  if (dropSlot(u.armourItem)) u.armourItem = 0;
  for (int i = 0; i < 4; ++i)
    if (dropSlot(u.bag[i])) u.bag[i] = 0;
}

bool FindItemToPickUp(uint32_t unit, uint32_t& object, int32_t& x, int32_t& y) {
  const UnitRecord& u = UnitAt(unit);
  // Both positions are rounded to cell corners, so the reach counts whole cells: six away (192) is
  // taken, seven (224) is not. The first match in list order wins, not the nearest.
  const int32_t cx = u.x & ~31, cy = u.y & ~31;
  const bool bagFree = HasFreeBagSlot(u);
  for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0; at = MapObjectAt(at).next) {
    const MapObject& o = MapObjectAt(at);
    if ((o.flags & MAP_OBJECT_RESERVED) || !ItemAllowsType(unit, o.item)) continue;
    const int32_t ox = o.x & ~31, oy = o.y & ~31;
    if (std::abs(ox - cx) > PICKUP_REACH || std::abs(oy - cy) > PICKUP_REACH) continue;
    if (!IsFoodPile(o.item) && !bagFree) continue;
    object = at;
    x = o.x;
    y = o.y;
    return true;
  }
  return false;
}

bool BuildingMakeItemTick(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  b.progress += 1;
  const int32_t item = static_cast<int32_t>(b.target);
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr) return true;  // nothing that could be made
  // Progress is not reset here, so after a drop that found no room the next call passes this test
  // again at once.
  if (b.progress < r->buildTime) return false;
  const UnitTypeRecord* type = b.type < UNIT_TYPE_COUNT ? &gUnitTypes[b.type] : nullptr;
  const int32_t exitX = type ? type->exitX : 0, exitY = type ? type->exitY : 0;
  const int cell = CellOfPoint(b.x, b.y);
  const int32_t height = cell >= 0 ? TerrainHeight(gMapTerrain[cell]) : 0;
  return MapObjectDropLevel(item, b.x + exitX, b.y + exitY, height) != 0;
}

void MapObjectsInstallItemHooks() {
  gItemHooks.itemOnCell = ItemOnCell;
  gItemHooks.takeObject = MapObjectTake;
  gItemHooks.dropObject = DropReserved;
  gItemHooks.dropFood = DropFood;
}
