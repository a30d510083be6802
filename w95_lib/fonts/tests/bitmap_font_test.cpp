#include "w95_lib/fonts/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "w95_lib/fonts/tests/font_fixture.h"

namespace {

using fonttest::ColourOf;
using fonttest::kBackground;

class BitmapFontTest : public fonttest::FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    narrow_ = fonttest::MakeNarrowFont(8, 9);
    syllables_ = fonttest::MakeSyllableFont();
    johab_ = fonttest::MakeJohabFont();
    ASSERT_TRUE(FontRegister(0, 7, 8, 9, narrow_.data()));
    ASSERT_TRUE(FontRegister(3, 21, 15, 15, syllables_.data()));
    ASSERT_TRUE(FontRegister(5, 5, 16, 18, johab_.data()));
    ASSERT_TRUE(FontRegister(4, 8, 8, 16, nullptr));
    ASSERT_TRUE(FontSelectNarrow(0));
    ASSERT_TRUE(FontSelectWide(3));
  }

  // The glyph drawn at (x0, y0) read back as pixel values (0 where the
  // background shows) with text colour 1.
  std::vector<uint8_t> ReadCell(int x0, int y0, int w, int h) const {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t p = At(x0 + x, y0 + y);
        out.push_back(p == kBackground ? 0 : static_cast<uint8_t>(p / 257));
      }
    return out;
  }

  std::vector<uint8_t> narrow_, syllables_, johab_;
};

TEST_F(BitmapFontTest, SyllableCodesDrawTheirGlyph) {
  struct Case {
    uint8_t lead, trail;
    int glyph;
  };
  const Case cases[] = {{0xB0, 0xA1, 1}, {0xC8, 0xFE, 2398}, {0xA4, 0xA1, 0}, {0xC9, 0xA1, 0}};
  gTextState.textColour = 1;
  for (const Case& c : cases) {
    SetUp();
    gTextState.textColour = 1;
    FontDrawWideGlyph(c.lead, c.trail);
    const std::vector<uint8_t> want(syllables_.begin() + c.glyph * 225, syllables_.begin() + (c.glyph + 1) * 225);
    EXPECT_EQ(ReadCell(0, 0, 15, 15), want) << std::hex << int(c.lead) << int(c.trail);
    EXPECT_EQ(gTextState.textX, 15);
  }
}

TEST_F(BitmapFontTest, ShadesStepThroughTheTextColoursAndWrapAt256) {
  gTextState.textColour = 255;
  FontDrawNarrowGlyph('A');
  const uint8_t* g = &narrow_[256 + 'A' * 72];
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < narrow_['A'] && x < 8; ++x) {
      const uint8_t v = g[y * 8 + x];
      EXPECT_EQ(At(x, y), v == 0 ? kBackground : ColourOf((255 + v - 1) & 0xFF)) << x << "," << y;
    }
}

TEST_F(BitmapFontTest, OpaqueBackgroundFillsTheGlyphCellOnly) {
  gTextState.backColour = 9;
  FontDrawNarrowGlyph('A');
  const int advance = narrow_['A'];
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < advance; ++x) EXPECT_NE(At(x, y), kBackground);
    EXPECT_EQ(At(advance, y), kBackground);
  }
  EXPECT_EQ(At(advance - 1, 8), ColourOf(9));  // the last row holds no ink
}

