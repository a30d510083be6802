#include "world/map/cell_passable.h"

#include "world/fog/fog_grids.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

int32_t UnitMoveClass(uint32_t unit) { return gUnitTypes[UnitAt(unit).type].moveType; }

bool CellPassableForUnit(uint32_t unit, MapPoint p) {
  // Negative pixels become huge cells and fall off the map.
  const uint32_t cx = static_cast<uint32_t>(p.x) >> 5, cy = static_cast<uint32_t>(p.y) >> 5;
  if (cx >= static_cast<uint32_t>(gMapProperties.width) || cy >= static_cast<uint32_t>(gMapProperties.height) ||
      cx >= MAP_MAX_CELLS || cy >= MAP_MAX_CELLS)
    return false;
  const int cell = MapCellIndex(static_cast<int>(cx), static_cast<int>(cy));
  const uint32_t terrain = gMapTerrain[cell];
  switch (UnitMoveClass(unit)) {
    case MOVE_CLASS_LAND:
      if (!(terrain & TERRAIN_GROUND_PASSABLE)) return false;
      break;
    case MOVE_CLASS_FLY:
      if (!(terrain & (TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE))) return false;
      break;
    case MOVE_CLASS_SKY:
      return true;
    case MOVE_CLASS_WATER:
      return (terrain & TERRAIN_WATER_PASSABLE) != 0;
    default:  // buildings and classes no type uses
      return false;
  }
  if (UnitAt(unit).moveFlags & 1) return true;
  return ObjectKind(gMapObjects[cell]) == 0 && !(gFogGrid1[cell] & FOG_FOOTPRINT);
}
