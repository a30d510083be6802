// Whether a unit may stand on a map cell, by the movement class of its type.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Movement classes of unit types.
inline constexpr int32_t MOVE_CLASS_LAND = 0;
inline constexpr int32_t MOVE_CLASS_BUILDING = 1;
inline constexpr int32_t MOVE_CLASS_FLY = 2;
inline constexpr int32_t MOVE_CLASS_SKY = 3;
inline constexpr int32_t MOVE_CLASS_WATER = 4;

// The movement class of a unit's type.
int32_t UnitMoveClass(uint32_t unit);

// True when the cell holding pixel point p lies on the map and the unit's
// class may stand there: Land on ground-passable cells, Fly on ground or
// water, both only where no map object and no building footprint lies unless
// the unit's moveFlags bit 0 lets it pass; Water on water whatever lies
// there; Sky anywhere; Building nowhere.
bool CellPassableForUnit(uint32_t unit, MapPoint p);
