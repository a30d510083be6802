/*
 * Answers where a worker stands relative to its job: the resource cell under its work point, or
 * the building it targets. The resource tests measure distance first and read the map cell only
 * when near enough; the building test compares the worker's collision box with the footprint grown
 * by two margins. Results are codes, with a direction or point written through optional pointers.
 * The functions read the unit pool, type table and object map and leave them unchanged.
 */
#include "world/map/work_contact.h"

#include <cstdlib>

#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/map/resource_cells.h"
#include "world/state/map_header_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

MapPoint WorkPoint(const UnitRecord& u) { return {u.workX, u.workY}; }

// The object word under p; 0 (nothing) off the map.
uint32_t ObjectWordAt(MapPoint p) {
  // The shift rounds down, so x = -20 gives cell -1 and fails the bounds check; dividing by 32
  // would give cell 0.
  const int32_t cx = p.x >> 5, cy = p.y >> 5;
  return MapInBounds(cx, cy) ? gMapObjects[MapCellIndex(cx, cy)] : 0;
}

// The cell test shared by both resource tests.
int32_t AtResource(uint32_t unit, uint32_t* direction) {
  const MapPoint work = WorkPoint(UnitAt(unit));
  const uint32_t word = ObjectWordAt(work);
  // Reserved is tested before the kind, so a reserved word of another kind still answers reserved,
  // not gone.
  if (word & OBJECT_RESERVED) return RESOURCE_RESERVED;
  if (ObjectKind(word) != OBJECT_KIND_RESOURCE) return RESOURCE_GONE;
  if (direction) *direction = DirectionTo(unit, work);
  return RESOURCE_REACHED;
}

}  // namespace

int32_t ResourceReachTest(uint32_t unit, uint32_t* direction) {
  const UnitRecord& u = UnitAt(unit);
  // Widened before subtracting, so far-apart coordinates cannot overflow.
  const int64_t dx = std::llabs(static_cast<int64_t>(u.workX) - u.x), dy = std::llabs(static_cast<int64_t>(u.workY) - u.y);
  if (dx <= 48 && dy <= 46) return AtResource(unit, direction);
  // In this outer ring an empty cell still answers near; gone is reported only from the inner box.
  if (dx <= 64 && dy <= 64) return (ObjectWordAt(WorkPoint(u)) & OBJECT_RESERVED) ? RESOURCE_RESERVED : RESOURCE_NEAR;
  return RESOURCE_FAR;
}

int32_t ResourceRangeTest(uint32_t unit, uint32_t* direction) {
  const UnitRecord& u = UnitAt(unit);
  const int64_t d = ApproxDistance(u.workX - u.x, u.workY - u.y);
  // The distance must be strictly below half the range: with range 100, 49 passes and 50 is far.
  if (2 * d >= gUnitTypes[u.type].groundRange) return RESOURCE_FAR;
  return AtResource(unit, direction);
}

int32_t BuildingContactTest(uint32_t unit, uint32_t* direction) {
  const UnitRecord& u = UnitAt(unit);
  // The offset must be checked before UnitAt uses it.
  if (!UnitOffsetValid(u.target)) return CONTACT_GONE;
  const UnitRecord& b = UnitAt(u.target);
  if (b.life & LIFE_DEAD) return CONTACT_GONE;
  const UnitTypeRecord& bt = gUnitTypes[b.type];
  const CollisionRect r = TypeCollisionRect(u.type);
  const int64_t left = static_cast<int64_t>(u.x) + r.left, top = static_cast<int64_t>(u.y) + r.top;
  const int64_t right = left + r.width, bottom = top + r.height;
  // Both boxes include their edges. A building at 320, two cells wide, grown by 42 spans 278 to
  // 426.
  const auto touches = [&](int64_t grow) {
    const int64_t fl = static_cast<int64_t>(b.x) - grow, ft = static_cast<int64_t>(b.y) - grow;
    const int64_t fr = static_cast<int64_t>(b.x) + int64_t{bt.gridWidth} * MAP_CELL_PIXELS + grow;
    const int64_t fb = static_cast<int64_t>(b.y) + int64_t{bt.gridHeight} * MAP_CELL_PIXELS + grow;
    return left <= fr && right >= fl && top <= fb && bottom >= ft;
  };
  if (!touches(42)) return CONTACT_FAR;
  if (!touches(5)) return CONTACT_NEAR;
  const MapPoint cell = NearestFootprintCell(unit, u.target);
  if (direction) *direction = DirectionTo(unit, cell);
  return CONTACT_REACHED;
}

MapPoint NearestFootprintCell(uint32_t unit, uint32_t building, int32_t* distance) {
  const UnitRecord& u = UnitAt(unit);
  const UnitRecord& b = UnitAt(building);
  const UnitTypeRecord& bt = gUnitTypes[b.type];
  MapPoint best{b.x, b.y};
  int32_t bestDistance = ApproxDistance(b.x - u.x, b.y - u.y);
  if (bt.gridWidth > 0 && bt.gridHeight > 0) {
    // Starting at the maximum lets the first cell replace the corner fallback.
    bestDistance = INT32_MAX;
    // The footprint is at most 8 x 8 cells; a type claiming more is cut there.
    const int32_t w = bt.gridWidth < 8 ? bt.gridWidth : 8, h = bt.gridHeight < 8 ? bt.gridHeight : 8;
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const MapPoint c{b.x + 16 + 32 * i, b.y + 16 + 32 * j};
        const int32_t d = ApproxDistance(c.x - u.x, c.y - u.y);
        // Cells are visited row by row, and <= lets the later of equal distances win.
        if (d <= bestDistance) {
          best = c;
          bestDistance = d;
        }
      }
  }
  if (distance) *distance = bestDistance;
  return best;
}

uint32_t FindOwnMainBuilding(uint32_t unit, MapPoint* centre) {
  const uint32_t owner = UnitAt(unit).owner;
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t o = gMapHeaderBlock.unitLive; o != 0; o = UnitAt(o).next) {
    const UnitRecord& b = UnitAt(o);
    // A building whose bag[0] is 1 is still unfinished and is passed over.
    if (b.owner != owner || b.bag[0] == 1) continue;
    if (b.type != 96 && b.type != 112 && b.type != 128 && b.type != 144) continue;
    const int32_t d = UnitCentreDistance(unit, o);
    // bestDistance starts at 0, so best == 0 is what admits the first candidate; after that, ties
    // go to the later one in the list.
    if (best == 0 || d <= bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  // With no match the result is 0 and the caller's centre keeps its old value.
  if (best != 0 && centre) *centre = UnitCentre(best);
  return best;
}
