/*
 * Checks text drawn through GDI fonts on the fixture's in-memory display: font choice, measuring,
 * pen movement, colours and shadows. A test sets the pen, colours and text in the shared text
 * states, calls a drawing function, then counts pixels of a palette colour on the back surface.
 * The widths and heights expected rest on the size 12 font unless a test selects another, so "ABC"
 * takes a cell 24 wide and 15 high.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cp949/cp949.h"
#include "platform/win/gdi/dc_text.h"
#include "w95_lib/fonts/tests/text_golden.h"
#include "w95_lib/gdi/tests/gdi_fixture.h"
#include "testsupport/checkout_paths.h"

namespace {

class GdiTextTest : public gditest::GdiFixture {};

TEST_F(GdiTextTest, SizeNumbersChooseTheFonts) {
  struct Case {
    int32_t size;
    int font;
  };
  // Sizes without a font of their own, here 0, 13 and -12, fall back to font 1, the 12-pixel one.
  const Case cases[] = {{10, 0}, {11, 1}, {12, 1}, {14, 2}, {16, 3}, {18, 4}, {0, 1}, {13, 1}, {-12, 1}};
  for (const Case& c : cases) {
    GdiSelectFontSize(c.size);
    EXPECT_EQ(gGdiTextState.gdiFont, gGdiFonts[c.font]) << c.size;
    // The size is kept as asked for, even when the fallback font was chosen.
    EXPECT_EQ(gGdiTextState.gdiFontSize, c.size);
    // A negative lfHeight asks GDI for a character height, not a cell height that includes
    // internal leading.
    const int32_t heights[] = {-11, -12, -14, -16, -18};
    EXPECT_EQ(gGdiFonts[c.font]->logFont.lfHeight, heights[c.font]);
  }
}

TEST_F(GdiTextTest, MetricsOfTheSize12Font) {
  ASSERT_EQ(GdiTextInitMetrics(), plat::DD_OK);
  EXPECT_EQ(gGdiTextState.metricsReady, 1);
  EXPECT_EQ(gGdiTextState.avgCharWidth, 6);
  EXPECT_EQ(gGdiTextState.lineHeight, 15);
}

TEST_F(GdiTextTest, PrintDrawsInPaletteColoursAndMovesThePen) {
  gGdiTextState.gdiX = 10;
  gGdiTextState.gdiY = 20;
  gGdiTextState.gdiTextColour = 40;
  // Background index 0 draws transparently: the pixels between the strokes keep what was there, so
  // text and untouched pixels add up to the full cell.
  gGdiTextState.gdiBackColour = 0;
  ASSERT_EQ(GdiPrintString("ABC"), plat::DD_OK);
  EXPECT_EQ(gGdiTextState.gdiX, 10 + 24);
  EXPECT_EQ(gGdiTextState.gdiY, 20);
  EXPECT_GT(CountIn(10, 20, 24, 15, Colour(40)), 0);
  EXPECT_EQ(CountIn(10, 20, 24, 15, Colour(40)) + CountIn(10, 20, 24, 15, kUntouched), 24 * 15);

  // Opaque: the whole cell takes the background index.
  gGdiTextState.gdiBackColour = 3;
  // The pen is not set again: this print starts at x = 34, where the first one ended.
  ASSERT_EQ(GdiPrintString("ABC"), plat::DD_OK);
  EXPECT_EQ(CountIn(34, 20, 24, 15, Colour(40)) + CountIn(34, 20, 24, 15, Colour(3)), 24 * 15);
}

TEST_F(GdiTextTest, PenWrapsAtTheRightEdgeAndReturnsToTheTop) {
  struct Case {
    int32_t x, y;
    int32_t endX, endY;
  };
  const Case cases[] = {
      {100, 50, 124, 50},   // inside: the pen moves by the width
      {780, 50, 0, 65},     // ends beyond the right edge: next line
      {776, 50, 0, 65},     // ends exactly at the edge (776 + 24 = 800)
      {775, 50, 799, 50},   // ends one short of it
      {790, 590, 0, 0},     // past the bottom: back to the top
  };
  // A wrap moves the pen down by the line height, 50 + 15 = 65. From 590 that gives 605, beyond
  // the 600 rows, so y becomes 0.
  for (const Case& c : cases) {
    gGdiTextState.gdiX = c.x;
    gGdiTextState.gdiY = c.y;
    ASSERT_EQ(GdiPrintString("ABC"), plat::DD_OK);
    EXPECT_EQ(gGdiTextState.gdiX, c.endX) << c.x << "," << c.y;
    EXPECT_EQ(gGdiTextState.gdiY, c.endY) << c.x << "," << c.y;
  }
}

TEST_F(GdiTextTest, MixedLineGolden) {
  GdiSelectFontSize(16);
  gGdiTextState.gdiX = 2;
  gGdiTextState.gdiY = 2;
  gGdiTextState.gdiTextColour = 255;
  gGdiTextState.gdiBackColour = 0;
  // The text has to be CP949 bytes, where a Hangul syllable takes two bytes and the Latin letters
  // one, so both kinds share a line.
  const std::string text = plat::cp949::FromUtf8("저장된 게임 [Save 7]");
  ASSERT_EQ(GdiPrintString(text.c_str()), plat::DD_OK);
  const textgolden::Legend legend{{kUntouched, '.'}, {Colour(255), '#'}};
  EXPECT_TRUE(textgolden::MatchesGolden(testsupport::SourcePath(FEN_W95_GDI_GOLDEN_DIR) / "print_size16.txt",
                                        Region(0, 0, 150, 22), 150, 22, legend));
}

TEST_F(GdiTextTest, BitmapFontCallsHandOverToTheGdiPath) {
  ASSERT_TRUE(FontRegister(4, 8, 8, 16, nullptr));
  ASSERT_TRUE(FontSelectNarrow(4));
  gTextState.textX = 5;
  gTextState.textY = 6;
  gTextState.textColour = 50;
  gTextState.backColour = 0;
  const char text[] = "A\r\nBC";
  const char* next = FontDrawLine(text);
  // The call draws up to the line break and returns the position after it: "A", CR and LF are
  // three bytes. The second call ends on the terminator at offset 5.
  EXPECT_EQ(next, text + 3);
  const int32_t widthA = 9;  // "A" in the 12-pixel font
  EXPECT_EQ(gTextState.textX, 5 + widthA);
  EXPECT_GT(CountIn(5, 6, widthA, 15, Colour(50)), 0);
  const char* end = FontDrawLine(next);
  EXPECT_EQ(*end, '\0');
  EXPECT_EQ(end, text + 5);

  FontMeasureString("ABC");
  EXPECT_EQ(gTextState.measuredWidth, 24);
  EXPECT_EQ(gTextState.measuredHeight, 15);
}

TEST_F(GdiTextTest, MeasureWithoutASurfaceGivesOne) {
  GdiMeasureString("ABC");
  EXPECT_EQ(gTextState.measuredWidth, 24);
  // With the display shut down there is no surface to measure on; the size then comes out as 1 x
  // 1, not 0, and printing reports an error.
  DisplayShutdown(displaylayertest::kWindow);
  GdiMeasureString("ABC");
  EXPECT_EQ(gTextState.measuredWidth, 1);
  EXPECT_EQ(gTextState.measuredHeight, 1);
  EXPECT_NE(GdiPrintString("ABC"), plat::DD_OK);
}

TEST_F(GdiTextTest, CentredTextStartsHalfItsWidthLeft) {
  // The x given is the centre: 100 - 24 / 2 = 88.
  ASSERT_EQ(GdiDrawTextCentred(100, 10, gGdiFonts[1], 60, 0, "ABC"), plat::DD_OK);
  // 24 wide: from 88 to 111.
  EXPECT_GT(CountIn(88, 10, 24, 15, Colour(60)), 0);
  EXPECT_EQ(CountIn(0, 10, 88, 15, Colour(60)), 0);
  EXPECT_EQ(CountIn(112, 10, 100, 15, Colour(60)), 0);
}

TEST_F(GdiTextTest, ShadowedTextDrawsIndex233OffsetFirstAndMovesTheBitmapPen) {
  gGdiTextState.gdiString = "l";
  gTextState.textX = 30;
  gTextState.textY = 40;
  gTextState.textColour = 70;
  ASSERT_EQ(GdiDrawShadowedText(), plat::DD_OK);
  int shadowOnly = 0, textPixels = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 30; x < 40; ++x) {
      if (BackAt(x, y) == Colour(70)) {
        ++textPixels;
        // The shadow lies one pixel right and down of every text pixel,
        // unless the text covers it.
        const uint16_t below = BackAt(x + 1, y + 1);
        // Had the shadow been drawn after the text, it would cover text pixels; drawn first, it
        // shows only where no stroke lies.
        EXPECT_TRUE(below == Colour(233) || below == Colour(70));
      }
      shadowOnly += BackAt(x, y) == Colour(233);
    }
  EXPECT_GT(textPixels, 0);
  EXPECT_GT(shadowOnly, 0);
  plat::SIZE size;
  // Measures the letter separately in a memory context with the same font. The pen must move by
  // this width alone, without the shadow's extra pixel.
  plat::HDC measure = plat::CreateCompatibleDC(nullptr);
  plat::SelectObject(measure, gGdiFonts[1]);
  plat::GetTextExtentPoint32A(measure, "l", 1, &size);
  plat::DeleteDC(measure);
  EXPECT_EQ(gTextState.textX, 30 + size.cx);
}

TEST_F(GdiTextTest, PrintCharGoesToThePrimaryAndAdvancesByItsWidth) {
  gGdiTextState.gdiChar = 'W';
  gGdiTextState.gdiX = 0;
  gGdiTextState.gdiY = 0;
  gGdiTextState.gdiTextColour = 90;
  // Stores the width of `gdiChar` in `charWidth`, the distance by which the print below must move
  // the pen.
  ASSERT_EQ(GdiCharWidth(), plat::DD_OK);
  const int32_t width = gGdiTextState.charWidth;
  EXPECT_GT(width, 0);
  ASSERT_EQ(GdiPrintChar(), plat::DD_OK);
  EXPECT_EQ(gGdiTextState.gdiX, width);
  // Text on the primary does not appear in the back surface that CountIn reads, so the screen is
  // fetched and indexed with 800 pixels to a row.
  const std::vector<uint16_t> screen = Screen();
  int drawn = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < width; ++x) drawn += screen[y * 800 + x] == Colour(90);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(CountIn(0, 0, width, 15, Colour(90)), 0);  // not on the back surface
}

}  // namespace
