#include "w95_lib/fonts/bitmap_font.h"

#include <emmintrin.h>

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

// The first and the last eight bytes of a glyph row of n (8 to 16) bytes,
// which overlap inside it: the whole row, read without passing its end.
inline __m128i HeadAndTail(const uint8_t* row, int32_t n) {
  uint64_t head, tail;
  std::memcpy(&head, row, 8);
  std::memcpy(&tail, row + n - 8, 8);
  return _mm_set_epi64x(static_cast<int64_t>(tail), static_cast<int64_t>(head));
}

// The columns 0 .. n - 1 (n from 1 to 32) of a glyph row that hold a pixel
// (a non-zero byte), as bits. Rows of 4 to 16 columns are tested at once,
// from a head and a tail that overlap inside the row.
inline uint32_t PixelColumns(const uint8_t* row, int32_t n) {
  auto nonZero = [](__m128i bytes) {
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
  };
  if (n >= 8 && n <= 16) {
    const uint32_t set = nonZero(HeadAndTail(row, n));
    return (set & 0xFF) | ((set >> 8) & 0xFF) << (n - 8);
  }
  if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, row, 4);
    std::memcpy(&tail, row + n - 4, 4);
    const uint32_t set = nonZero(_mm_set_epi32(0, 0, static_cast<int32_t>(tail), static_cast<int32_t>(head)));
    return (set & 0xF) | ((set >> 4) & 0xF) << (n - 4);
  }
  uint32_t set = 0;
  for (int32_t i = 0; i < n; ++i) set |= uint32_t{row[i] != 0} << i;
  return set;
}

// Draws the n columns (8 to 16) of a glyph row whose pixels all hold one
// shade, as most rows of most fonts do, without a branch for each pixel: a
// head and a tail of eight columns that overlap inside the row are blended
// with the ink by the row's mask. False, with nothing drawn, for a row of
// several shades.
inline bool DrawOneShadeRow(uint16_t* dst, const uint8_t* src, int32_t n, const uint16_t* colours, int32_t shade) {
  const __m128i bytes = HeadAndTail(src, n);
  const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
  if (clear == 0xFFFF) return true;  // no pixel
  const int at = __builtin_ctz(~clear & 0xFFFF);  // the first pixel, in the head or the tail
  const uint8_t value = at < 8 ? src[at] : src[n - 16 + at];
  const __m128i same = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)));
  if ((_mm_movemask_epi8(same) | clear) != 0xFFFF) return false;
  const __m128i ink = _mm_set1_epi16(static_cast<short>(colours[(shade + value) & 0xFF]));
  auto blend = [&ink](__m128i mask, __m128i old) { return _mm_or_si128(_mm_and_si128(mask, ink), _mm_andnot_si128(mask, old)); };
  const __m128i oldHead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i oldTail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + n - 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 8), blend(_mm_unpackhi_epi8(same, same), oldTail));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), blend(_mm_unpacklo_epi8(same, same), oldHead));
  return true;
}

// Draws one glyph's cell at the pen. `inclusive` makes the right and bottom
// clip edges part of the drawable area (narrow glyphs) or not (wide glyphs).
// Nothing is drawn outside the surface.
void DrawCell(const uint8_t* glyph, int32_t columns, int32_t rows, int32_t rowBytes, bool inclusive) {
  const TextState& s = gTextState;
  if (s.fontBase == nullptr) return;
  // Positions are worked out in 64 bits: a pen near the end of the 32-bit
  // range plus a glyph's width must not wrap round onto the surface.
  const int64_t bottom = inclusive ? int64_t{s.clipBottom} : int64_t{s.clipBottom} - 1;
  const int64_t right = inclusive ? int64_t{s.clipRight} : int64_t{s.clipRight} - 1;
  const int64_t penX = s.textX, penY = s.textY;
  const int64_t first = std::max<int64_t>({penX, s.clipLeft, 0}) - penX;                    // first glyph column drawn
  const int64_t end = std::min<int64_t>({penX + columns, right + 1, s.screenWidth}) - penX;  // exclusive
  if (first >= end) return;
  // Locals, so that the pixel stores cannot make the compiler read the state again.
  const uint16_t* colours = s.textColours.data();
  const int32_t shade = s.textColour - 1;
  const bool opaque = s.backColour != 0;
  const uint16_t back = colours[s.backColour & 0xFF];
  const int64_t top = std::max({s.clipTop, 0});
  const int64_t stop = std::min<int64_t>(bottom + 1, s.screenHeight);  // first row not drawn
  uint16_t* const base = s.fontBase;
  const ptrdiff_t pitch = s.fontPitch;
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t y = penY + r;
    if (y >= stop) break;
    if (y < top) continue;
    const uint8_t* src = glyph + static_cast<ptrdiff_t>(r) * rowBytes + first;
    uint16_t* dst = base + static_cast<ptrdiff_t>(y) * pitch + penX + first;
    const auto n = static_cast<int32_t>(end - first);
    if (opaque) std::fill(dst, dst + n, back);
    if (n >= 8 && n <= 16 && DrawOneShadeRow(dst, src, n, colours, shade)) continue;
    if (n > 32) {  // wider than any font the game has
      for (int32_t i = 0; i < n; ++i) {
        if (src[i] != 0) dst[i] = colours[(shade + src[i]) & 0xFF];
      }
      continue;
    }
    // Only the glyph's pixels are visited: where they lie follows no pattern
    // a branch could foretell.
    for (uint32_t set = PixelColumns(src, n); set != 0; set &= set - 1) {
      const int i = __builtin_ctz(set);
      dst[i] = colours[(shade + src[i]) & 0xFF];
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
