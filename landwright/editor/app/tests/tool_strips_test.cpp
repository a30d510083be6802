/*
 * Checks the tool strip helpers without a window: colours turned into screen pixels, icons laid
 * side by side, and the limits on the bar's width and on the tips.
 */
#include "landwright/editor/app/tool_strips.h"

#include <gtest/gtest.h>

#include <string>

#include "landwright/editor/app/piece_tables.h"

namespace {

TEST(ToolStrips, IconColoursBecomeTheScreensPixels) {
  struct Case {
    int32_t bits;
    uint16_t green;
    uint16_t colour;
    uint32_t pixel;
  };
  // On 32 bits 0x8811 splits into red 0x88, no green, and blue 0x11 shifted up to 0x88, which
  // gives 0x880088.
  const Case cases[] = {
      {32, 0, 0xFFFF, 0xF8FCF8}, {24, 0, 0x07E0, 0x00FC00}, {32, 0, 0x8811, 0x880088},
      {16, 0x07E0, 0xF81F, 0xF81F},  // 5-6-5 keeps the colour
      {16, 0x03E0, 0xFFFF, 0x7FFF},  // 5-5-5 drops green's low bit
      {16, 0x03E0, 0x07E0, 0x03E0},  {16, 0x03E0, 0x0020, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, colour " << c.colour);
    EXPECT_EQ(ScreenColour(c.colour, c.bits, ScreenIs555(c.bits, c.green)), c.pixel);
  }
  EXPECT_FALSE(ScreenIs555(32, 0x03E0));
}

TEST(ToolStrips, StripsHoldEachIconInRowOrder) {
  PieceEntry row[PIECE_ROW_SIZE] = {{7, ""}, {9, ""}, {PIECE_END, nullptr}};
  // Static storage lets the lambda below use both arrays without capturing them.
  static uint8_t pixels[PIECE_ICON_SIZE * PIECE_ICON_SIZE];
  static uint16_t colours[256];
  pixels[PIECE_ICON_SIZE * PIECE_ICON_SIZE - 1] = 3;
  colours[3] = 0xF800;
  const PieceStrip strip = RenderPieceStrip(
      row, [](int32_t id) { return id == 9 ? PieceIcon{pixels, colours} : PieceIcon{}; }, 32, false);
  EXPECT_EQ(strip.width, 76);
  EXPECT_EQ(strip.height, 38);
  EXPECT_EQ(strip.pixels.back(), 0xF80000u);
  // This is the lower right pixel of the first square, the place where icon 9 has its one coloured
  // pixel.
  EXPECT_EQ(strip.pixels[37 * 76 + 37], 0u);  // the missing icon stays empty
  EXPECT_EQ(StripButtonCount(strip.width, strip.height), 2);
  EXPECT_EQ(StripButtonCount(64, 32), 2);
}

TEST(ToolStrips, TheBarWidthIsFixedByTheFirstStripOfThree) {
  ToolBarWidth width;
  EXPECT_EQ(width.Take(2, 64), 0);
  EXPECT_EQ(width.Take(14, 123), 123);
  EXPECT_EQ(width.Take(5, 200), 123);
}

TEST(ToolStrips, TipsAreCutTo79Bytes) {
  const std::string long_tip(100, 'x');
  EXPECT_EQ(PieceTip(long_tip.c_str()), std::string(79, 'x'));
  EXPECT_EQ(PieceTip("Peasant"), "Peasant");
  EXPECT_EQ(PieceTip(nullptr), "");
}

}  // namespace
