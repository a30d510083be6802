/*
 * Finds where a new unit or building may stand, and writes or clears the marks a building leaves
 * in the map grids. Units search outward in square rings from the requested cell, while a building
 * gets one try at the cell holding the point. The cell tests take part of their input from
 * globals: the reference height, the builder to ignore and the main-building switch must be set
 * before the search that reads them. The marks feed back into the site test, which refuses cells
 * that carry one.
 */
#include "world/update/unit_placement.h"

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

uint32_t gSpawnHeight;
uint32_t gCurrentBuilder;
bool gMainBuildingFlag;

namespace {

constexpr uint32_t kHeightBits = 7u << 26;
constexpr uint32_t kObjectKindBits = 7u << 8;
constexpr uint32_t kObjectBlocker = 1u << 30;
constexpr int32_t kBlockerType = 106;
constexpr int kSearchSquares = 10;  // squares of 1, 3, ... 19 cells

bool SomeoneStandsOn(int32_t cx, int32_t cy) {
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (unit == gCurrentBuilder || (u.life & LIFE_OUT_OF_WORLD)) continue;
    // Flying units do not block a site; the type is checked against the table first because it is
    // used as an index.
    if (u.type < UNIT_TYPE_COUNT && gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) continue;
    // Positions are pixels and a cell is 32 of them, so a unit at x 100 stands on column 3, which
    // covers 96 to 127.
    if ((u.x >> 5) == cx && (u.y >> 5) == cy) return true;
  }
  return false;
}

// The site of a building type at the cell holding (x, y).
bool FindBuildingSite(int32_t type, int32_t x, int32_t y, MapPoint& at) {
  const int32_t cx = x >> 5, cy = y >> 5;
  const UnitTypeRecord& t = gUnitTypes[type];
  // A type with no grid size must be refused here, since the loops below would test no cell and
  // report the site as free.
  if (!MapInBounds(cx, cy) || t.gridWidth == 0 || t.gridHeight == 0) return false;
  // BuildCellFree reads this flag, so it is set again for each site before the loops; a value left
  // from another type would apply the wrong rule.
  gMainBuildingFlag = IsMainBuildingType(type);
  // The site is measured against its own first cell, which forces the footprint to be level. This
  // replaces the reference height, and a later ground-unit search uses the new value unless its
  // caller probes again.
  MapHeightProbe(cx, cy);
  for (int32_t j = 0; j < t.gridHeight; ++j)
    for (int32_t i = 0; i < t.gridWidth; ++i)
      if (!BuildCellFree(cx + i, cy + j)) return false;
  // The building is aligned to the cell's origin: a point at (330, 350) gives (320, 320).
  at = {cx << 5, cy << 5};
  return true;
}

// The square search of units. A ring of square k holds the cells not tested
// by the smaller squares, which all failed, so scanning rings alone finds the
// same first cell as scanning each whole square in row order.
template <class Passes>
bool SearchSquares(int32_t x, int32_t y, MapPoint& at, Passes passes) {
  const int32_t cx = x >> 5, cy = y >> 5;
  for (int32_t k = 0; k < kSearchSquares; ++k) {
    for (int32_t j = -k; j <= k; ++j) {
      const bool edgeRow = j == -k || j == k;
      // Top and bottom rows are walked cell by cell, the rows between jump from the left edge to
      // the right. For k = 2 that visits 5 + 2 + 2 + 2 + 5 = 16 cells. At k = 0 the single row
      // counts as an edge row, so the step is 1 and not 0, which would never end.
      for (int32_t i = -k; i <= k; i += edgeRow ? 1 : 2 * k) {
        const MapPoint p{(cx + i) * MAP_CELL_PIXELS, (cy + j) * MAP_CELL_PIXELS};
        if (passes(cx + i, cy + j, p)) {
          at = p;
          return true;
        }
      }
    }
  }
  return false;
}

template <class Cells>
void ForFootprint(const UnitRecord& u, Cells cells) {
  // Calls back for the footprint cells that lie on the map and skips the rest, so the callbacks
  // can index the grids without a check of their own.
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t cx = u.x >> 5, cy = u.y >> 5;
  for (int32_t j = 0; j < t.gridHeight; ++j)
    for (int32_t i = 0; i < t.gridWidth; ++i)
      if (MapInBounds(cx + i, cy + j)) cells(MapCellIndex(cx + i, cy + j));
}

// Bits 0-7 hold the type, 8-11 the owner and 31 the construction flag of the building whose first
// cell this is. The other bits of the word are left as they are.
constexpr uint32_t kFirstCellBits = 0xFFFu | (1u << 31);

}  // namespace

