#include "w95_lib/fonts/font_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FontFormat, SyllableGlyphIndexes) {
  struct Case {
    uint16_t code;
    int index;
  };
  const Case cases[] = {
      {0xB0A1, 1},     // the first syllable
      {0xC8FE, 2398},  // 24 x 96 + 94, the last syllable
      {0xC8FF, 2399},  // the last cell of the block
      {0xB0A0, 0},     // no character: glyph 0 itself
      {0xA4A1, 0},     // a jamo, outside the syllable rows
      {0xAFFE, 0},     // the row before
      {0xC9A1, 0},     // the row after (user-defined)
      {0xB09F, 0},     // a trail byte below 0xA0
      {0xB041, 0},     // an extended (non KS X 1001) trail
      {0x0041, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FontKsx1001GlyphIndex(c.code), c.index) << std::hex << c.code;
  for (int i = 0; i < FONT_KSX1001_GLYPHS; ++i) ASSERT_EQ(FontKsx1001GlyphIndex(FontKsx1001CodeOf(i)), i);
  EXPECT_EQ(FontKsx1001CodeOf(1), 0xB0A1);
}

TEST(FontFormat, DataSizesOfTheFontTypes) {
  EXPECT_EQ(FontDataBytes(7, 10, 11), 256u + 256u * 110u);
  EXPECT_EQ(FontDataBytes(6, 8, 9), 256u * 72u);
  EXPECT_EQ(FontDataBytes(21, 15, 15), 2400u * 225u);
  EXPECT_EQ(FontDataBytes(5, 16, 18), 103680u);  // composing jamo set
  EXPECT_EQ(FontDataBytes(5, 8, 9), 0u);        // double-byte cells that hold no jamo set draw nothing
  EXPECT_EQ(FONT_JOHAB_MEDIAL_BASE, 46080u);
  EXPECT_EQ(FONT_JOHAB_FINAL_BASE, 71424u);
  EXPECT_EQ(FontDataBytes(8, 8, 16), 0u);  // GDI: no glyph data
  EXPECT_EQ(FontDataBytes(7, 0, 11), 0u);
  EXPECT_EQ(FontFileBytes(256, 10, 11, 1, true), 256u + 256u * 110u);
  EXPECT_EQ(FontFileBytes(3, 4, 4, 3, false), 3u * 16u * 3u);
}

TEST(FontFormat, InkWidthOfACell) {
  // 16 x 2 cells of 8 bits.
  std::vector<uint8_t> cell(32, 0);
  EXPECT_EQ(FontCellInkWidth(cell.data(), 16, 2, 16, 8), 8);  // no ink: half the cell
  cell[16 + 9] = 4;
  EXPECT_EQ(FontCellInkWidth(cell.data(), 16, 2, 16, 8), 10);  // rightmost ink in column 9
  cell[15] = 1;
  EXPECT_EQ(FontCellInkWidth(cell.data(), 16, 2, 16, 8), 16);  // never more than the cell
  EXPECT_EQ(FontCellInkWidth(cell.data(), 15, 1, 16, 8), 15 / 2);  // odd empty cell: truncated half

  // 24 bits: ink only when all three bytes are set.
  std::vector<uint8_t> rgb(4 * 3, 0);
  rgb[2 * 3 + 2] = 255;  // (0, 0, 255) in column 2
  EXPECT_EQ(FontCellInkWidth(rgb.data(), 4, 1, 12, 24), 2);
  rgb[1 * 3 + 0] = rgb[1 * 3 + 1] = rgb[1 * 3 + 2] = 1;
  EXPECT_EQ(FontCellInkWidth(rgb.data(), 4, 1, 12, 24), 2);

  // 16 and 32 bits: any non-zero value.
  std::vector<uint8_t> wide(4 * 4, 0);
  wide[3 * 4 + 3] = 0x80;
  EXPECT_EQ(FontCellInkWidth(wide.data(), 4, 1, 16, 32), 4);
  EXPECT_EQ(FontCellInkWidth(wide.data(), 8, 1, 16, 16), 8);  // the same bytes as 8 pixels of 16 bits
  EXPECT_EQ(FontCellInkWidth(wide.data(), 4, 1, 16, 12), 0);
}

}  // namespace