TEST_F(BitmapFontTest, ShadowPassDrawsOffsetFirstAndMovesThePenOnce) {
  gTextState.shadowOn = 1;
  gTextState.shadowColour = 7;
  gTextState.textColour = 20;
  gTextState.backColour = 9;  // a coloured background
  gTextState.shadowDx = 2;
  gTextState.shadowDy = 1;
  gTextState.textX = 4;
  gTextState.textY = 3;
  FontDrawWideGlyph(0xB0, 0xA1);
  EXPECT_EQ(gTextState.textX, 4 + 15);
  EXPECT_EQ(gTextState.textY, 3);
  EXPECT_EQ(gTextState.textColour, 20);
  EXPECT_EQ(gTextState.backColour, 9);
  // The shadow pass filled its cell at (6, 4) with the background; the glyph
  // pass drew transparently over it, so the shadow's ink shows beside the
  // glyph's: the frame's right column at x = 4 + 13 is glyph colour, the one
  // at 6 + 13 shadow colour.
  EXPECT_EQ(At(4 + 13, 5), ColourOf(20));
  EXPECT_EQ(At(6 + 13, 5), ColourOf(7));
  EXPECT_EQ(At(10, 8), ColourOf(9));  // the shadow cell's background where neither pass has ink
  EXPECT_EQ(At(4, 3), ColourOf(20));     // the glyph's own top-left frame pixel
  EXPECT_EQ(At(3, 3), kBackground);      // nothing left of the glyph
}

TEST_F(BitmapFontTest, ClipEdgesNarrowInclusiveWideExclusive) {
  gTextState.clipLeft = 10;
  gTextState.clipTop = 2;
  gTextState.clipRight = 20;
  gTextState.clipBottom = 12;
  gTextState.textColour = 1;
  gTextState.backColour = 3;  // fill whole cells so every drawn column shows
  struct Case {
    bool wide;
    int x, y;
    int firstColumn, lastColumn, firstRow, lastRow;  // drawn area, inclusive
  };
  const Case cases[] = {
      // A narrow glyph (advance of 'A' = 3 + 65 % 6 = 8 columns) at x = clipRight draws that column.
      {false, 20, 4, 20, 20, 4, 12},
      // Narrow: left edge and top edge clip; the bottom row clipRight/clipBottom inclusive.
      {false, 6, 0, 10, 13, 2, 8},
      // A wide glyph's column at x = clipRight is not drawn, nor its row at clipBottom.
      {true, 16, 4, 16, 19, 4, 11},
      {true, 20, 4, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    gTextState.clipLeft = 10;
    gTextState.clipTop = 2;
    gTextState.clipRight = 20;
    gTextState.clipBottom = 12;
    gTextState.textColour = 1;
    gTextState.backColour = 3;
    gTextState.textX = c.x;
    gTextState.textY = c.y;
    if (c.wide) {
      FontDrawWideGlyph(0xB0, 0xA1);
    } else {
      FontDrawNarrowGlyph('A');
    }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.firstColumn && x <= c.lastColumn && y >= c.firstRow && y <= c.lastRow;
        ASSERT_EQ(At(x, y) != kBackground, inside) << (c.wide ? "wide" : "narrow") << " at " << c.x << ": " << x << ","
                                                    << y;
      }
  }
}

TEST_F(BitmapFontTest, NothingIsDrawnOutsideTheSurfaceWhateverTheClip) {
  gTextState.clipLeft = -100;
  gTextState.clipTop = -100;
  gTextState.clipRight = 1000;
  gTextState.clipBottom = 1000;
  gTextState.backColour = 3;
  // Pens at the ends of the 32-bit range too: a glyph's width added to them
  // must not wrap round onto the surface.
  constexpr int kNearMax = std::numeric_limits<int32_t>::max() - 4, kNearMin = std::numeric_limits<int32_t>::min() + 2;
  for (int y : {-20, -5, kHeight - 3, kHeight + 5, kNearMax, kNearMin})
    for (int x : {-20, -5, kWidth - 3, kWidth + 5, kNearMax, kNearMin}) {
      gTextState.textX = x;
      gTextState.textY = y;
      FontDrawNarrowGlyph('W');
      gTextState.textX = x;
      FontDrawWideGlyph(0xB0, 0xA1);
    }
  // Under AddressSanitizer a write outside the surface would have failed; the
  // corners show the parts that lie inside.
  EXPECT_NE(At(0, 0), kBackground);
  EXPECT_NE(At(kWidth - 1, kHeight - 1), kBackground);
}

