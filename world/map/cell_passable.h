// Whether a unit may stand on a map cell, by the movement class of its type.
#pragma once

#include <cstdint>

#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"

// Movement classes of unit types.
inline constexpr int32_t MOVE_CLASS_LAND = 0;
inline constexpr int32_t MOVE_CLASS_BUILDING = 1;
inline constexpr int32_t MOVE_CLASS_FLY = 2;
inline constexpr int32_t MOVE_CLASS_SKY = 3;
inline constexpr int32_t MOVE_CLASS_WATER = 4;

// The movement class of a unit's type.
int32_t UnitMoveClass(uint32_t unit);

// What decides a unit's passability: its class, and whether its moveFlags
// bit 0 lets it pass over map objects and building footprints.
struct CellPassRule {
  int32_t moveClass;
  bool overObjects;
};
CellPassRule CellPassRuleForUnit(uint32_t unit);

// True when cell (cx, cy) lies on the map and the rule lets a unit stand
// there: Land on ground-passable cells, Fly on ground or water, both only
// where no map object and no building footprint lies unless the rule passes
// over them; Water on water whatever lies there; Sky anywhere; Building
// nowhere.
inline bool CellPassable(CellPassRule rule, uint32_t cx, uint32_t cy) {
  if (cx >= static_cast<uint32_t>(gMapProperties.width) || cy >= static_cast<uint32_t>(gMapProperties.height) ||
      cx >= MAP_MAX_CELLS || cy >= MAP_MAX_CELLS)
    return false;
  const int cell = MapCellIndex(static_cast<int>(cx), static_cast<int>(cy));
  const uint32_t terrain = gMapTerrain[cell];
  switch (rule.moveClass) {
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
  return rule.overObjects || (ObjectKind(gMapObjects[cell]) == 0 && !(gFogGrid1[cell] & FOG_FOOTPRINT));
}

// The same for a unit and the cell holding pixel point p (negative pixels
// are off the map).
bool CellPassableForUnit(uint32_t unit, MapPoint p);