void MapHeightProbe(int32_t cx, int32_t cy) {
  gSpawnHeight = MapInBounds(cx, cy) ? gMapTerrain[MapCellIndex(cx, cy)] & kHeightBits : 3u << 26;
}

bool NearMainBuilding(int32_t cx, int32_t cy) {
  constexpr int32_t reach = MAIN_BUILDING_RESOURCE_REACH;
  for (int32_t j = cy - reach; j <= cy + reach; ++j)
    for (int32_t i = cx - reach; i <= cx + reach; ++i)
      if (MapInBounds(i, j) && ObjectKind(gMapObjects[MapCellIndex(i, j)]) == OBJECT_KIND_RESOURCE) return true;
  return false;
}

bool BuildCellFree(int32_t cx, int32_t cy) {
  // Comes before the cell index is computed, as the grids must not be read off the map.
  if (!MapInBounds(cx, cy)) return false;
  const int c = MapCellIndex(cx, cy);
  const uint32_t objects = gMapObjects[c], terrain = gMapTerrain[c];
  if ((objects & kObjectKindBits) != 0 || (terrain & TERRAIN_BUILDABLE) == 0) return false;
  if ((terrain & kHeightBits) != gSpawnHeight) return false;
  if ((gFogGrid1[c] & FOG_FOOTPRINT) != 0 || (objects & kObjectBlocker) != 0) return false;
  // The grid lookups above are cheap and settle many cells; the scan of up to 81 neighbours and
  // the walk of the live list are left for cells that passed them.
  if (gMainBuildingFlag && NearMainBuilding(cx, cy)) return false;
  return !SomeoneStandsOn(cx, cy);
}

bool FindFreeAirPoint(uint32_t unit, int32_t x, int32_t y, MapPoint& at) {
  const uint32_t type = UnitAt(unit).type;
  if (type >= FIRST_BUILDING_TYPE) return FindBuildingSite(static_cast<int32_t>(type), x, y, at);
  // Flyers have no height condition, so the reference height plays no part here.
  return SearchSquares(x, y, at, [&](int32_t, int32_t, MapPoint p) { return CellPassableForUnit(unit, p); });
}

bool FindFreeGroundPoint(uint32_t unit, int32_t x, int32_t y, MapPoint& at) {
  const uint32_t type = UnitAt(unit).type;
  if (type >= FIRST_BUILDING_TYPE) return FindBuildingSite(static_cast<int32_t>(type), x, y, at);
  return SearchSquares(x, y, at, [&](int32_t cx, int32_t cy, MapPoint p) {
    // The bounds test must stay first because the terrain is indexed right after it; the height
    // test then keeps the unit on the level last probed.
    return MapInBounds(cx, cy) && (gMapTerrain[MapCellIndex(cx, cy)] & kHeightBits) == gSpawnHeight &&
           CellPassableForUnit(unit, p);
  });
}

void MarkBuildingFootprint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  if (t.unitKind != UNIT_KIND_BUILDING || t.gridWidth == 0 || t.gridHeight == 0) return;
  const int32_t cx = u.x >> 5, cy = u.y >> 5;
  if (MapInBounds(cx, cy)) {
    uint32_t& w = gFogGrid1[MapCellIndex(cx, cy)];
    // The old type, owner and construction bits are wiped before the new ones are merged in, which
    // lets a finished building be marked again over its own construction mark. Type 100 of owner 2
    // under construction writes 0x80000264.
    w &= ~kFirstCellBits;
    w |= (u.type & 0xFF) | (u.owner << 8) | (u.bag[0] == 1 ? 1u << 31 : 0);
  }
  // This type's mark goes into the object layer and others into the fog grid; BuildCellFree
  // refuses a cell for either one.
  if (u.type == kBlockerType) ForFootprint(u, [](int c) { gMapObjects[c] |= kObjectBlocker; });
  else ForFootprint(u, [](int c) { gFogGrid1[c] |= FOG_FOOTPRINT; });
}

void ClearBuildingFootprint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  if (t.moveType != MOVE_CLASS_BUILDING || t.gridWidth == 0 || t.gridHeight == 0) return;
  const int32_t cx = u.x >> 5, cy = u.y >> 5;
  // Uses the position now in the record, so a building must be cleared before its x or y changes.
  if (MapInBounds(cx, cy)) gFogGrid1[MapCellIndex(cx, cy)] &= ~kFirstCellBits;
  if (u.type == kBlockerType) ForFootprint(u, [](int c) { gMapObjects[c] &= ~kObjectBlocker; });
  else ForFootprint(u, [](int c) { gFogGrid1[c] &= ~FOG_FOOTPRINT; });
}
