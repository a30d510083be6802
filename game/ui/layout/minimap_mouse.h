// The mouse on the minimap and on the panel picture. The pointer is the
// input state's: its position for hovering and dragging, the event's for
// presses.
#pragma once

#include <cstdint>

// True when the pointer lies on the minimap.
bool MinimapHover();
// Left press: starts the drag (no targeting mode, or placing a building),
// or gives the targeted order at the map point and cancels the mode. True
// when the press was on the minimap.
bool MinimapPress();
// Right press: a move order at the map point, except during a replay. True
// when the press was on the minimap.
bool MinimapRightPress();
// Every frame while dragging: keeps the pointer on the minimap (moving the
// system's pointer onto it) and scrolls the view to follow.
void MinimapDragFollow();
// True when the screen point lies on an opaque pixel of the panel picture.
bool OverInterfacePanel(int32_t x, int32_t y);

// The map point (pixels) of a minimap point relative to the minimap's origin.
struct MinimapMapPoint {
  int32_t x, y;
};
MinimapMapPoint MinimapToMap(int32_t px, int32_t py);
