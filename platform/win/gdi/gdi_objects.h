// Drawing objects: fonts, solid brushes, pens and palettes, made by the
// Create functions and freed with DeleteObject; stock objects are never
// freed. An object selected into a device context cannot be deleted until it
// is selected out again (DeleteObject then fails and leaves it).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/win/gdi/gdi_font_face.h"
#include "platform/win/gdi/gdi_types.h"

namespace plat {

class GdiObject {
 public:
  enum class Kind { Font, Brush, Pen, Palette };
  explicit GdiObject(Kind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Kind kind() const { return kind_; }
  bool stock = false;
  std::atomic<int> selections{0};  // device contexts that have it selected

 private:
  Kind kind_;
};

class GdiFont final : public GdiObject {
 public:
  GdiFont() : GdiObject(Kind::Font) {}
  LOGFONTA logFont;
  std::unique_ptr<FontFace> face;
};

class GdiBrush final : public GdiObject {
 public:
  GdiBrush() : GdiObject(Kind::Brush) {}
  bool hollow = false;
  COLORREF colour = 0;
};

class GdiPen final : public GdiObject {
 public:
  GdiPen() : GdiObject(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

class GdiPalette final : public GdiObject {
 public:
  GdiPalette() : GdiObject(Kind::Palette) {}
  LOGPALETTE entries;
};

using HGDIOBJ = GdiObject*;
using HFONT = GdiFont*;
using HBRUSH = GdiBrush*;
using HPEN = GdiPen*;
using HPALETTE = GdiPalette*;

// Null when the font file cannot be used.
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HBRUSH CreateSolidBrush(COLORREF colour);
// PS_SOLID or PS_NULL; lines are one pixel wide whatever the width.
HPEN CreatePen(int style, int width, COLORREF colour);
// Null for more than 256 entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// The entries from `first` on, at most `count`, into `out`; with a null
// `out` the palette's number of entries.
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t first, uint32_t count, PALETTEENTRY* out);
// False for a null, stock or selected object.
bool DeleteObject(HGDIOBJ object);
// Null for an unknown index.
HGDIOBJ GetStockObject(int index);

}  // namespace plat
