/*
 * Draws fills, outlines and lines with a brush or the context's pen, all through the context's
 * Fill and Plot, which shift by the origin and clip. Colours are converted to the surface's format
 * before the pixel loops. MoveToEx and LineTo share the context's position, so successive LineTo
 * calls join into a path.
 */
#include "platform/win/gdi/dc_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

bool PenDraws(HDC dc) { return dc->pen != nullptr && dc->pen->style != PS_NULL; }

}  // namespace

int FillRect(HDC dc, const Rect* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  if (!brush->hollow) dc->Fill(rect->left, rect->top, rect->right, rect->bottom, dc->Colour(brush->colour));
  return 1;
}

bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
  if (dc == nullptr) return false;
  COLORREF colour = 0;
  switch (rop) {
    case BLACKNESS: colour = RGB(0, 0, 0); break;
    case WHITENESS: colour = RGB(255, 255, 255); break;
    case PATCOPY:
      // Having no brush to paint with counts as success; BLACKNESS and WHITENESS do not look at
      // the brush.
      if (dc->brush == nullptr || dc->brush->hollow) return true;
      colour = dc->brush->colour;
      break;
    default: return false;
  }
  dc->Fill(x, y, x + width, y + height, dc->Colour(colour));
  return true;
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (dc == nullptr) return false;
  if (dc->brush != nullptr && !dc->brush->hollow) {
    dc->Fill(left + 1, top + 1, right - 1, bottom - 1, dc->Colour(dc->brush->colour));
  }
  if (PenDraws(dc)) {
    const uint16_t c = dc->Colour(dc->pen->colour);
    for (int32_t x = left; x < right; ++x) {
      dc->Plot(x, top, c);
      dc->Plot(x, bottom - 1, c);
    }
    for (int32_t y = top; y < bottom; ++y) {
      dc->Plot(left, y, c);
      dc->Plot(right - 1, y, c);
    }
  }
  return true;
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, Point* previous) {
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->position;
  dc->position = Point{x, y};
  return true;
}

bool LineTo(HDC dc, int32_t x1, int32_t y1) {
  if (dc == nullptr) return false;
  int32_t x = dc->position.x, y = dc->position.y;
  // The position moves before the pen is tested, so a context with a null pen still advances along
  // the path.
  dc->position = Point{x1, y1};
  if (!PenDraws(dc)) return true;
  const uint16_t c = dc->Colour(dc->pen->colour);
  const int32_t dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int32_t sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  // Bresenham's line, with dy kept negative so that one error term serves both axes. From (0, 0)
  // to (4, 2), dx = 4, dy = -2 and err starts at 2; the pixels are (0, 0), (1, 1), (2, 1) and (3,
  // 2).
  int32_t err = dx + dy;
  while (x != x1 || y != y1) {
    dc->Plot(x, y, c);
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return true;
}

int FrameRect(HDC dc, const Rect* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  // An empty rectangle must stop here: the one-pixel strips below are built from single edges and
  // would otherwise draw outside it.
  if (brush->hollow || rect->Empty()) return 1;
  const uint16_t c = dc->Colour(brush->colour);
  dc->Fill(rect->left, rect->top, rect->right, rect->top + 1, c);
  dc->Fill(rect->left, rect->bottom - 1, rect->right, rect->bottom, c);
  dc->Fill(rect->left, rect->top, rect->left + 1, rect->bottom, c);
  dc->Fill(rect->right - 1, rect->top, rect->right, rect->bottom, c);
  return 1;
}

int GetClipBox(HDC dc, Rect* rect) {
  if (dc == nullptr || rect == nullptr) return 0;
  const Rect& d = dc->drawable();
  if (dc->target().pixels == nullptr || d.Empty()) {
    *rect = Rect{};
    return NULLREGION;
  }
  // drawable() is in surface coordinates, so the origin is taken off: a left edge at 100 with the
  // origin at 80 is reported as 20.
  const Point o = dc->target().origin;
  *rect = Rect{d.left - o.x, d.top - o.y, d.right - o.x, d.bottom - o.y};
  return SIMPLEREGION;
}

}  // namespace plat
