// The panel picture and the minimap drawn every frame: the map's terrain
// image, the remembered buildings and resource dots, the fog, the units and
// the view rectangle; and the resource counters at the screen's top right.
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

// What the interface draws into: the whole back surface, set by every
// display mode set.
extern BlitSurface gInterfaceSurface;
void InterfaceSurfaceSet(const BlitSurface& target);

// Builds the map's minimap image for the current layout's rectangle on the
// interface surface (nothing when the rectangle does not fit on it).
void InterfaceMinimapBuild();

void MinimapDraw();
void ResourceCountersDraw();

// Steps 3-5 alone, over a destination whose (0, 0) is the minimap's origin
// (the minimap's size from the layout); fuzzing and benchmarks drive it.
void MinimapDrawMarks(const BlitSurface& minimap);
