// Facings and nearness the unit states test around an attack or a load.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// The facing (1-8) from the unit's centre to the other's; callers keep the old
// facing on 0.
int32_t FaceTarget(uint32_t unit, uint32_t other);
int32_t FacingBetweenPoints(MapPoint from, MapPoint to);
// The two positions lie within 32 pixels (ApproxDistance).
bool WithinLoadDistance(uint32_t unit, uint32_t other);
// The unit stands exactly on its order point.
bool AtOrderPoint(uint32_t unit);
