// The fog drawn over the map view: each 32 x 32 cell of the view gets a mask
// code, which the game's fog shading draws over the cell's tile.
#pragma once

#include <cstdint>

// The view's fog states, one byte a cell (0 unexplored, 1 explored, 2
// visible), at most 40 cells across and 32 down.
inline constexpr int FOG_VIEW_COLUMNS = 40;
inline constexpr int FOG_VIEW_ROWS = 32;
extern uint8_t gFogViewStates[FOG_VIEW_ROWS][FOG_VIEW_COLUMNS];

// Mask codes: 255 nothing drawn (visible), 256 black (unexplored), 511 the
// explored shade; 1-254 the visible neighbours of a cell out of sight and
// 257-510 the explored neighbours of an unexplored cell, as bits 0-7 in the
// order up, up-right, right, down-right, down, down-left, left, up-left.
inline constexpr int FOG_CODE_VISIBLE = 255;
inline constexpr int FOG_CODE_UNEXPLORED = 256;
inline constexpr int FOG_CODE_EXPLORED = 511;

// Draws the fog of the view whose top-left map pixel is (viewX, viewY) and
// whose size is viewWidth x viewHeight pixels: every cell from column
// viewX / 32 to (viewX + viewWidth) / 32 and likewise for rows (at most the
// 40 x 32 cells of the state array), each through the game's fog shading
// with its code and its screen position (cell x 32 - view). Cells off the map
// count as unexplored.
void DrawFogLayer(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight);
