/*
 * Keeps a context's drawing state and turns context coordinates into clipped 16-bit pixel stores.
 * The constructor intersects the clip with the surface into drawable_; Plot and Fill add the
 * origin and test against that rectangle alone, so it must stay inside the surface. The selecting
 * calls go through Swap, which keeps the selection counts in step with the slots, and the
 * destructor empties the slots the same way.
 */
#include "platform/win/gdi/dc.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Puts `object` into a context's slot, keeping the selection counts that
// stop selected objects from being deleted.
template <class T>
T* Swap(T*& slot, T* object) {
  T* previous = slot;
  // Counting the new object up before the old one down keeps the count from touching zero when the
  // object already in the slot is selected again.
  if (object != nullptr) object->selections.fetch_add(1);
  if (previous != nullptr) previous->selections.fetch_sub(1);
  slot = object;
  return previous;
}

}  // namespace

DeviceContext::DeviceContext(const DcTarget& target) : target_(target) {
  if (target.pixels != nullptr) {
    // A clip may reach past the surface: on 640 x 480, a clip of (600, 400, 700, 500) leaves (600,
    // 400, 640, 480) drawable.
    Rect surface{0, 0, target.width, target.height};
    Rect clip = target.clip.Empty() ? surface : target.clip;
    drawable_.left = std::max(surface.left, clip.left);
    drawable_.top = std::max(surface.top, clip.top);
    drawable_.right = std::min(surface.right, clip.right);
    drawable_.bottom = std::min(surface.bottom, clip.bottom);
  }
  Swap(font, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  Swap(brush, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Swap(pen, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
}

DeviceContext::~DeviceContext() {
  Swap(font, static_cast<HFONT>(nullptr));
  Swap(brush, static_cast<HBRUSH>(nullptr));
  Swap(pen, static_cast<HPEN>(nullptr));
  Swap(palette, static_cast<HPALETTE>(nullptr));
}

// Drops the low bits of each channel: RGB(255, 128, 0) becomes 31 << 11 | 32 << 5 = 0xFC00 in
// 5-6-5, and 31 << 10 | 16 << 5 = 0x7E00 in 5-5-5.
uint16_t DeviceContext::Colour(COLORREF c) const {
  const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (target_.rgb555) return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void DeviceContext::Plot(int32_t x, int32_t y, uint16_t colour) const {
  const int32_t sx = x + target_.origin.x, sy = y + target_.origin.y;
  if (sx < drawable_.left || sx >= drawable_.right || sy < drawable_.top || sy >= drawable_.bottom) return;
  target_.pixels[static_cast<ptrdiff_t>(sy) * target_.pitch + sx] = colour;
}

void DeviceContext::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) const {
  const DcTarget& t = target_;
  const Rect& d = drawable_;
  if (t.pixels == nullptr) return;
  // The sums are made in 64 bits, so an edge near the int32_t limit is clamped to the drawable
  // area instead of overflowing when the origin is added.
  const int64_t x0 = std::max<int64_t>(int64_t{left} + t.origin.x, d.left);
  const int64_t x1 = std::min<int64_t>(int64_t{right} + t.origin.x, d.right);
  const int64_t y0 = std::max<int64_t>(int64_t{top} + t.origin.y, d.top);
  const int64_t y1 = std::min<int64_t>(int64_t{bottom} + t.origin.y, d.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t width = static_cast<size_t>(x1 - x0);
  uint16_t* const first = t.pixels + static_cast<ptrdiff_t>(y0) * t.pitch + x0;
  // A colour of two equal bytes (black, white) is a byte fill; any other is
  // written once and its row copied, both far faster than pixel stores.
  const bool bytes = (colour & 0xff) == (colour >> 8);
  if (bytes) std::memset(first, colour & 0xff, width * sizeof *first);
  else std::fill_n(first, width, colour);
  for (int64_t y = y0 + 1; y < y1; ++y) {
    uint16_t* const row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    if (bytes) std::memset(row, colour & 0xff, width * sizeof *row);
    else std::memcpy(row, first, width * sizeof *row);
  }
}

// Intersects with the current rectangle, so nested clips can only shrink the area. Each clip puts
// back the rectangle it saved, so they must end in reverse order. A clip that misses the area
// leaves left >= right or top >= bottom, which Plot and Fill treat as nothing to draw.
DrawableClip::DrawableClip(DeviceContext& dc, const Rect& clip) : dc_(dc), saved_(dc.drawable_) {
  Rect& d = dc.drawable_;
  d = Rect{std::max(d.left, clip.left), std::max(d.top, clip.top), std::min(d.right, clip.right),
           std::min(d.bottom, clip.bottom)};
}

DrawableClip::~DrawableClip() { dc_.drawable_ = saved_; }

HDC CreateSurfaceDC(const DcTarget& target) { return new DeviceContext(target); }

HDC CreateCompatibleDC(HDC) { return new DeviceContext(DcTarget{}); }

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  delete dc;
  return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  // The kind decides both the slot and the downcast, so each cast matches the object's own type.
  switch (object->kind()) {
    case GdiObject::Kind::Font: return Swap(dc->font, static_cast<HFONT>(object));
    case GdiObject::Kind::Brush: return Swap(dc->brush, static_cast<HBRUSH>(object));
    case GdiObject::Kind::Pen: return Swap(dc->pen, static_cast<HPEN>(object));
    case GdiObject::Kind::Palette: return nullptr;  // palettes go through SelectPalette
  }
  return nullptr;
}

// Unlike SelectObject, this accepts a null object, which empties the slot. A null result can
// therefore also mean that no palette was selected before.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) {
  if (dc == nullptr) return nullptr;
  return Swap(dc->palette, palette);
}

uint32_t RealizePalette(HDC) { return 0; }

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

// Only the three colour bytes are kept: 0x01FFFFFF is stored, and later returned, as 0xFFFFFF. A
// result of 0 can mean a null context or a previous black.
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return 0;
  const COLORREF previous = dc->bkColor;
  dc->bkColor = colour & 0xFFFFFF;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return 0;
  const COLORREF previous = dc->textColor;
  dc->textColor = colour & 0xFFFFFF;
  return previous;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

}  // namespace plat
