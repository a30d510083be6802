// Where a unit is for distances and facings: the centre of its type's
// selection rectangle.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Position + the rectangle's offset + half its size (halves rounded down).
MapPoint UnitCentre(uint32_t unit);
// ApproxDistance between the two units' centres.
int32_t UnitCentreDistance(uint32_t a, uint32_t b);
