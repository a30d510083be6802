// Pixels, rectangles, lines and cell tints drawn into a given surface. Every
// pixel outside the surface is left alone.
#pragma once

#include <cstdint>
#include <span>

#include "w95_lib/blit/blit_surface.h"

// Writes one pixel when 0 <= x < width and 0 <= y < height.
void PutPixel(const BlitSurface& target, uint16_t colour, int32_t x, int32_t y);

// One-pixel outline: the top and bottom rows, then the left and right columns.
void DrawRect(const BlitSurface& target, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour);

// Filled rectangle with inclusive corners (x1 <= x2, y1 <= y2).
void FillRect(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);

// As FillRect, but the 4th, 8th, 12th ... pixel of every row, counted from
// x1, keeps what it held.
void FillRectStippled(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);

// Turns every pixel of the inclusive rectangle grey: a quarter of the sum of
// its channel levels (green taken at five bits) in every channel.
void FillRectGrey(const BlitSurface& target, const BlitFormat& format, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2);

// Line from (x0, y0) towards (x1, y1); the end point itself is not drawn.
void DrawLine(const BlitSurface& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);

// Copies of that line, each moved `shift` pixels down (shiftY) or right and
// drawn in its colour: the pixels DrawLine gives each copy in turn, in fewer
// walks where the copies cannot overlap.
struct LineCopy {
  int32_t shift;
  uint16_t colour;
};
void DrawLineBand(const BlitSurface& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool shiftY,
                  std::span<const LineCopy> copies);

// ORs `mask` into every pixel of the 32 x 32 block whose top-left is (x, y).
void TintCell(const BlitSurface& target, int32_t x, int32_t y, uint16_t mask);