// Fixed-width narrow fonts of 1 to 40 columns with random glyphs, of one
// shade or several, drawn at random pens across the clip and surface edges
// with and without a background, against a model that places each pixel with
// its own tests.
TEST_F(BitmapFontTest, RandomGlyphsOfEveryWidthAgreeWithAPerPixelModel) {
  uint32_t seed = 45;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % bound);
  };
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + next(40), h = 1 + next(6);
    std::vector<uint8_t> font(static_cast<size_t>(256) * w * h, 0);
    const bool oneShade = next(2) == 0;
    for (uint8_t& v : font) v = next(3) == 0 ? 0 : static_cast<uint8_t>(oneShade ? 4 : 1 + next(250));
    SetUp();  // a fresh surface and text state
    ASSERT_TRUE(FontRegister(6, FONT_TYPE_NARROW_FIXED, w, h, font.data()));
    ASSERT_TRUE(FontSelectNarrow(6));
    TextState& s = gTextState;
    s.clipLeft = next(10) - 2;
    s.clipRight = kWidth - 1 - next(10) + 2;
    s.clipTop = next(4) - 1;
    s.clipBottom = kHeight - 1 - next(4) + 1;
    s.textColour = 1 + next(255);
    s.backColour = next(2) == 0 ? 0 : 7;
    const int penX = next(kWidth + 2 * w) - w, penY = next(kHeight + 2 * h) - h;
    const uint8_t code = static_cast<uint8_t>(next(256));
    std::vector<uint16_t> expected = surface_;
    for (int r = 0; r < h; ++r)
      for (int i = 0; i < w; ++i) {
        const int x = penX + i, y = penY + r;
        if (x < std::max(s.clipLeft, 0) || x > s.clipRight || x >= kWidth || y < std::max(s.clipTop, 0) ||
            y > s.clipBottom || y >= kHeight)
          continue;
        const uint8_t v = font[(static_cast<size_t>(code) * h + r) * w + i];
        if (v != 0) expected[y * kWidth + x] = ColourOf((s.textColour + v - 1) & 0xFF);
        else if (s.backColour != 0) expected[y * kWidth + x] = ColourOf(s.backColour);
      }
    s.textX = penX;
    s.textY = penY;
    FontDrawNarrowGlyph(code);
    ASSERT_EQ(surface_, expected) << "round " << round << ": " << w << " x " << h << " at " << penX << "," << penY;
    EXPECT_EQ(s.textX, penX + w);
  }
}

TEST_F(BitmapFontTest, StringsDrawNarrowAndWideGlyphsAndStopAtALoneLeadByte) {
  // "A", the syllable 0xB0A1, "B", then a lead byte before the terminator and
  // bytes after it that must not be read as its trail.
  const char text[] = "A\xB0\xA1" "B\xB3\0\xAA";
  gTextState.spacing = 1;
  FontDrawString(text);
  const int expected = (narrow_['A'] + 1) + (15 + 1) + (narrow_['B'] + 1);
  EXPECT_EQ(gTextState.textX, expected);

  FontMeasureString(text);
  EXPECT_EQ(gTextState.measuredWidth, narrow_['A'] + 15 + narrow_['B']);  // spacing not counted
  EXPECT_EQ(gTextState.measuredHeight, 15);
}

TEST_F(BitmapFontTest, OnlyAComposingFontComposesJohabCodesOthersDrawNothing) {
  // Fonts that can be selected as the wide font (page data names the slot)
  // without holding the jamo set: each holds only its own glyphs, so reading
  // a jamo glyph from them would read far past the data.
  std::vector<uint8_t> smallJohab(FONT_NARROW_GLYPHS * 8 * 9, 1);
  struct Case {
    const char* name;
    int slot;
    uint8_t type;
    int width, height;
    const uint8_t* glyphs;
  };
  const Case cases[] = {
      {"a narrow font with widths (type 7 carries the double-byte bit)", 0, 7, 8, 9, narrow_.data()},
      {"double-byte glyphs in cells of another size", 6, 5, 8, 9, smallJohab.data()},
  };
  // The first, the largest and a plain syllable's code.
  const uint16_t codes[] = {0x8441, 0xFFFD, 0xB0A1, 0x8861};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(FontRegister(c.slot, c.type, c.width, c.height, c.glyphs));
    ASSERT_TRUE(FontSelectWide(c.slot));
    for (uint16_t code : codes) {
      const int x = gTextState.textX;
      FontDrawWideGlyph(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code));
      EXPECT_EQ(gTextState.textX, x + c.width) << "the pen still moves on";
    }
    EXPECT_EQ(std::count(surface_.begin(), surface_.end(), kBackground), kWidth * kHeight) << "nothing drawn";
  }

  // The composing font itself draws its syllables.
  SetUp();
  ASSERT_TRUE(FontSelectWide(5));
  FontDrawWideGlyph(0x88, 0x61);
  EXPECT_LT(std::count(surface_.begin(), surface_.end(), kBackground), kWidth * kHeight);
}

