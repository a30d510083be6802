// The interface layout of the game screen for the screen's width and the
// local tribe, and centring the view on a map point.
#pragma once

#include <cstdint>

// Sets every word of the layout state (game/interface/layout_state.h) for
// the display's size, gLocalTribe and the map in force, re-anchors the
// announcement line and closes the chat line.
void InterfaceLayout();
// Puts a map point (pixels) in the middle of the map area above the panel,
// the view limited to 0 .. gViewMaxX and 0 .. gViewMaxY.
void ViewCentreOn(int32_t x, int32_t y);

// The map's size in cells as the layout and the minimap use it: 1-256.
int32_t LayoutMapWidth();
int32_t LayoutMapHeight();
