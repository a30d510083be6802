// What a point or a rectangle on the map designates.
#include <algorithm>

#include "game/input/selection/input_calls.h"
#include "game/input/selection/selection.h"
#include "game/input/selection/unit_walk.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/map/cell_passable.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"

namespace {

// Guards the index into gUnitTypes; a type outside the table is treated as nothing that can be
// picked.
bool KnownType(const UnitRecord& u) { return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT); }

PickRect PointRect(int32_t x, int32_t y) { return {x, y, x, y}; }

// Screen position plus view origin gives map pixels. The result is a rectangle of one point, so
// clicks and drags share the same overlap test.
PickRect ViewPointRect(NarrowEntry<void(int32_t*, int32_t*)>& where) {
  int32_t x = 0, y = 0;
  where(&x, &y);
  return PointRect(gViewX + x, gViewY + y);
}

}  // namespace

// Sorts the corners, so a drag in any direction gives x1 <= x2 and y1 <= y2, which the overlap
// test relies on.
PickRect PickRectOf(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool UnitPickable(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return false;
  const UnitRecord& u = UnitAt(unit);
  if (!KnownType(u) || (u.life & LIFE_OUT_OF_WORLD) || !UnitVisibleTo(unit, LocalPlayer())) return false;
  // The cell must be known to be on the map before it indexes the fog grid.
  const int32_t cell = UnitCellIndex(unit);
  if (cell < 0 || !MapInBounds(u.cellX >> 5, u.cellY >> 5)) return false;
  const uint32_t fog = gFogGrid1[cell];
  if (!(fog & FOG_EXPLORED)) return false;
  // With the fog option at 0, explored ground is enough; otherwise the cell must also be in view
  // now.
  return FogOption() == 0 || (fog & FOG_VISIBLE) != 0;
}

// selectRect is an offset from the unit's position followed by a size. A unit at x 100 with offset
// -16 and width 32 spans 84 to 116, and touching edges count as overlap.
bool UnitBoxOverlaps(uint32_t unit, const PickRect& r) {
  const UnitRecord& u = UnitAt(unit);
  if (!KnownType(u)) return false;
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t x1 = u.x + t.selectRect[0], y1 = u.y + t.selectRect[1];
  const int32_t x2 = x1 + t.selectRect[2], y2 = y1 + t.selectRect[3];
  return x1 <= r.x2 && r.x1 <= x2 && y1 <= r.y2 && r.y1 <= y2;
}

// The first term is widened to 64 bits, so the whole sum is done in 64 bits and cannot overflow.
int64_t UnitPrimaryScore(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  return int64_t{u.maxHp} + u.maxMp + u.op + u.dp + u.mp + u.vp;
}

// The local player's own non-building unit wins at once and ends the walk. Failing that, the order
// is another player's unit, an own building, another's building; within each of these the last one
// walked is kept, since later finds overwrite earlier ones.
uint32_t UnitInPickRect(const PickRect& r) {
  uint32_t other = 0, ownBuilding = 0, otherBuilding = 0;
  const uint32_t own = WalkLive([&](uint32_t unit) {
    if (!UnitBoxOverlaps(unit, r) || !UnitPickable(unit)) return false;
    const UnitRecord& u = UnitAt(unit);
    const bool mine = u.owner == LocalPlayer();
    const bool building = static_cast<int32_t>(u.type) >= FIRST_BUILDING_TYPE;
    if (mine && !building) return true;
    (building ? (mine ? ownBuilding : otherBuilding) : other) = unit;
    return false;
  });
  if (own) return own;
  return other ? other : ownBuilding ? ownBuilding : otherBuilding;
}

uint32_t UnitUnderPoint() { return UnitInPickRect(ViewPointRect(gSelectionInputCalls.pointer)); }

uint32_t UnitAtEventPoint() { return UnitInPickRect(ViewPointRect(gSelectionInputCalls.eventPoint)); }

// Dead units are looked for on the separate dying list, which the live walk does not cover.
// Buildings are left out.
uint32_t CorpseAtEventPoint() {
  const PickRect r = ViewPointRect(gSelectionInputCalls.eventPoint);
  return WalkUnits(gMapHeaderBlock.unitDying, [&](uint32_t unit) {
    const UnitRecord& u = UnitAt(unit);
    return (u.life & LIFE_DEAD) && UnitPickable(unit) && static_cast<int32_t>(u.type) < FIRST_BUILDING_TYPE &&
           UnitBoxOverlaps(unit, r);
  });
}

// Works by whole cells of 32 pixels: map point (70, 40) is cell (2, 1) and matches an object
// placed at exactly (64, 32). The cell must be visible now, whatever the fog option.
uint32_t MapObjectUnderPointer() {
  const PickRect p = ViewPointRect(gSelectionInputCalls.pointer);
  const int32_t cx = p.x1 >> 5, cy = p.y1 >> 5;
  if (!MapInBounds(cx, cy) || !(gFogGrid1[MapCellIndex(cx, cy)] & FOG_VISIBLE)) return 0;
  return WalkMapObjects([&](uint32_t object) {
    const MapObject& o = MapObjectAt(object);
    return o.x == cx * 32 && o.y == cy * 32;
  });
}

bool AnyPickableInRect(const PickRect& r) {
  return WalkLive([&](uint32_t unit) { return UnitBoxOverlaps(unit, r) && UnitPickable(unit); }) != 0;
}
