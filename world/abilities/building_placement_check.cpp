#include "world/abilities/building_placement_check.h"

#include "world/fog/fog_grids.h"
#include "world/fog/unit_visibility.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kHeightBits = 7u << 26;
constexpr uint32_t kObjectKindBits = 7u << 8;
constexpr uint32_t kObjectBlocker = 1u << 30;
constexpr uint32_t kGridSeers = 9;  // players 0-8 have bits in the third grid

bool Refuse(int32_t* reason, int32_t why) {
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
// the reason it fails. `groundFails` (cell index) and `unitBlocks` (cx, cy,
// cell index) decide what differs between the local and the shared test.
template <class GroundFails, class UnitBlocks>
int32_t CellCheck(int32_t cx, int32_t cy, bool mainBuilding, GroundFails groundFails, UnitBlocks unitBlocks) {
  if (!MapInBounds(cx, cy)) return PLACEMENT_GROUND;
  const int c = MapCellIndex(cx, cy);
  const uint32_t terrain = gMapTerrain[c];
  if (groundFails(c) || !(terrain & TERRAIN_BUILDABLE) || (terrain & kHeightBits) != gSpawnHeight)
    return PLACEMENT_GROUND;
  if (mainBuilding && NearMainBuilding(cx, cy)) return PLACEMENT_GROUND;
  if (unitBlocks(cx, cy, c)) return PLACEMENT_UNIT;
  return PLACEMENT_CELL_OK;
}

// Walks the type's footprint from the cell holding (x, y), row by row, after
// probing the first cell's height level. `groundFails` (cell index) and
// `unitBlocks` (cx, cy, cell index) decide each cell.
template <class GroundFails, class UnitBlocks>
bool FootprintCheck(int32_t type, int32_t x, int32_t y, int32_t* reason, GroundFails groundFails,
                    UnitBlocks unitBlocks) {
  const int32_t cx = x >> 5, cy = y >> 5;
  if (type < 0 || type >= UNIT_TYPE_COUNT || !MapInBounds(cx, cy)) return Refuse(reason, PLACEMENT_GROUND);
  const UnitTypeRecord& t = gUnitTypes[type];
  if (t.gridWidth == 0 || t.gridHeight == 0) return Refuse(reason, PLACEMENT_GROUND);
  MapHeightProbe(cx, cy);
  const bool mainBuilding = IsMainBuildingType(type);
  for (int32_t j = 0; j < t.gridHeight; ++j) {
    for (int32_t i = 0; i < t.gridWidth; ++i) {
      const int32_t why = CellCheck(cx + i, cy + j, mainBuilding, groundFails, unitBlocks);
      if (why != PLACEMENT_CELL_OK) return Refuse(reason, why);
    }
  }
  return true;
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
  return CellCheck(cx, cy, mainBuilding, LocalGroundFails(owner), LocalUnitBlocks(builder, owner));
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
      [builder](int32_t cx, int32_t cy, int) { return UnitOn(cx, cy, builder, [](uint32_t) { return true; }); });
}
