/*
 * Checks what a device context remembers rather than what it draws: the object selected for each
 * kind, the state values, the palette and the packing of colours. Several expectations rest on the
 * state of a new context, such as a white brush, a black pen and opaque background, so each test
 * makes its own.
 */
#include <gtest/gtest.h>

#include "platform/win/gdi/tests/dc_fixture.h"

namespace {

using namespace plat;

class DcObjectsTest : public dctest::DcTest {};

TEST_F(DcObjectsTest, SelectReturnsThePreviousObjectOfItsKind) {
  Make(4, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  EXPECT_EQ(SelectObject(dc_, red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc_, blue), GetStockObject(BLACK_PEN));
  // Selecting the stock objects again also frees red and blue, which could not be deleted while
  // selected.
  EXPECT_EQ(SelectObject(dc_, GetStockObject(WHITE_BRUSH)), red);
  EXPECT_EQ(SelectObject(dc_, GetStockObject(BLACK_PEN)), blue);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(DcObjectsTest, SelectedAndStockObjectsAreNotDeleted) {
  Make(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc_, brush);
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(dc_, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(DeleteObject(nullptr));

  // A context deleted with the object selected lets it go.
  HBRUSH other = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc_, other);
  DeleteDC(dc_);
  // Cleared so that TearDown does not delete the context a second time.
  dc_ = nullptr;
  EXPECT_TRUE(DeleteObject(other));
}

TEST_F(DcObjectsTest, StateSettersReturnThePreviousValue) {
  Make(4, 4);
  EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
  // 7 is no background mode, so the answer is 0 and not the previous mode.
  EXPECT_EQ(SetBkMode(dc_, 7), 0);
  EXPECT_EQ(SetBkColor(dc_, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(SetTextColor(dc_, RGB(4, 5, 6)), RGB(0, 0, 0));
  EXPECT_EQ(SetStretchBltMode(dc_, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc_, COLORONCOLOR), COLORONCOLOR);
}

TEST_F(DcObjectsTest, PalettesKeepTheirEntries) {
  Make(4, 4);
  LOGPALETTE lp;
  lp.palNumEntries = 16;
  lp.palPalEntry[3] = PALETTEENTRY{10, 20, 30, 0};
  HPALETTE palette = CreatePalette(&lp);
  ASSERT_NE(palette, nullptr);
  // A count of 0 with no buffer asks how many entries there are.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 16u);
  PALETTEENTRY e[2];
  EXPECT_EQ(GetPaletteEntries(palette, 3, 2, e), 2u);
  EXPECT_EQ(e[0].peGreen, 20);
  EXPECT_EQ(SelectPalette(dc_, palette, true), nullptr);
  EXPECT_EQ(RealizePalette(dc_), 0u);
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_EQ(SelectPalette(dc_, nullptr, true), palette);
  EXPECT_TRUE(DeleteObject(palette));
  lp.palNumEntries = 257;
  EXPECT_EQ(CreatePalette(&lp), nullptr);
}

TEST_F(DcObjectsTest, ColoursFollowTheSurfaceLayout) {
  Make(4, 4);
  EXPECT_EQ(dc_->Colour(RGB(255, 0, 0)), 0xF800);
  EXPECT_EQ(dc_->Colour(RGB(0, 255, 0)), 0x07E0);
  EXPECT_EQ(dc_->Colour(RGB(0, 0, 255)), 0x001F);
  DcTarget t;
  t.rgb555 = true;
  HDC dc555 = CreateSurfaceDC(t);
  // Green has five bits here instead of six, so red sits one bit lower: 31 << 10 is 0x7C00, where
  // 31 << 11 is 0xF800.
  EXPECT_EQ(dc555->Colour(RGB(255, 0, 0)), 0x7C00);
  EXPECT_EQ(dc555->Colour(RGB(0, 255, 0)), 0x03E0);
  DeleteDC(dc555);
}

}  // namespace
