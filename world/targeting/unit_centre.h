// Where a unit is for distances and facings: the centre of its type's
// selection rectangle; and where its shots and casting flashes leave it.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Position + the rectangle's offset + half its size (halves rounded down).
MapPoint UnitCentre(uint32_t unit);
// ApproxDistance between the two units' centres.
int32_t UnitCentreDistance(uint32_t a, uint32_t b);
// Where a unit's shots leave it: its position plus its type's launch offset
// for its facing.
MapPoint UnitLaunchPoint(uint32_t unit);
