/*
 * Makes, lends and frees the drawing objects. Creation normalises its input, so an object carries
 * a 24-bit colour, one of two pen styles or a palette of bounded size. DeleteObject relies on two
 * marks on the object: stock, set here, and selections, which counts the contexts holding it.
 */
#include "platform/win/gdi/gdi_objects.h"

#include <mutex>

namespace plat {

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (logFont == nullptr) return nullptr;
  std::unique_ptr<FontFace> face = FontFace::Open(logFont->lfHeight);
  if (!face) return nullptr;
  auto* font = new GdiFont;
  font->logFont = *logFont;
  font->face = std::move(face);
  return font;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto* brush = new GdiBrush;
  // The top byte is dropped, so 0x01FF0000 is kept as 0x00FF0000.
  brush->colour = colour & 0xFFFFFF;
  return brush;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  auto* pen = new GdiPen;
  pen->style = style == PS_NULL ? PS_NULL : PS_SOLID;
  pen->width = width;
  pen->colour = colour & 0xFFFFFF;
  return pen;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // palPalEntry has room for 256, and GetPaletteEntries uses palNumEntries as its loop bound.
  if (palette == nullptr || palette->palNumEntries > 256) return nullptr;
  auto* result = new GdiPalette;
  result->entries = *palette;
  return result;
}

uint32_t GetPaletteEntries(HPALETTE palette, uint32_t first, uint32_t count, PALETTEENTRY* out) {
  if (palette == nullptr) return 0;
  const uint32_t total = palette->entries.palNumEntries;
  if (out == nullptr) return total;
  uint32_t copied = 0;
  // Stops at whichever ends first: of 256 entries, first 250 with count 10 copies 6, and first
  // past the end copies 0.
  for (uint32_t i = first; i < total && copied < count; ++i, ++copied) out[copied] = palette->entries.palPalEntry[i];
  return copied;
}

bool DeleteObject(HGDIOBJ object) {
  if (object == nullptr || object->stock || object->selections > 0) return false;
  delete object;
  return true;
}

namespace {

template <class T>
T* Stock(T* object) {
  object->stock = true;
  return object;
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  // Built once, on the first call, and shared by later ones; a font that could not be opened then
  // stays null for the whole run.
  static const auto objects = [] {
    struct Objects {
      HGDIOBJ brushes[6];
      HGDIOBJ pens[3];
      HFONT font;
    } o{};
    const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                               RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i) o.brushes[i] = Stock(CreateSolidBrush(greys[i]));
    HBRUSH hollow = Stock(CreateSolidBrush(0));
    hollow->hollow = true;
    o.brushes[5] = hollow;
    o.pens[0] = Stock(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    o.pens[1] = Stock(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    o.pens[2] = Stock(CreatePen(PS_NULL, 1, 0));
    LOGFONTA lf;
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    o.font = CreateFontIndirectA(&lf);
    if (o.font != nullptr) o.font->stock = true;
    return o;
  }();
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return objects.brushes[index];
  // Pens are numbered from 6, so BLACK_PEN, 7, is pens[1]; the array order must follow the
  // constants.
  if (index >= WHITE_PEN && index <= NULL_PEN) return objects.pens[index - WHITE_PEN];
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return objects.font;
  return nullptr;
}

}  // namespace plat
