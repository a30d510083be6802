// The bitmap font format that the game's font members and the sprite tool's
// font files share. A font file holds glyph cells of one size with no header:
// optionally one advance-width byte per glyph, then the glyphs, each `height`
// rows of `width` pixels, top row first. The game's fonts are one byte a pixel
// (0 background, 1 upwards shades of the text colour); the sprite tool may
// also write 16-, 24- and 32-bit cells.
//
// The game's fonts:
//  - narrow fonts: 256 width bytes, then 256 glyphs indexed by the character;
//  - KS X 1001 syllable fonts: 2400 glyphs, the lead bytes 0xB0-0xC8 times the
//    96 trail bytes 0xA0-0xFF; glyph 0 (0xB0A0, no character) is what every
//    code outside the block draws;
//  - composing fonts: 16 x 18 jamo glyphs of 288 bytes that a Johab code is
//    assembled from: initial glyphs in 8 sets of 20, medial glyphs in 4 sets of
//    22, final glyphs in 4 sets of 28.
#pragma once

#include <cstddef>
#include <cstdint>

// Font slot types: bit flags, and the KS X 1001 syllable font.
inline constexpr uint8_t FONT_TYPE_DOUBLE_BYTE = 0x01;
inline constexpr uint8_t FONT_TYPE_SINGLE_BYTE = 0x02;
inline constexpr uint8_t FONT_TYPE_BYTE_PER_PIXEL = 0x04;
inline constexpr uint8_t FONT_TYPE_GDI = 0x08;
inline constexpr uint8_t FONT_TYPE_KSX1001 = 21;
// The narrow font with a width table, and the one without.
inline constexpr uint8_t FONT_TYPE_NARROW_WIDTHS = 7;
inline constexpr uint8_t FONT_TYPE_NARROW_FIXED = 6;

inline constexpr int FONT_WIDTH_TABLE_BYTES = 256;
inline constexpr int FONT_NARROW_GLYPHS = 256;

inline constexpr uint8_t FONT_KSX1001_FIRST_LEAD = 0xB0;
inline constexpr uint8_t FONT_KSX1001_LAST_LEAD = 0xC8;
inline constexpr uint8_t FONT_KSX1001_FIRST_TRAIL = 0xA0;
inline constexpr int FONT_KSX1001_TRAILS = 96;
inline constexpr int FONT_KSX1001_GLYPHS = (FONT_KSX1001_LAST_LEAD - FONT_KSX1001_FIRST_LEAD + 1) * FONT_KSX1001_TRAILS;

inline constexpr int FONT_JOHAB_WIDTH = 16;
inline constexpr int FONT_JOHAB_HEIGHT = 18;
inline constexpr size_t FONT_JOHAB_GLYPH_BYTES = 288;
inline constexpr int FONT_JOHAB_INITIAL_SETS = 8, FONT_JOHAB_INITIAL_GLYPHS = 20;
inline constexpr int FONT_JOHAB_MEDIAL_SETS = 4, FONT_JOHAB_MEDIAL_GLYPHS = 22;
inline constexpr int FONT_JOHAB_FINAL_SETS = 4, FONT_JOHAB_FINAL_GLYPHS = 28;
inline constexpr size_t FONT_JOHAB_INITIAL_SET_BYTES = FONT_JOHAB_INITIAL_GLYPHS * FONT_JOHAB_GLYPH_BYTES;  // 5760
inline constexpr size_t FONT_JOHAB_MEDIAL_SET_BYTES = FONT_JOHAB_MEDIAL_GLYPHS * FONT_JOHAB_GLYPH_BYTES;    // 6336
inline constexpr size_t FONT_JOHAB_FINAL_SET_BYTES = FONT_JOHAB_FINAL_GLYPHS * FONT_JOHAB_GLYPH_BYTES;      // 8064
inline constexpr size_t FONT_JOHAB_INITIAL_BASE = 0;
inline constexpr size_t FONT_JOHAB_MEDIAL_BASE = FONT_JOHAB_INITIAL_SETS * FONT_JOHAB_INITIAL_SET_BYTES;  // 46080
inline constexpr size_t FONT_JOHAB_FINAL_BASE =
    FONT_JOHAB_MEDIAL_BASE + FONT_JOHAB_MEDIAL_SETS * FONT_JOHAB_MEDIAL_SET_BYTES;  // 71424
inline constexpr size_t FONT_JOHAB_BYTES = FONT_JOHAB_FINAL_BASE + FONT_JOHAB_FINAL_SETS * FONT_JOHAB_FINAL_SET_BYTES;

// The glyph of a two-byte code in a KS X 1001 syllable font:
// (lead - 0xB0) x 96 + (trail - 0xA0) for leads 0xB0-0xC8 and trails of 0xA0
// and above, glyph 0 for every other code.
int FontKsx1001GlyphIndex(uint16_t code);
// The code whose glyph is `index` (0 .. 2399).
uint16_t FontKsx1001CodeOf(int index);

// True for a composing font: one byte a pixel, double-byte glyphs only (no
// single-byte glyphs, not a syllable font, not GDI) in 16 x 18 cells. Only
// such a font holds the jamo set that a Johab code is assembled from.
bool FontIsJohab(uint8_t type, int32_t width, int32_t height);

// Bytes of glyph data that drawing with a font of this type and cell size
// reads: 256 + 256 cells for a narrow font with widths, 256 cells for a fixed
// narrow font, 2400 cells for a syllable font, the whole jamo set for a
// composing font; 0 for GDI fonts, unknown types and double-byte fonts that
// are none of these (they draw nothing).
size_t FontDataBytes(uint8_t type, int32_t width, int32_t height);

// Bytes of a font file of `glyphs` cells of `bytesPerPixel` bytes a pixel,
// with or without the width bytes in front.
size_t FontFileBytes(int32_t glyphs, int32_t width, int32_t height, int32_t bytesPerPixel, bool withWidths);

// The advance width the sprite tool stores for one glyph cell: 1 + the
// rightmost column (0-based) that holds ink, half the cell width (truncated)
// for a cell without ink, never more than the cell width. A pixel is ink when
// its value is not 0: the index for 8 bits, the u16 for 16, all three bytes
// non-zero for 24, the u32 for 32. `rowStride` is the bytes from one row of
// the cell to the next. 0 for another bit count.
int32_t FontCellInkWidth(const uint8_t* cell, int32_t width, int32_t height, size_t rowStride, int32_t bitsPerPixel);
