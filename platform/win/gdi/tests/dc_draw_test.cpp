/*
 * Checks fills, outlines, lines and pattern blits pixel by pixel on small 16-bit surfaces. Make
 * supplies a new surface, with an optional origin and clip; expected shapes are written as
 * conditions on x and y, or as counts, so stray pixels outside a shape fail too.
 */
#include <gtest/gtest.h>

#include "platform/win/gdi/tests/dc_fixture.h"

namespace {

using namespace plat;
using dctest::kUntouched;

class DcDrawTest : public dctest::DcTest {};

TEST_F(DcDrawTest, FillRectCoversTheHalfOpenRectangle) {
  Make(8, 6);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  const Rect r{2, 1, 5, 4};
  // Right and bottom are left out: columns 2 to 4 and rows 1 to 3, nine pixels.
  EXPECT_EQ(FillRect(dc_, &r, brush), 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, y) == 0xF800, x >= 2 && x < 5 && y >= 1 && y < 4) << x << "," << y;
  EXPECT_EQ(FillRect(dc_, &r, nullptr), 0);
  DeleteObject(brush);
}

TEST_F(DcDrawTest, OriginAndClipKeepDrawingInsideTheirRectangle) {
  // The context's (0, 0) at surface (3, 2); only surface (2..6, 2..4) drawable.
  Make(10, 8, Point{3, 2}, Rect{2, 2, 7, 5});
  const Rect everything{-100, -100, 100, 100};
  // With the origin added the rectangle still covers the whole surface, so the clip alone sets the
  // edges; it is in surface coordinates and does not move with the origin.
  FillRect(dc_, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(At(x, y) == 0, x >= 2 && x < 7 && y >= 2 && y < 5) << x << "," << y;
  Make(10, 8, Point{3, 2});
  const Rect one{0, 0, 1, 1};
  FillRect(dc_, &one, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(At(3, 2), 0);
  EXPECT_EQ(Count(0), 1);
}

TEST_F(DcDrawTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Make(8, 8);
  SelectObject(dc_, GetStockObject(WHITE_PEN));
  SelectObject(dc_, GetStockObject(BLACK_BRUSH));
  Rectangle(dc_, 1, 1, 6, 5);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 6 && y >= 1 && y < 5;
      const bool edge = inside && (x == 1 || x == 5 || y == 1 || y == 4);
      EXPECT_EQ(At(x, y), edge ? 0xFFFF : inside ? 0 : kUntouched) << x << "," << y;
    }
  // A hollow brush and a null pen draw nothing.
  Make(8, 8);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  Rectangle(dc_, 0, 0, 8, 8);
  EXPECT_EQ(Count(kUntouched), 64);
}

TEST_F(DcDrawTest, LinesLeaveOutTheEndPointAndMoveThePosition) {
  Make(8, 8);
  MoveToEx(dc_, 1, 1, nullptr);
  LineTo(dc_, 5, 1);
  EXPECT_EQ(Count(0), 4);
  EXPECT_EQ(At(4, 1), 0);
  EXPECT_EQ(At(5, 1), kUntouched);
  // Starts at (5, 1), the pixel the first line left out, and adds four: rows 1 to 4.
  LineTo(dc_, 5, 5);
  EXPECT_EQ(At(5, 1), 0);
  EXPECT_EQ(At(5, 4), 0);
  EXPECT_EQ(At(5, 5), kUntouched);
  Point previous;
  MoveToEx(dc_, 0, 7, &previous);
  EXPECT_EQ(previous.x, 5);
  EXPECT_EQ(previous.y, 5);
  LineTo(dc_, 7, 0);  // a diagonal of 7 pixels, one of them (5, 2) already drawn
  EXPECT_EQ(Count(0), 8 + 7 - 1);
  EXPECT_EQ(At(6, 1), 0);
  EXPECT_EQ(At(7, 0), kUntouched);
}

TEST_F(DcDrawTest, PatBltFillsWithBlacknessWhitenessOrTheBrush) {
  Make(6, 6);
  EXPECT_TRUE(PatBlt(dc_, 0, 0, 6, 6, BLACKNESS));
  EXPECT_EQ(Count(0), 36);
  // The last two numbers are a size, not a corner: 2 x 2 gives the 4 white pixels.
  EXPECT_TRUE(PatBlt(dc_, 1, 1, 2, 2, WHITENESS));
  EXPECT_EQ(Count(0xFFFF), 4);
  SelectObject(dc_, GetStockObject(GRAY_BRUSH));
  EXPECT_TRUE(PatBlt(dc_, 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(At(0, 0), dc_->Colour(RGB(128, 128, 128)));
  // SRCCOPY needs a source picture, which PatBlt has no argument for, so it is refused.
  EXPECT_FALSE(PatBlt(dc_, 0, 0, 1, 1, SRCCOPY));
}

}  // namespace