TEST_F(BitmapFontTest, MeasuringUsesTheWidthTableOnlyForFontsWithIt) {
  std::vector<uint8_t> fixed(256 * 6 * 7, 0);
  ASSERT_TRUE(FontRegister(1, 6, 6, 7, fixed.data()));
  struct Case {
    int narrowSlot;
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {0, "AB", narrow_['A'] + narrow_['B'], 9},
      {1, "AB", 12, 7},
      {1, "A\xB0\xA1", 6 + 15, 15},
      {0, "", 0, 0},
      {0, "\xB0", 0, 0},  // a lone lead byte measures as nothing
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(FontSelectNarrow(c.narrowSlot));
    FontMeasureString(c.text);
    EXPECT_EQ(gTextState.measuredWidth, c.width) << c.text;
    EXPECT_EQ(gTextState.measuredHeight, c.height) << c.text;
  }
}

TEST_F(BitmapFontTest, FixedNarrowFontAdvancesByItsWidth) {
  std::vector<uint8_t> fixed(256 * 6 * 7, 1);
  ASSERT_TRUE(FontRegister(1, 6, 6, 7, fixed.data()));
  ASSERT_TRUE(FontSelectNarrow(1));
  FontDrawNarrowString("ab\xB0");  // every byte narrow, the 0xB0 too
  EXPECT_EQ(gTextState.textX, 18);
}

TEST_F(BitmapFontTest, DrawLineStopsAtCrLf) {
  const char text[] = "A\r\nB";
  const char* next = FontDrawLine(text);
  EXPECT_EQ(next, text + 3);
  EXPECT_EQ(gTextState.textX, narrow_['A']);
  const char* end = FontDrawLine(next);
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(*end, '\0');
  EXPECT_EQ(gTextState.textX, narrow_['A'] + narrow_['B']);

  // A lone CR or LF is a glyph.
  SetUp();
  const char lone[] = "\rA\nB";
  EXPECT_EQ(FontDrawLine(lone), lone + 4);
  EXPECT_EQ(gTextState.textX, narrow_['\r'] + narrow_['A'] + narrow_['\n'] + narrow_['B']);
}

// A GDI path that records what it is handed and moves the pen by 10 a byte.
std::vector<std::string> gHanded;
void RecordPrint(std::string_view text) {
  gHanded.emplace_back(text);
  gTextState.textX += 10 * static_cast<int32_t>(text.size());
}
void RecordMeasure(std::string_view text) {
  gTextState.measuredWidth = 10 * static_cast<int32_t>(text.size());
  gTextState.measuredHeight = 16;
}

