// One complete frame of a running game, drawn into the display's back surface
// and presented: terrain, the depth-sorted draw list of units, effects, items
// and decorations, the fog, the interface and text overlays, and last the
// cursor and the copy to the screen.
#pragma once

#include <cstdint>

// In order: terrain phase, cull rectangle, draw-list reset, terrain tiles,
// collection passes (units, dying units, effects, items, decorations), the
// flush of the draw list, fog, selection box and order marker, interface,
// text overlay with map pings, player statistics, tooltip, trigger pass 1,
// in-game page, frame-rate text, pause banner, present.
void RenderFrame();
