#include "w95_lib/fonts/bitmap_font.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "w95_lib/fonts/johab_compose.h"

namespace {

bool IsGdi(const SelectedFont& font) { return (font.type & FONT_TYPE_GDI) != 0; }
bool GdiSelected() { return IsGdi(gTextState.narrowFont) || IsGdi(gTextState.wideFont); }
bool HasPixels(const SelectedFont& font) {
  return font.glyphs != nullptr && (font.type & FONT_TYPE_BYTE_PER_PIXEL) != 0;
}

// Draws one glyph's cell at the pen. `inclusive` makes the right and bottom
// clip edges part of the drawable area (narrow glyphs) or not (wide glyphs).
// Nothing is drawn outside the surface.
void DrawCell(const uint8_t* glyph, int32_t columns, int32_t rows, int32_t rowBytes, bool inclusive) {
  const TextState& s = gTextState;
  if (s.fontBase == nullptr) return;
  const int32_t bottom = inclusive ? s.clipBottom : s.clipBottom - 1;
  const int32_t right = inclusive ? s.clipRight : s.clipRight - 1;
  const int32_t penX = s.textX, penY = s.textY;
  const int32_t first = std::max({penX, s.clipLeft, 0}) - penX;           // first glyph column drawn
  const int32_t end = std::min({penX + columns, right + 1, s.screenWidth}) - penX;  // exclusive
  if (first >= end) return;
  // Locals, so that the pixel stores cannot make the compiler read the state again.
  const uint16_t* colours = s.textColours.data();
  const int32_t shade = s.textColour - 1;
  const bool opaque = s.backColour != 0;
  const uint16_t back = colours[s.backColour & 0xFF];
  const int32_t top = std::max({s.clipTop, 0});
  const int32_t stop = std::min(bottom + 1, s.screenHeight);  // first row not drawn
  uint16_t* const base = s.fontBase;
  const ptrdiff_t pitch = s.fontPitch;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = penY + r;
    if (y >= stop) break;
    if (y < top) continue;
    const uint8_t* src = glyph + static_cast<ptrdiff_t>(r) * rowBytes;
    uint16_t* dst = base + static_cast<ptrdiff_t>(y) * pitch;
    for (int32_t x = first; x < end; ++x) {
      const uint8_t v = src[x];
      if (v != 0) {
        dst[penX + x] = colours[(shade + v) & 0xFF];
      } else if (opaque) {
        dst[penX + x] = back;
      }
    }
  }
}

void DrawNarrowOnce(uint8_t code) {
  TextState& s = gTextState;
  const SelectedFont& f = s.narrowFont;
  if (!HasPixels(f)) return;
  const int32_t advance = f.type == FONT_TYPE_NARROW_FIXED ? f.width : f.glyphs[code];
  const int32_t columns = std::min(advance, f.width);
  DrawCell(f.glyphs + f.firstGlyph + static_cast<ptrdiff_t>(code) * f.glyphSize, columns, f.height, f.rowBytes, true);
  s.textX += s.spacing + advance;
}

void DrawWideOnce(uint8_t lead, uint8_t trail) {
  TextState& s = gTextState;
  const SelectedFont& f = s.wideFont;
  if (!HasPixels(f)) return;
  const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  const uint8_t* glyph = nullptr;
  if (f.type == FONT_TYPE_KSX1001) {
    glyph = f.glyphs + static_cast<ptrdiff_t>(FontKsx1001GlyphIndex(code)) * f.glyphSize;
  } else if (FontIsJohab(f.type, f.width, f.height)) {
    // Only a composing font holds the jamo glyphs; any other font selected as
    // the wide font (a narrow font with a width table carries the double-byte
    // bit too) draws nothing rather than reading past its glyphs.
    JohabCompose(code, f.glyphs, s.composition);
    glyph = s.composition.data();
  }
  if (glyph != nullptr) DrawCell(glyph, f.width, f.height, f.rowBytes, false);
  s.textX += s.spacing + f.width;
}

// Runs `draw` (which moves the pen) as the shadow pass and the glyph pass
// when shadows are on; the pen moves once.
template <class Draw>
void WithShadow(Draw draw) {
  TextState& s = gTextState;
  if (s.shadowOn & 1) {
    const int32_t colour = s.textColour, back = s.backColour, x = s.textX, y = s.textY;
    s.textColour = s.shadowColour;
    s.textX = x + s.shadowDx;
    s.textY = y + s.shadowDy;
    draw();
    s.textX = x;
    s.textY = y;
    s.textColour = colour;
    s.backColour = 0;
    draw();
    s.backColour = back;
  } else {
    draw();
  }
}

