/*
 * Does the arithmetic of the font format: mapping two-byte codes to glyph numbers and back, sizing
 * glyph data and font files, and measuring the ink in one cell. The functions keep no state.
 * FontDataBytes relies on FontIsJohab to tell composing fonts from other double-byte types, so the
 * two must agree.
 */
#include "w95_lib/fonts/font_format.h"

int FontKsx1001GlyphIndex(uint16_t code) {
  const uint8_t lead = static_cast<uint8_t>(code >> 8);
  const uint8_t trail = static_cast<uint8_t>(code);
  if (lead < FONT_KSX1001_FIRST_LEAD || lead > FONT_KSX1001_LAST_LEAD || trail < FONT_KSX1001_FIRST_TRAIL) return 0;
  // Code 0xB1A1 gives 1 * 96 + 1 = 97. The trail needs no upper check, as 0xFF gives 95, the last
  // glyph of its lead.
  return (lead - FONT_KSX1001_FIRST_LEAD) * FONT_KSX1001_TRAILS + (trail - FONT_KSX1001_FIRST_TRAIL);
}

uint16_t FontKsx1001CodeOf(int index) {
  const int lead = FONT_KSX1001_FIRST_LEAD + index / FONT_KSX1001_TRAILS;
  const int trail = FONT_KSX1001_FIRST_TRAIL + index % FONT_KSX1001_TRAILS;
  return static_cast<uint16_t>(lead << 8 | trail);
}

bool FontIsJohab(uint8_t type, int32_t width, int32_t height) {
  return type != FONT_TYPE_KSX1001 && !(type & FONT_TYPE_GDI) && (type & FONT_TYPE_BYTE_PER_PIXEL) &&
         (type & FONT_TYPE_DOUBLE_BYTE) && !(type & FONT_TYPE_SINGLE_BYTE) && width == FONT_JOHAB_WIDTH &&
         height == FONT_JOHAB_HEIGHT;
}

size_t FontDataBytes(uint8_t type, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  const size_t cell = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (type == FONT_TYPE_KSX1001) return FONT_KSX1001_GLYPHS * cell;
  if ((type & FONT_TYPE_GDI) || !(type & FONT_TYPE_BYTE_PER_PIXEL)) return 0;
  // This type also carries the double-byte bit, so it must be matched before the test below that
  // returns 0. An 8 x 9 font needs 256 + 256 * 72 = 18688 bytes.
  if (type == FONT_TYPE_NARROW_WIDTHS) return FONT_WIDTH_TABLE_BYTES + FONT_NARROW_GLYPHS * cell;
  if (FontIsJohab(type, width, height)) return FONT_JOHAB_BYTES;
  if (type & FONT_TYPE_DOUBLE_BYTE) return 0;
  return FONT_NARROW_GLYPHS * cell;
}

size_t FontFileBytes(int32_t glyphs, int32_t width, int32_t height, int32_t bytesPerPixel, bool withWidths) {
  if (glyphs <= 0 || width <= 0 || height <= 0 || bytesPerPixel <= 0) return 0;
  const size_t cells = static_cast<size_t>(glyphs) * static_cast<size_t>(width) * static_cast<size_t>(height) *
                       static_cast<size_t>(bytesPerPixel);
  return cells + (withWidths ? static_cast<size_t>(glyphs) : 0);
}

int32_t FontCellInkWidth(const uint8_t* cell, int32_t width, int32_t height, size_t rowStride, int32_t bitsPerPixel) {
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
  const int32_t bytes = bitsPerPixel / 8;
  int32_t rightmost = -1;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = cell + static_cast<size_t>(y) * rowStride;
    // Scanning from the right and stopping at the best column so far visits only pixels that could
    // widen the result.
    for (int32_t x = width - 1; x > rightmost; --x) {
      const uint8_t* p = row + static_cast<size_t>(x) * bytes;
      bool ink = false;
      switch (bytes) {
        case 1: ink = p[0] != 0; break;
        case 2: ink = (p[0] | p[1]) != 0; break;
        case 3: ink = p[0] != 0 && p[1] != 0 && p[2] != 0; break;
        default: ink = (p[0] | p[1] | p[2] | p[3]) != 0; break;
      }
      if (ink) {
        rightmost = x;
        break;
      }
    }
  }
  // Ink in column 9 gives 10; a blank cell 15 wide gives 7, so a space still advances the pen.
  const int32_t result = rightmost < 0 ? width / 2 : rightmost + 1;
  return result > width ? width : result;
}
