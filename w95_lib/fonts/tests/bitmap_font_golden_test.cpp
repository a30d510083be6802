// Golden pictures of one line of mixed Hangul and ASCII text in each bitmap
// font, drawn from fonts made by code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/tests/font_fixture.h"
#include "testsupport/checkout_paths.h"

namespace {

std::filesystem::path Golden(const std::string& name) {
  return testsupport::SourcePath(FEN_FONTS_GOLDEN_DIR) / (name + ".txt");
}

class BitmapFontGolden : public fonttest::FontTest {};

TEST_F(BitmapFontGolden, MixedLineInEachNarrowFontWithTheSyllableFont) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {{"narrow_8x9", 8, 9}, {"narrow_10x11", 10, 11}, {"narrow_12x15", 12, 15}};
  const std::vector<uint8_t> syllables = fonttest::MakeSyllableFont();
  for (const Case& c : cases) {
    // Selecting a slot that is already selected keeps the earlier copy of its font, so each case
    // needs a reset text state as well as a clean surface.
    SetUp();
    const std::vector<uint8_t> narrow = fonttest::MakeNarrowFont(c.w, c.h);
    ASSERT_TRUE(FontRegister(1, 7, c.w, c.h, narrow.data()));
    ASSERT_TRUE(FontRegister(3, 21, 15, 15, syllables.data()));
    ASSERT_TRUE(FontSelectNarrow(1));
    ASSERT_TRUE(FontSelectWide(3));
    gTextState.textX = 1;
    gTextState.textY = 1;
    gTextState.textColour = 10;
    // Added after each glyph, the last too. In the 8 x 9 font the line takes 8+6+5+15+15+5+4+6 =
    // 64 columns plus 8 of spacing, so the pen goes from 1 to 73, inside the 96 columns.
    gTextState.spacing = 1;
    // "Go 가나 1!" with the syllables 0xB0A1 and 0xB3AA.
    FontDrawString("Go \xB0\xA1\xB3\xAA 1!");
    EXPECT_TRUE(textgolden::MatchesGolden(Golden(c.name), surface_, kWidth, kHeight, Legend())) << c.name;
  }
}

// The first syllable has no final jamo and the second has one, so both branches of JohabSplit
// reach the picture.
TEST_F(BitmapFontGolden, MixedLineInTheComposingFontWithShadow) {
  const std::vector<uint8_t> narrow = fonttest::MakeNarrowFont(10, 11);
  const std::vector<uint8_t> johab = fonttest::MakeJohabFont();
  ASSERT_TRUE(FontRegister(1, 7, 10, 11, narrow.data()));
  ASSERT_TRUE(FontRegister(5, 5, 16, 18, johab.data()));
  ASSERT_TRUE(FontSelectNarrow(1));
  ASSERT_TRUE(FontSelectWide(5));
  gTextState.textX = 1;
  gTextState.textY = 2;
  gTextState.textColour = 10;
  gTextState.shadowOn = 1;
  // Glyph shades 1-3 become colours 10-12, a-c in the picture; a shadow starting at 20, k, stays
  // distinct from them.
  gTextState.shadowColour = 20;
  // "A 가각 b" in Johab: 0x8861 and 0x8862.
  FontDrawString("A \x88\x61\x88\x62 b");
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("johab_16x18_shadow"), surface_, kWidth, kHeight, Legend()));
}

}  // namespace