bool Select(int32_t slot, SelectedFont& selected, uint8_t neededBit) {
  if (slot == selected.slot && slot >= 0) return true;
  if (slot < 0 || slot >= FONT_SLOTS) return false;
  const FontSlot& f = gFontSlots[slot];
  if (!(f.type & neededBit) && !(f.type & FONT_TYPE_GDI) && f.type != FONT_TYPE_KSX1001) return false;
  static_cast<FontSlot&>(selected) = f;
  selected.slot = slot;
  return true;
}

// Hands text to the GDI path. The text need not be terminated.
void GdiPrint(std::string_view text) {
  if (gFontGdiPath.print != nullptr) gFontGdiPath.print(text);
}

// Draws bitmap characters from `p` until the terminator or, when `stopAtCrLf`,
// a CR LF pair; returns where it stopped (the NUL or the CR).
const char* DrawBitmapRun(const char* p, bool stopAtCrLf) {
  for (;;) {
    const uint8_t b = static_cast<uint8_t>(*p);
    if (b == 0) return p;
    if (stopAtCrLf && b == '\r' && p[1] == '\n') return p;
    if (b < 0x80) {
      FontDrawNarrowGlyph(b);
      ++p;
    } else {
      const uint8_t trail = static_cast<uint8_t>(p[1]);
      if (trail == 0) return p + 1;  // a lone lead byte ends the string
      FontDrawWideGlyph(b, trail);
      p += 2;
    }
  }
}

}  // namespace

bool FontRegister(int32_t slot, uint8_t type, int32_t width, int32_t height, const uint8_t* glyphs) {
  if (slot < 0 || slot >= FONT_SLOTS) return false;
  FontSlot f;
  f.type = type;
  f.width = width;
  f.height = height;
  f.glyphs = glyphs;
  if (type == FONT_TYPE_KSX1001 || (!(type & FONT_TYPE_GDI) && (type & FONT_TYPE_BYTE_PER_PIXEL))) {
    f.rowBytes = width;
    f.glyphSize = width * height;
    f.firstGlyph = type == FONT_TYPE_NARROW_WIDTHS ? FONT_WIDTH_TABLE_BYTES : 0;
  }
  gFontSlots[slot] = f;
  return true;
}

bool FontSelectNarrow(int32_t slot) { return Select(slot, gTextState.narrowFont, FONT_TYPE_SINGLE_BYTE); }
bool FontSelectWide(int32_t slot) { return Select(slot, gTextState.wideFont, FONT_TYPE_DOUBLE_BYTE); }

void FontDrawNarrowGlyph(uint8_t code) {
  WithShadow([code] { DrawNarrowOnce(code); });
}

void FontDrawWideGlyph(uint8_t lead, uint8_t trail) {
  WithShadow([lead, trail] { DrawWideOnce(lead, trail); });
}

void FontDrawString(const char* text) {
  if (GdiSelected()) {
    GdiPrint(text);
    return;
  }
  DrawBitmapRun(text, false);
}

const char* FontDrawLine(const char* text) {
  if (GdiSelected()) {
    const char* end = text;
    while (*end != 0 && !(end[0] == '\r' && end[1] == '\n')) ++end;
    GdiPrint(std::string_view(text, static_cast<size_t>(end - text)));
    return *end == 0 ? end : end + 2;
  }
  const char* end = DrawBitmapRun(text, true);
  return *end == 0 ? end : end + 2;
}

void FontDrawStringCentred(const char* text) {
  FontMeasureString(text);
  gTextState.textX -= gTextState.measuredWidth / 2;
  gTextState.textY -= gTextState.measuredHeight / 2;
  FontDrawString(text);
}

void FontDrawNarrowString(const char* text) {
  for (const char* p = text; *p != 0; ++p) FontDrawNarrowGlyph(static_cast<uint8_t>(*p));
}

void FontMeasureString(const char* text) {
  TextState& s = gTextState;
  if (GdiSelected()) {
    if (gFontGdiPath.measure != nullptr) gFontGdiPath.measure(text);
    return;
  }
  const SelectedFont& narrow = s.narrowFont;
  const SelectedFont& wide = s.wideFont;
  int32_t width = 0, height = 0;
  for (const char* p = text; *p != 0;) {
    const uint8_t b = static_cast<uint8_t>(*p);
    if (b < 0x80) {
      const bool table = (narrow.type & FONT_TYPE_DOUBLE_BYTE) && narrow.glyphs != nullptr;
      width += table ? narrow.glyphs[b] : narrow.width;
      height = std::max(height, narrow.height);
      ++p;
    } else {
      if (p[1] == 0) break;
      width += wide.width;
      height = std::max(height, wide.height);
      p += 2;
    }
  }
  s.measuredWidth = width;
  s.measuredHeight = height;
}

int32_t TextSetCustomColour(uint8_t red, uint8_t green, uint8_t blue) {
  gTextState.textPalette[254] = TextPaletteEntry{red, green, blue, 0};
  return 254;
}
