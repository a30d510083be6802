// Drawing aids of the map editor: the cell grid over the view, and the 2:1
// diagonals of its brush outlines.
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

// Clears to 0 every pixel of the rows and columns that end a cell of the
// view at (viewX, viewY): rows 31 - viewY mod 32 + 32k, likewise columns.
void DrawTileGrid(int32_t viewX, int32_t viewY);
void DrawTileGridTo(const BlitSurface& target, int32_t viewX, int32_t viewY);

// A line two pixels across for each row, from one end to the other, clipped
// to the target, drawn `count` times: each copy a row lower for a falling
// line and a row higher for a rising one. Nothing when both ends lie off the
// same side, or for a horizontal or vertical line.
void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t count);
void DrawClippedLineTo(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                       int32_t count);
