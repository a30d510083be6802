// The common end of most casts: a flying magic is launched from the caster's
// launch point toward the target's centre; any other is placed at the point
// in its hit phase (and launched after all when it has flight frames).
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

bool AbilityPlaceEffect(uint32_t effect, int32_t kind, uint32_t caster, uint32_t target, MapPoint point);
