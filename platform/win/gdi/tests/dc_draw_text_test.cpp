/*
 * Compares DrawTextA with TextOutA pixel by pixel. For each case the expected lines are first
 * drawn one at a time with TextOutA at positions worked out from the format, and the surface is
 * copied. A fresh surface with the same colours then takes the raw text through DrawTextA, and
 * both pictures must be equal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/tests/dc_fixture.h"

namespace {

using namespace plat;

class DcDrawTextTest : public dctest::DcTest {
 protected:
  void Fresh() {
    Make(120, 40);
    SetBkColor(dc_, RGB(0, 0, 255));
    SetTextColor(dc_, RGB(255, 255, 255));
  }
  int32_t Width(const std::string& text) {
    SIZE size;
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int32_t>(text.size()), &size);
    return size.cx;
  }
};

// DrawTextA gives the pixels of TextOutA with the text it should draw, where
// it should stand: the lines after prefixes and line ends are taken out,
// placed across the rectangle by the format.
TEST_F(DcDrawTextTest, LinesArePlacedAndEditedAsTheFormatSays) {
  struct Case {
    const char* text;
    int32_t length;
    uint32_t format;
    std::vector<std::string> lines;  // what stands on each line
  };
  const Case cases[] = {
      {"Ab", -1, DT_SINGLELINE, {"Ab"}},
      {"Ab", -1, DT_SINGLELINE | DT_CENTER, {"Ab"}},
      {"Abc", -1, DT_SINGLELINE | DT_RIGHT, {"Abc"}},
      {"&Up", -1, DT_SINGLELINE | DT_CENTER, {"Up"}},
      {"&Up", -1, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX, {"&Up"}},
      {"A\r\nb", -1, DT_SINGLELINE | DT_RIGHT, {"Ab"}},
      {"Abcd", 2, DT_SINGLELINE | DT_CENTER, {"Ab"}},
      {"A\r\nbc", -1, DT_CENTER, {"A", "bc"}},
      {"&A\nb&&", -1, DT_RIGHT, {"A", "b&"}},
  };
  const Rect box{10, 4, 90, 36};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    TEXTMETRICA tm;
    GetTextMetricsA(dc_, &tm);
    const int32_t height = tm.tmHeight;
    int32_t y = box.top;
    for (const std::string& line : c.lines) {
      const int32_t w = Width(line);
      // The box is 80 wide, so a centred line of 15 pixels starts at 10 + 65 / 2 = 42 and the odd
      // pixel is left over on the right.
      const int32_t x = (c.format & DT_CENTER) ? box.left + (box.width() - w) / 2
                        : (c.format & DT_RIGHT) ? box.right - w
                                                : box.left;
      TextOutA(dc_, x, y, line.data(), static_cast<int32_t>(line.size()));
      y += height;
    }
    // Has to be a copy: the next Fresh fills pixels_ anew.
    const std::vector<uint16_t> expected = pixels_;
    Fresh();
    Rect r = box;
    // The return value is the height of the whole text, so two lines give twice tmHeight.
    EXPECT_EQ(DrawTextA(dc_, c.text, c.length, &r, c.format), height * static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(pixels_, expected);
  }
}

}  // namespace
