/*
 * Checks drawing and measuring of text in three ways: whole pictures against golden files, extents
 * against fixed numbers, and relations between calls, such as character widths adding up to the
 * extent. White text on a blue background over the fixture's untouched value lets a test tell ink,
 * cell and surroundings apart by pixel value alone. Fonts are selected for the drawing and taken
 * out again before they are deleted, because a selected object cannot be deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "platform/win/gdi/tests/dc_fixture.h"
#include "testsupport/checkout_paths.h"

namespace {

using namespace plat;
using dctest::kUntouched;

std::filesystem::path Golden(const std::string& name) {
  return testsupport::SourcePath(FEN_GDI_GOLDEN_DIR) / (name + ".txt");
}

// A negative height asks for the size of the characters without the internal leading, so the cell
// comes out taller: -12 gives a cell of 15 pixels.
HFONT MakeFont(int32_t height) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  return CreateFontIndirectA(&lf);
}

// "Start the game." in Korean, then ASCII, as the CP949 bytes the game holds.
const std::string& SampleText() {
  // Converted once and kept, so pointers into the text stay valid between calls.
  static const std::string text = cp949::FromUtf8("게임을 시작합니다 ABC xyz 0123");
  return text;
}

constexpr int32_t kHeights[] = {-11, -12, -14, -16, -18};

class DcTextTest : public dctest::DcTest {
 protected:
  static textgolden::Legend Legend() {
    // Text is drawn without blended edges, so untouched, ink and background are the values a
    // picture can hold.
    return {{kUntouched, '.'}, {0xFFFF, '#'}, {0x001F, 'o'}};
  }

  // The sample text in every size, one line below the other.
  void DrawSizes(int mode) {
    // The five cells are 14, 15, 17, 19 and 22 pixels high, so lines starting at y = 1 end at 88
    // and fit into the 100 rows.
    Make(264, 100);
    SetBkMode(dc_, mode);
    SetBkColor(dc_, RGB(0, 0, 255));
    SetTextColor(dc_, RGB(255, 255, 255));
    int32_t y = 1;
    for (int32_t h : kHeights) {
      HFONT font = MakeFont(h);
      ASSERT_NE(font, nullptr);
      HGDIOBJ old = SelectObject(dc_, font);
      EXPECT_TRUE(TextOutA(dc_, 1, y, SampleText().data(), static_cast<int32_t>(SampleText().size())));
      TEXTMETRICA tm;
      GetTextMetricsA(dc_, &tm);
      y += tm.tmHeight;
      SelectObject(dc_, old);
      EXPECT_TRUE(DeleteObject(font));
    }
  }
};

TEST(DcFontFile, ThePinnedFontFileIsInstalled) {
  EXPECT_TRUE(std::filesystem::exists(GdiFontFilePath())) << GdiFontFilePath()
                                                          << " is missing: install the package fonts-nanum";
}

TEST_F(DcTextTest, FiveSizesTransparent) {
  DrawSizes(TRANSPARENT);
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("text_sizes_transparent"), pixels_, width_, height_, Legend()));
}

TEST_F(DcTextTest, FiveSizesOpaque) {
  DrawSizes(OPAQUE);
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("text_sizes_opaque"), pixels_, width_, height_, Legend()));
}

TEST_F(DcTextTest, MeasuredWidthsAndHeights) {
  Make(4, 4);
  struct Case {
    int32_t height;
    const char* text;
    int32_t width;
    int32_t cellHeight;
  };
  // The cases keep pointers into this string, so it has to outlive them.
  const std::string hangul = cp949::FromUtf8("가나다");
  const Case cases[] = {
      {-11, "ABC", 22, 14}, {-12, "ABC", 24, 15}, {-14, "ABC", 27, 17}, {-16, "ABC", 33, 19}, {-18, "ABC", 36, 22},
      {-12, hangul.c_str(), 33, 15}, {-16, hangul.c_str(), 45, 19}, {-12, "", 0, 15},
  };
  for (const Case& c : cases) {
    HFONT font = MakeFont(c.height);
    HGDIOBJ old = SelectObject(dc_, font);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(dc_, c.text, static_cast<int32_t>(std::strlen(c.text)), &size));
    EXPECT_EQ(size.cx, c.width) << c.height << " " << c.text;
    // The height comes from the font and not from the text: the empty string at -12 is 0 wide but
    // still 15 high.
    EXPECT_EQ(size.cy, c.cellHeight) << c.height << " " << c.text;
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, c.cellHeight);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SelectObject(dc_, old);
    DeleteObject(font);
  }
}

TEST_F(DcTextTest, CharWidthsAddUpToTheExtent) {
  Make(4, 4);
  HFONT font = MakeFont(-12);
  SelectObject(dc_, font);
  // Both ends of the range count: 126 - 32 + 1 = 95 widths, with that of character c at index c -
  // 32.
  int32_t widths[95];
  ASSERT_TRUE(GetCharWidthA(dc_, 32, 126, widths));
  std::string all;
  int32_t sum = 0;
  for (int c = 32; c <= 126; ++c) {
    all += static_cast<char>(c);
    sum += widths[c - 32];
  }
  SIZE size;
  GetTextExtentPoint32A(dc_, all.data(), static_cast<int32_t>(all.size()), &size);
  // Holds only as long as the extent has no kerning between neighbouring characters.
  EXPECT_EQ(size.cx, sum);
  // A range that goes past 255 is refused as a whole. It would need 291 widths, more than the
  // array holds.
  EXPECT_FALSE(GetCharWidthA(dc_, 10, 300, widths));
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(DcTextTest, OpaqueTextFillsItsCellAndTransparentTextOnlyItsInk) {
  Make(60, 20);
  SetBkColor(dc_, RGB(0, 0, 255));
  SetTextColor(dc_, RGB(255, 255, 255));
  SIZE size;
  GetTextExtentPoint32A(dc_, "Hi", 2, &size);
  TextOutA(dc_, 2, 3, "Hi", 2);
  // Background and ink together fill the cell exactly, with no gap inside and nothing outside.
  EXPECT_EQ(Count(0x001F) + Count(0xFFFF), size.cx * size.cy);
  EXPECT_GT(Count(0xFFFF), 0);
  // The cell starts at x = 2 and ends before 2 + size.cx; these are the columns directly beside
  // it.
  EXPECT_EQ(At(1, 3), kUntouched);
  EXPECT_EQ(At(2 + size.cx, 3), kUntouched);

  // Make brings a new context as well as new pixels, so mode and colour have to be set again.
  Make(60, 20);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(255, 255, 255));
  TextOutA(dc_, 2, 3, "Hi", 2);
  EXPECT_EQ(Count(0x001F), 0);
  EXPECT_EQ(Count(0xFFFF) + Count(kUntouched), 60 * 20);
  EXPECT_GT(Count(0xFFFF), 0);
}

TEST_F(DcTextTest, ClippedTextIsTheWholeTextCutToTheClip) {
  // Opaque text that the surface cuts on its left and top, then the same
  // text through a moved origin and a clip that cuts glyphs on every side;
  // in a small size and in one whose glyphs are wider than sixteen pixels.
  struct Case {
    int32_t height, width, rows;
    Rect clip;
  };
  for (const Case& c : {Case{-16, 120, 30, Rect{7, 3, 50, 9}}, Case{-40, 200, 60, Rect{9, 5, 83, 31}}}) {
    SCOPED_TRACE(c.height);
    HFONT font = MakeFont(c.height);
    auto draw = [&](Point origin, Rect clip) {
      // Make replaces dc_, which is why font and colours are selected anew on each call.
      Make(c.width, c.rows, origin, clip);
      SelectObject(dc_, font);
      SetBkColor(dc_, RGB(0, 0, 255));
      SetTextColor(dc_, RGB(255, 255, 255));
      // Taking the origin off keeps the text at the same place on the surface: with origin (2, 1)
      // it is drawn at (-5, -5), which lands at (-3, -4) as in the first drawing.
      TextOutA(dc_, -3 - origin.x, -4 - origin.y, SampleText().data(), static_cast<int32_t>(SampleText().size()));
      SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    };
    // The empty clip leaves the whole surface open, which gives the picture to compare with.
    draw(Point{}, Rect{});
    const std::vector<uint16_t> whole = pixels_;
    ASSERT_GT(Count(0xFFFF), 0);
    draw(Point{2, 1}, c.clip);
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        // Outside the clip the pixels must be untouched, so a background fill that spills over
        // fails as much as a stray glyph.
        ASSERT_EQ(At(x, y), inside ? whole[static_cast<size_t>(y) * c.width + x] : kUntouched) << x << "," << y;
      }
    DeleteObject(font);
  }
}

TEST_F(DcTextTest, TextStopsAtTheLengthAndAtANul) {
  Make(60, 20);
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkMode(dc_, TRANSPARENT);
  TextOutA(dc_, 0, 0, "ll", 1);
  const int one = Count(0xFFFF);
  Make(60, 20);
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkMode(dc_, TRANSPARENT);
  // The length allows three bytes, but the NUL ends the text after the first, so the ink equals
  // that of one letter.
  TextOutA(dc_, 0, 0, "l\0l", 3);
  EXPECT_EQ(Count(0xFFFF), one);
  // A lead byte at the end is not paired with what lies beyond the length.
  SIZE size;
  const char lead[] = "A\xB0\xA1";
  EXPECT_TRUE(GetTextExtentPoint32A(dc_, lead, 2, &size));
}

TEST_F(DcTextTest, AContextWithoutPixelsMeasuresButDrawsNothing) {
  HDC measure = CreateCompatibleDC(nullptr);
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(measure, "ABC", 3, &size));
  EXPECT_EQ(size.cx, 24);  // the system font: 12 pixels
  // Drawing without pixels still reports success, so the same drawing code can run on a context
  // used for measuring.
  EXPECT_TRUE(TextOutA(measure, 0, 0, "ABC", 3));
  DeleteDC(measure);
}

}  // namespace