TEST_F(BitmapFontTest, GdiFontsHandWholeStringsAndLinesToTheGdiPath) {
  gHanded.clear();
  gFontGdiPath = FontGdiPath{RecordPrint, RecordMeasure};
  ASSERT_TRUE(FontSelectWide(4));
  const char text[] = "A\r\nB";
  const char* next = FontDrawLine(text);
  EXPECT_EQ(next, text + 3);
  const char* end = FontDrawLine(next);
  EXPECT_EQ(end, text + 4);
  FontDrawString("\xB0\xA1 x");
  EXPECT_EQ(gHanded, (std::vector<std::string>{"A", "B", "\xB0\xA1 x"}));
  EXPECT_EQ(gTextState.textX, 10 + 10 + 40);
  FontMeasureString("abc");
  EXPECT_EQ(gTextState.measuredWidth, 30);

  gTextState.textX = 100;
  gTextState.textY = 50;
  FontDrawStringCentred("abcd");
  EXPECT_EQ(gHanded.back(), "abcd");
  EXPECT_EQ(gTextState.textX, 100 - 20 + 40);
  EXPECT_EQ(gTextState.textY, 50 - 8);
}

TEST_F(BitmapFontTest, CentredStringMovesThePenByIntegerHalves) {
  gTextState.textX = 40;
  gTextState.textY = 12;
  FontDrawStringCentred("A\xB0\xA1");  // 8 + 15 = 23 wide, 15 high
  EXPECT_EQ(gTextState.textX, 40 - 11 + 23);
  EXPECT_EQ(gTextState.textY, 12 - 7);
}

TEST_F(BitmapFontTest, RegistrationAndSelection) {
  EXPECT_FALSE(FontRegister(8, 7, 8, 9, narrow_.data()));
  EXPECT_FALSE(FontRegister(-1, 7, 8, 9, narrow_.data()));
  EXPECT_EQ(gFontSlots[0].firstGlyph, 256);
  EXPECT_EQ(gFontSlots[0].glyphSize, 72);
  EXPECT_EQ(gFontSlots[0].rowBytes, 8);
  EXPECT_EQ(gFontSlots[3].firstGlyph, 0);
  EXPECT_EQ(gFontSlots[3].glyphSize, 225);
  EXPECT_EQ(gFontSlots[4].glyphSize, 0);  // GDI: type, size and data only

  struct Case {
    bool narrow;
    int slot;
    bool ok;
  };
  const Case cases[] = {
      {true, 8, false},  {true, 5, false},  // the composing font has no single-byte glyphs
      {false, 0, true},                     // type 7 has bit 0
      {true, 3, true},   {false, 3, true},  // a syllable font is accepted either way
      {true, 4, true},   {false, 4, true},  // GDI
      {true, 6, false},                     // an empty slot
      {false, 5, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(FontSelectNarrow(0));
    ASSERT_TRUE(FontSelectWide(3));
    const bool ok = c.narrow ? FontSelectNarrow(c.slot) : FontSelectWide(c.slot);
    EXPECT_EQ(ok, c.ok) << (c.narrow ? "narrow " : "wide ") << c.slot;
    const SelectedFont& selected = c.narrow ? gTextState.narrowFont : gTextState.wideFont;
    EXPECT_EQ(selected.slot, c.ok ? c.slot : (c.narrow ? 0 : 3));
  }

  // Selecting the selected slot again succeeds without copying it anew.
  ASSERT_TRUE(FontSelectNarrow(0));
  ASSERT_TRUE(FontRegister(0, 6, 6, 7, narrow_.data()));
  EXPECT_TRUE(FontSelectNarrow(0));
  EXPECT_EQ(gTextState.narrowFont.type, 7);
}

TEST_F(BitmapFontTest, CustomColourIsPaletteEntry254) {
  EXPECT_EQ(TextSetCustomColour(10, 20, 30), 254);
  EXPECT_EQ(gTextState.textPalette[254].red, 10);
  EXPECT_EQ(gTextState.textPalette[254].green, 20);
  EXPECT_EQ(gTextState.textPalette[254].blue, 30);
}

TEST_F(BitmapFontTest, SetTargetResetsTheClipToTheSurface) {
  gTextState.clipLeft = 5;
  TextSetTarget(surface_.data(), kWidth, 40, 20);
  EXPECT_EQ(gTextState.clipLeft, 0);
  EXPECT_EQ(gTextState.clipTop, 0);
  EXPECT_EQ(gTextState.clipRight, 39);
  EXPECT_EQ(gTextState.clipBottom, 19);
}

}  // namespace
