// Device contexts: drawing state over a surface of 16-bit pixels. A context
// draws into a rectangle of a surface (a window's client area, the back
// surface, the primary); its coordinate (0, 0) lies at `origin` of the
// surface and nothing is drawn outside `clip` or the surface. A context
// without pixels measures text but draws nothing.
//
// Contexts belong to the thread that made them; the objects selected into
// them may be shared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

namespace plat {

// Where a context draws.
struct DcTarget {
  uint16_t* pixels = nullptr;  // the surface's top-left pixel
  ptrdiff_t pitch = 0;         // pixels from one row to the next
  int32_t width = 0;
  int32_t height = 0;
  bool rgb555 = false;  // 5-5-5 instead of 5-6-5
  Point origin;         // surface position of the context's (0, 0)
  Rect clip;            // surface rectangle drawn into; empty: the whole surface
};

class DeviceContext {
 public:
  explicit DeviceContext(const DcTarget& target);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  const DcTarget& target() const { return target_; }
  // The surface rectangle that may be written: clip within the surface.
  const Rect& drawable() const { return drawable_; }
  uint16_t Colour(COLORREF colour) const;
  // Writes one pixel at context coordinates when it lies inside drawable().
  void Plot(int32_t x, int32_t y, uint16_t colour) const;
  // Writes left <= x < right, top <= y < bottom at context coordinates: the
  // pixels Plot would write, a row at a time.
  void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) const;

  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int stretchMode = BLACKONWHITE;
  Point position;  // current position of MoveToEx and LineTo
  HFONT font = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HPALETTE palette = nullptr;

 private:
  friend class DrawableClip;
  DcTarget target_;
  Rect drawable_;
};

// While it lives, the context draws only inside `clip` too (surface
// coordinates): a narrower clip for one drawing call, with the context's own
// state and objects.
class DrawableClip {
 public:
  DrawableClip(DeviceContext& dc, const Rect& clip);
  ~DrawableClip();
  DrawableClip(const DrawableClip&) = delete;
  DrawableClip& operator=(const DrawableClip&) = delete;

 private:
  DeviceContext& dc_;
  Rect saved_;
};

using HDC = DeviceContext*;

// A context over a surface; it starts with the stock system font, white brush
// and black pen, opaque white background and black text.
HDC CreateSurfaceDC(const DcTarget& target);
// A context without pixels, for measuring.
HDC CreateCompatibleDC(HDC);
// Frees a context made by CreateSurfaceDC or CreateCompatibleDC, selecting
// its objects out.
bool DeleteDC(HDC dc);

// Selects a font, brush or pen; returns the one it replaces (null on failure).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool background);
// The number of entries mapped: 0 on a 16-bit surface, which has no palette.
uint32_t RealizePalette(HDC dc);

// Each returns the previous value (0 on failure).
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetStretchBltMode(HDC dc, int mode);

}  // namespace plat
