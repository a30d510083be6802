// How far a unit sees, in pixels: the fog marks its sight with this, the map
// editor's fog pass too.
#pragma once

#include <cstdint>

// The type's sight + the owner's sight bonus for the type + the sight of the
// unit's carried items.
int32_t UnitSightRange(uint32_t unit);
