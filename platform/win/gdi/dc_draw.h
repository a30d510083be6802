// Fills and lines on a device context: rectangles filled with a brush, the
// pattern operations of a whole area, outlined rectangles, and one-pixel
// lines from the current position.
#pragma once

#include <cstdint>

#include "platform/win/gdi/dc.h"

namespace plat {

// Fills left <= x < right, top <= y < bottom with the brush (a hollow brush
// fills nothing). Returns 1, or 0 without a context, rectangle or brush.
int FillRect(HDC dc, const Rect* rect, HBRUSH brush);
// BLACKNESS, WHITENESS, or PATCOPY with the selected brush, over the area.
bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);
// Outlines left..right - 1, top..bottom - 1 with the pen and fills the inside
// with the brush.
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool MoveToEx(HDC dc, int32_t x, int32_t y, Point* previous);
// Draws with the pen from the current position to (x, y), that end point
// excluded, and makes (x, y) the current position.
bool LineTo(HDC dc, int32_t x, int32_t y);
// Outlines the rectangle one pixel wide with the brush (a hollow brush draws
// nothing). Returns 1, or 0 without a context, rectangle or brush.
int FrameRect(HDC dc, const Rect* rect, HBRUSH brush);

// What GetClipBox reports.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
// The rectangle the context may draw into, in its own coordinates:
// SIMPLEREGION, or NULLREGION (and an empty rectangle) for a context that
// draws nothing. 0 without a context or rectangle.
int GetClipBox(HDC dc, Rect* rect);

}  // namespace plat
