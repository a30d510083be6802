#include "world/abilities/building_placement_check.h"

#include <algorithm>
#include <optional>

#include "world/fog/fog_grids.h"
#include "world/fog/unit_visibility.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kHeightBits = 7u << 26;
constexpr uint32_t kObjectKindBits = 7u << 8;
constexpr uint32_t kObjectBlocker = 1u << 30;
constexpr uint32_t kGridSeers = 9;  // players 0-8 have bits in the third grid

bool RefusePlacement(int32_t* reason, int32_t why) {
  if (reason) *reason = why;
  return false;
}

bool OwnerSeesCell(uint32_t owner, int c) { return owner < kGridSeers && (gFogGrid3[c] >> owner & 1) != 0; }

// A live unit on the cell that a site check counts: not the builder (a
// remote worker, which stays outside its site, counts even so), not out of
// the world, not of class Sky, and seen by `seen`.
template <class Seen>
bool UnitOn(int32_t cx, int32_t cy, uint32_t builder, Seen seen) {
  const bool builderBlocks = UnitAt(builder).type == REMOTE_WORKER_TYPE;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if ((unit == builder && !builderBlocks) || (u.life & LIFE_OUT_OF_WORLD)) continue;
    if (u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) continue;
    if ((u.x >> 5) != cx || (u.y >> 5) != cy) continue;
    if (seen(unit)) return true;
  }
  return false;
}

// One footprint cell (cx, cy), after the height probe: PLACEMENT_CELL_OK or
// the reason it fails. `groundFails` (cell index), `nearResource` (cx, cy:
// a main building's cell too near a resource) and `unitBlocks` (cx, cy,
// cell index) decide what differs between the local and the shared test.
template <class GroundFails, class NearResource, class UnitBlocks>
int32_t CellCheck(int32_t cx, int32_t cy, GroundFails&& groundFails, NearResource&& nearResource, UnitBlocks&& unitBlocks) {
  if (!MapInBounds(cx, cy)) return PLACEMENT_GROUND;
  const int c = MapCellIndex(cx, cy);
  const uint32_t terrain = gMapTerrain[c];
  if (groundFails(c) || !(terrain & TERRAIN_BUILDABLE) || (terrain & kHeightBits) != gSpawnHeight)
    return PLACEMENT_GROUND;
  if (nearResource(cx, cy)) return PLACEMENT_GROUND;
  if (unitBlocks(cx, cy, c)) return PLACEMENT_UNIT;
  return PLACEMENT_CELL_OK;
}

// Marks on the cells of a footprint whose corner cell is (cx, cy), gathered
// in one pass over the footprint's surroundings rather than cell by cell.
// Footprints wider or taller than the marks hold are left `whole` false and
// asked cell by cell.
constexpr int32_t kMarkedSide = 16;
struct FootprintMarks {
  int32_t cx = 0, cy = 0;
  bool whole = false;
  uint8_t cells[kMarkedSide][kMarkedSide] = {};

  FootprintMarks(int32_t x, int32_t y, int32_t width, int32_t height)
      : cx(x), cy(y), whole(width > 0 && height > 0 && width <= kMarkedSide && height <= kMarkedSide) {}
  bool At(int32_t x, int32_t y) const { return cells[y - cy][x - cx] != 0; }
};

// The cells NearMainBuilding answers true for: each resource cell within
// its reach of the footprint marks the footprint cells it reaches.
FootprintMarks NearResourceMarks(int32_t cx, int32_t cy, int32_t width, int32_t height) {
  FootprintMarks m(cx, cy, width, height);
  if (!m.whole) return m;
  constexpr int32_t reach = MAIN_BUILDING_RESOURCE_REACH;
  // The surroundings cut to the map, which MapInBounds bounds.
  const int32_t right = std::min({cx + width + reach, gMapProperties.width, MAP_MAX_CELLS});
  const int32_t bottom = std::min({cy + height + reach, gMapProperties.height, MAP_MAX_CELLS});
  for (int32_t y = std::max(0, cy - reach); y < bottom; ++y) {
    const uint32_t* row = &gMapObjects[MapCellIndex(0, y)];
    for (int32_t x = std::max(0, cx - reach); x < right; ++x) {
      if (ObjectKind(row[x]) != OBJECT_KIND_RESOURCE) continue;
      for (int32_t j = std::max(0, y - reach - cy); j <= std::min(height - 1, y + reach - cy); ++j)
        for (int32_t i = std::max(0, x - reach - cx); i <= std::min(width - 1, x + reach - cx); ++i) m.cells[j][i] = 1;
    }
  }
  return m;
}

