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
constexpr uint32_t kObjectBlocker = 1u << 30;
constexpr uint32_t kGridSeers = 9;  // players 0-8 have bits in the third grid

bool Refuse(int32_t* reason, int32_t why) {
  if (reason) *reason = why;
  return false;
}

bool OwnerSeesCell(uint32_t owner, int c) { return owner < kGridSeers && (gFogGrid3[c] >> owner & 1) != 0; }

// A live unit the builder's owner can see standing on the cell. Units out of
// the world and Sky units never block; the builder does not block its own
// site, except a remote worker, which stays outside.
bool VisibleUnitOn(int32_t cx, int32_t cy, uint32_t builder, uint32_t owner) {
  const bool builderBlocks = UnitAt(builder).type == REMOTE_WORKER_TYPE;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if ((unit == builder && !builderBlocks) || (u.life & LIFE_OUT_OF_WORLD)) continue;
    if (u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) continue;
    if ((u.x >> 5) != cx || (u.y >> 5) != cy) continue;
    if (UnitVisibleTo(unit, owner)) return true;
  }
  return false;
}

}  // namespace

int32_t BuildingPlacementCellCheck(int32_t cx, int32_t cy, uint32_t builder, uint32_t owner, bool mainBuilding) {
  if (!MapInBounds(cx, cy)) return PLACEMENT_GROUND;
  const int c = MapCellIndex(cx, cy);
  const uint32_t terrain = gMapTerrain[c], memory = gFogGrid2[c];
  if (ObjectKind(gMapSeenObjects[c]) != 0 || !(terrain & TERRAIN_BUILDABLE) || (terrain & kHeightBits) != gSpawnHeight ||
      (memory & FOG_FOOTPRINT) || !(memory & FOG_EXPLORED))
    return PLACEMENT_GROUND;
  if (OwnerSeesCell(owner, c) && (gMapObjects[c] & kObjectBlocker)) return PLACEMENT_GROUND;
  if (mainBuilding && NearMainBuilding(cx, cy)) return PLACEMENT_GROUND;
  if ((memory & FOG_VISIBLE) && VisibleUnitOn(cx, cy, builder, owner)) return PLACEMENT_UNIT;
  return PLACEMENT_CELL_OK;
}

bool BuildingPlacementCheck(int32_t type, int32_t x, int32_t y, uint32_t builder, int32_t* reason) {
  const int32_t cx = x >> 5, cy = y >> 5;
  if (type < 0 || type >= UNIT_TYPE_COUNT || !MapInBounds(cx, cy)) return Refuse(reason, PLACEMENT_GROUND);
  const UnitTypeRecord& t = gUnitTypes[type];
  if (t.gridWidth == 0 || t.gridHeight == 0) return Refuse(reason, PLACEMENT_GROUND);
  MapHeightProbe(cx, cy);
  const uint32_t owner = UnitAt(builder).owner;
  const bool mainBuilding = IsMainBuildingType(type);
  for (int32_t j = 0; j < t.gridHeight; ++j) {
    for (int32_t i = 0; i < t.gridWidth; ++i) {
      const int32_t why = BuildingPlacementCellCheck(cx + i, cy + j, builder, owner, mainBuilding);
      if (why != PLACEMENT_CELL_OK) return Refuse(reason, why);
    }
  }
  return true;
}
