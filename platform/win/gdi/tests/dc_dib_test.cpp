/*
 * Draws a six-pixel picture with StretchDIBits and checks which source pixel lands where. A test
 * makes a fresh 16-bit surface with Make, draws on it, then reads it back with At or counts pixels
 * still holding kUntouched, which shows where nothing was drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/gdi/tests/dc_fixture.h"

namespace {

using namespace plat;
using dctest::kUntouched;

class DcDibTest : public dctest::DcTest {
 protected:
  // A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
  std::vector<uint32_t> rgb_ = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  // The flag changes how source rows are counted, not the order in memory: rgb_ starts with the
  // top row either way. The result points into rgb_.
  DibPixels Bits(bool bottomUp) const { return DibPixels{3, 2, bottomUp, rgb_.data()}; }
};

TEST_F(DcDibTest, OneToOneCopiesEveryPixel) {
  Make(5, 4);
  EXPECT_EQ(StretchDIBits(dc_, 1, 1, 3, 2, 0, 0, 3, 2, Bits(true), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(At(1, 1), 0xF800);
  EXPECT_EQ(At(2, 1), 0x07E0);
  EXPECT_EQ(At(3, 1), 0x001F);
  EXPECT_EQ(At(1, 2), 0xFFFF);
  EXPECT_EQ(At(2, 2), 0x0000);
  EXPECT_EQ(At(0, 0), kUntouched);
  EXPECT_EQ(At(4, 3), kUntouched);
}

TEST_F(DcDibTest, SourceRowsCountFromTheBottomOfABottomUpPicture) {
  // Source row 0 of a bottom-up picture is its bottom row.
  Make(3, 1);
  StretchDIBits(dc_, 0, 0, 3, 1, 0, 0, 3, 1, Bits(true), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(At(0, 0), 0xFFFF);
  Make(3, 1);
  StretchDIBits(dc_, 0, 0, 3, 1, 0, 0, 3, 1, Bits(false), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(At(0, 0), 0xF800);
}

TEST_F(DcDibTest, StretchingPicksTheNearestSourcePixel) {
  Make(6, 4);
  // Doubling both ways: column 4 takes source column 4 * 3 / 6 = 2, blue.
  StretchDIBits(dc_, 0, 0, 6, 4, 0, 0, 3, 2, Bits(false), DIB_RGB_COLORS, SRCCOPY);
  const uint16_t want[4][6] = {{0xF800, 0xF800, 0x07E0, 0x07E0, 0x001F, 0x001F},
                               {0xF800, 0xF800, 0x07E0, 0x07E0, 0x001F, 0x001F},
                               {0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x8410, 0x8410},
                               {0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x8410, 0x8410}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(x, y), want[y][x]) << x << "," << y;
  // Shrinking: 3 x 2 onto 1 x 1 takes the top-left pixel.
  Make(1, 1);
  StretchDIBits(dc_, 0, 0, 1, 1, 0, 0, 3, 2, Bits(false), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(At(0, 0), 0xF800);
}

TEST_F(DcDibTest, SourceOutsideThePictureAndOtherOperationsDrawNothing) {
  Make(4, 4);
  // The source rectangle starts at the last pixel, (2, 1), so destination (0, 0) is the one with a
  // source; the other 15 stay as they were.
  StretchDIBits(dc_, 0, 0, 4, 4, 2, 1, 4, 4, Bits(false), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(At(0, 0), 0x0000 | 0x8410);  // (2, 1): grey
  EXPECT_EQ(Count(kUntouched), 15);
  Make(4, 4);
  // Three refusals, each returning 0: an operation other than SRCCOPY, a zero width, and a colour
  // usage other than DIB_RGB_COLORS.
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 3, 2, 0, 0, 3, 2, Bits(false), DIB_RGB_COLORS, PATCOPY), 0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 0, 2, 0, 0, 3, 2, Bits(false), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 3, 2, 0, 0, 3, 2, Bits(false), 1, SRCCOPY), 0);
  EXPECT_EQ(Count(kUntouched), 16);
}

}  // namespace