// Walks the type's footprint from the cell holding (x, y), row by row, after
// probing the first cell's height level. `groundFails` (cell index) and
// `unitBlocks` (cx, cy, cell index) decide each cell.
template <class GroundFails, class UnitBlocks>
bool FootprintCheck(int32_t type, int32_t x, int32_t y, int32_t* reason, GroundFails groundFails,
                    UnitBlocks unitBlocks) {
  const int32_t cx = x >> 5, cy = y >> 5;
  if (type < 0 || type >= UNIT_TYPE_COUNT || !MapInBounds(cx, cy)) return RefusePlacement(reason, PLACEMENT_GROUND);
  const UnitTypeRecord& t = gUnitTypes[type];
  if (t.gridWidth == 0 || t.gridHeight == 0) return RefusePlacement(reason, PLACEMENT_GROUND);
  MapHeightProbe(cx, cy);
  const bool mainBuilding = IsMainBuildingType(type);
  // Gathered when the first cell's ground passes.
  std::optional<FootprintMarks> near;
  const auto nearResource = [&](int32_t x, int32_t y) {
    if (!mainBuilding) return false;
    if (!near) near = NearResourceMarks(cx, cy, t.gridWidth, t.gridHeight);
    return near->whole ? near->At(x, y) : NearMainBuilding(x, y);
  };
  for (int32_t j = 0; j < t.gridHeight; ++j) {
    for (int32_t i = 0; i < t.gridWidth; ++i) {
      const int32_t why = CellCheck(cx + i, cy + j, groundFails, nearResource, unitBlocks);
      if (why != PLACEMENT_CELL_OK) return RefusePlacement(reason, why);
    }
  }
  return true;
}

// The footprint cells UnitOn answers true for when every unit is seen.
FootprintMarks UnitMarks(uint32_t builder, int32_t cx, int32_t cy, int32_t width, int32_t height) {
  FootprintMarks m(cx, cy, width, height);
  if (!m.whole) return m;
  const bool builderBlocks = UnitAt(builder).type == REMOTE_WORKER_TYPE;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if ((unit == builder && !builderBlocks) || (u.life & LIFE_OUT_OF_WORLD)) continue;
    if (u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) continue;
    const int32_t i = (u.x >> 5) - cx, j = (u.y >> 5) - cy;
    if (i >= 0 && i < width && j >= 0 && j < height) m.cells[j][i] = 1;
  }
  return m;
}

// The local player's view of a site: what `owner`'s side remembers and sees.
auto LocalGroundFails(uint32_t owner) {
  return [owner](int c) {
    const uint32_t memory = gFogGrid2[c];
    return ObjectKind(gMapSeenObjects[c]) != 0 || (memory & FOG_FOOTPRINT) || !(memory & FOG_EXPLORED) ||
           (OwnerSeesCell(owner, c) && (gMapObjects[c] & kObjectBlocker));
  };
}
auto LocalUnitBlocks(uint32_t builder, uint32_t owner) {
  return [builder, owner](int32_t cx, int32_t cy, int c) {
    return (gFogGrid2[c] & FOG_VISIBLE) &&
           UnitOn(cx, cy, builder, [owner](uint32_t unit) { return UnitVisibleTo(unit, owner); });
  };
}

}  // namespace

int32_t BuildingPlacementCellCheck(int32_t cx, int32_t cy, uint32_t builder, uint32_t owner, bool mainBuilding) {
  return CellCheck(
      cx, cy, LocalGroundFails(owner), [mainBuilding](int32_t x, int32_t y) { return mainBuilding && NearMainBuilding(x, y); },
      LocalUnitBlocks(builder, owner));
}

bool BuildingPlacementCheck(int32_t type, int32_t x, int32_t y, uint32_t builder, int32_t* reason) {
  const uint32_t owner = UnitAt(builder).owner;
  return FootprintCheck(type, x, y, reason, LocalGroundFails(owner), LocalUnitBlocks(builder, owner));
}

bool BuildingPlacementCheckAny(uint32_t builder, int32_t type, int32_t x, int32_t y, int32_t* reason) {
  gCurrentBuilder = builder;
  return FootprintCheck(
      type, x, y, reason,
      [](int c) {
        const uint32_t objects = gMapObjects[c];
        return (objects & (kObjectKindBits | kObjectBlocker)) != 0 || (gFogGrid1[c] & FOG_FOOTPRINT) != 0;
      },
      [builder, units = std::optional<FootprintMarks>(), type, x, y](int32_t cx, int32_t cy, int) mutable {
        // Every unit counts here, whoever sees it: one walk of the unit list
        // marks the footprint cells units stand on.
        if (!units) units = UnitMarks(builder, x >> 5, y >> 5, gUnitTypes[type].gridWidth, gUnitTypes[type].gridHeight);
        return units->whole ? units->At(cx, cy) : UnitOn(cx, cy, builder, [](uint32_t) { return true; });
      });
}
