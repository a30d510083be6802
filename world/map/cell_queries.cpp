/*
 * Answers geometric questions about units and the map from the live world state, changing none of
 * it. Points are in pixels and are turned into 32-pixel cells for terrain, object and fog lookups,
 * while unit against unit is decided by pixel boxes built from each type's collision rectangle.
 */
#include "world/map/cell_queries.h"

#include <cstdlib>
#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

struct Box {
  int32_t left, top, right, bottom;
};

Box CollisionBox(uint32_t type, int32_t x, int32_t y) {
  const CollisionRect r = TypeCollisionRect(type);
  const int32_t left = x + r.left, top = y + r.top;
  return {left, top, left + r.width, top + r.height};
}

// Right and bottom edges are exclusive, so boxes that merely touch do not overlap: one ending at x
// 32 leaves room for one starting at 32.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && a.top < b.bottom && a.right > b.left && a.bottom > b.top;
}

// The cell index of p when it lies on the map, else -1.
int32_t CellOnMap(MapPoint p) {
  // The unsigned shift turns a negative pixel into a huge cell number; a signed one would give -1.
  const int32_t cx = static_cast<int32_t>(static_cast<uint32_t>(p.x) >> 5);
  const int32_t cy = static_cast<int32_t>(static_cast<uint32_t>(p.y) >> 5);
  return MapInBounds(cx, cy) ? MapCellIndex(cx, cy) : -1;
}

}  // namespace

uint32_t DirectionTo(uint32_t unit, MapPoint p) {
  const UnitRecord& u = UnitAt(unit);
  // Widened to 64 bits so that neither the difference nor the doubling below can overflow.
  const int64_t dx = static_cast<int64_t>(p.x) - u.x, dy = static_cast<int64_t>(p.y) - u.y;
  const int64_t a = std::llabs(dx), b = std::llabs(dy);
  if (dx == 0) return dy < 0 ? 1 : dy > 0 ? 5 : 0;
  if (dy == 0) return dx > 0 ? 3 : 7;
  // Both comparisons are strict: an offset of (10, -25) is steep and gives 1, while (10, -20),
  // exactly twice as far, stays diagonal and gives 2.
  const bool steep = 2 * a < b, flat = 2 * b < a;
  if (dx > 0 && dy < 0) return steep ? 1 : flat ? 3 : 2;
  if (dx > 0) return steep ? 5 : flat ? 3 : 4;
  if (dy > 0) return steep ? 5 : flat ? 7 : 6;
  return steep ? 1 : flat ? 7 : 8;
}

CollisionRect TypeCollisionRect(uint32_t type) {
  CollisionRect r;
  std::memcpy(&r, gUnitTypes[type].collisionRect, sizeof r);
  return r;
}

MapPoint UnitCollisionCentre(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const CollisionRect r = TypeCollisionRect(u.type);
  return {u.x + r.left + (r.width >> 1), u.y + r.top + (r.height >> 1)};
}

int32_t UnitBoxPlacementTest(uint32_t unit, MapPoint p, uint32_t* blocker) {
  const int32_t cell = CellOnMap(p);
  if (cell < 0) return BOX_BLOCKED_BY_TERRAIN;
  const int32_t moveClass = UnitMoveClass(unit);
  const uint32_t terrain = gMapTerrain[cell];
  const bool sky = moveClass == MOVE_CLASS_SKY;
  // Stricter than CellPassable: moveFlags is not consulted, and water units too are stopped by
  // objects and footprints. Just the cell under p is tested, not every cell the box covers.
  if (!sky) {
    if (moveClass == MOVE_CLASS_LAND && !(terrain & TERRAIN_GROUND_PASSABLE)) return BOX_BLOCKED_BY_TERRAIN;
    if (moveClass == MOVE_CLASS_WATER && !(terrain & TERRAIN_WATER_PASSABLE)) return BOX_BLOCKED_BY_TERRAIN;
    if (moveClass != MOVE_CLASS_LAND && moveClass != MOVE_CLASS_FLY && moveClass != MOVE_CLASS_WATER)
      return BOX_BLOCKED_BY_TERRAIN;
    if (!(terrain & (TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE)) || ObjectKind(gMapObjects[cell]) != 0 ||
        (gFogGrid1[cell] & FOG_FOOTPRINT))
      return BOX_BLOCKED_BY_TERRAIN;
  }
  const Box box = CollisionBox(UnitAt(unit).type, p.x, p.y);
  for (uint32_t o = gMapHeaderBlock.unitLive; o != 0; o = UnitAt(o).next) {
    if (o == unit) continue;
    const UnitRecord& other = UnitAt(o);
    const int32_t otherClass = gUnitTypes[other.type].moveType;
    if (sky) {
      if (otherClass != MOVE_CLASS_SKY) continue;
    } else if (otherClass == MOVE_CLASS_SKY || otherClass == MOVE_CLASS_BUILDING || (other.life & LIFE_OUT_OF_WORLD)) {
      continue;
    }
    if (Overlap(CollisionBox(other.type, other.x, other.y), box)) {
      // Written in this case alone; with any other result the caller's variable keeps its old
      // value.
      if (blocker) *blocker = o;
      return BOX_BLOCKED_BY_UNIT;
    }
  }
  return BOX_FREE;
}

bool MapFindVisibleKind1Point(MapPoint p, MapPoint* found) {
  // Tried in this order, so p itself wins. The offsets can reach a neighbouring row: from y 30 in
  // row 0, the third try at 45 lies in row 1.
  const MapPoint tries[3] = {p, {p.x, p.y - 15}, {p.x, p.y + 15}};
  for (const MapPoint& t : tries) {
    const int32_t cell = CellOnMap(t);
    if (cell < 0) continue;
    if ((gFogGrid2[cell] & FOG_EXPLORED) && ObjectKind(gMapSeenObjects[cell]) == OBJECT_KIND_RESOURCE) {
      *found = t;
      return true;
    }
  }
  return false;
}

int32_t BuildSiteBlocked(uint32_t unit, int32_t type, MapPoint p) {
  // With no hook installed every site is accepted.
  if (!gWorldGameHooks.buildingPlacementCheckAny) return 0;
  int reason = 0;
  if (gWorldGameHooks.buildingPlacementCheckAny(unit, type, p.x, p.y, &reason)) return 0;
  // The shift by one keeps reason 0 apart from acceptance: reason 1 returns 2.
  return 1 + reason;
}
