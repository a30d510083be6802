/*
 * Checks how 16-bit drawing surfaces copy, fill, lock, get lost and report a busy blitter. The
 * tests make small surfaces, paint them by a function of x and y where the content matters, call
 * Blt, BltFast or Lock, then compare the returned codes and the pixels read back. Several of them
 * rely on an unpainted surface reading as zero, so that a stray write shows up.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/display_fixture.h"

namespace {

using displaytest::DisplayFixture;
using plat::Rect;

class SurfaceTest : public DisplayFixture {};

TEST_F(SurfaceTest, BltFastCopiesTheSourceRectangleToThePoint) {
  auto src = MakeSurface(8, 6);
  auto dst = MakeSurface(10, 10);
  // Each pixel gets a value of its own: x + 1 stays below 0x100, so the row sits in the high byte
  // and the column in the low one.
  Paint(*src, [](uint32_t x, uint32_t y) { return 0x100 * y + x + 1; });
  const Rect part{2, 1, 5, 4};  // 3 x 3
  ASSERT_EQ(dst->BltFast(6, 7, src.get(), &part, plat::DDBLTFAST_NOCOLORKEY | plat::DDBLTFAST_WAIT), plat::DD_OK);
  const auto out = Pixels(*dst);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 6 && x < 9 && y >= 7 && y < 10;
      // Maps a destination pixel back to its source: (6, 7) comes from (2, 1) and must hold 0x103.
      // Pixels outside the rectangle must stay zero.
      const uint16_t want = inside ? static_cast<uint16_t>(0x100 * (y - 7 + 1) + (x - 6 + 2) + 1) : 0;
      ASSERT_EQ(out[y * 10 + x], want) << x << "," << y;
    }
  }
}

TEST_F(SurfaceTest, SourceColourKeyLeavesKeyedPixelsOut) {
  struct Case {
    plat::ColorKey key;
    uint16_t pixel;
    bool drawn;
  };
  // The key is a range with both ends included: for 0x10 to 0x20, pixels 0x10 and 0x20 are left
  // out while 0x0F and 0x21 are drawn.
  const Case cases[] = {
      {{0, 0}, 0, false},       {{0, 0}, 1, true},        {{0x10, 0x20}, 0x10, false},
      {{0x10, 0x20}, 0x20, false}, {{0x10, 0x20}, 0x21, true}, {{0x10, 0x20}, 0x0F, true},
  };
  for (const Case& c : cases) {
    auto src = MakeSurface(2, 1);
    auto dst = MakeSurface(2, 1);
    Paint(*src, [&](uint32_t, uint32_t) { return c.pixel; });
    // No case uses 0xAAAA as its pixel, so finding it afterwards proves that the keyed pixel was
    // not written.
    Paint(*dst, [](uint32_t, uint32_t) { return 0xAAAA; });
    ASSERT_EQ(src->SetColorKey(plat::DDCKEY_SRCBLT, &c.key), plat::DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, src.get(), nullptr, plat::DDBLTFAST_SRCCOLORKEY), plat::DD_OK);
    EXPECT_EQ(Pixels(*dst)[0], c.drawn ? c.pixel : 0xAAAA) << c.key.low << ".." << c.key.high << " " << c.pixel;
    // Blt keys the same way.
    Paint(*dst, [](uint32_t, uint32_t) { return 0xAAAA; });
    // The repaint keeps BltFast's result from passing for Blt's own.
    ASSERT_EQ(dst->Blt(nullptr, src.get(), nullptr, plat::DDBLT_KEYSRC | plat::DDBLT_WAIT, nullptr), plat::DD_OK);
    EXPECT_EQ(Pixels(*dst)[1], c.drawn ? c.pixel : 0xAAAA);
  }
}

TEST_F(SurfaceTest, ColourFillCoversTheRectangleOrTheWholeSurface) {
  auto s = MakeSurface(4, 3);
  plat::BltFx fx{0x1234};
  ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx), plat::DD_OK);
  for (uint16_t p : Pixels(*s)) ASSERT_EQ(p, 0x1234);
  fx.fillColor = 0x0F;
  // Right and bottom are exclusive, so this covers x 1 and 2 of row 1 alone: indexes 5 and 6 of
  // the 4-wide surface.
  const Rect r{1, 1, 3, 2};
  ASSERT_EQ(s->Blt(&r, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DD_OK);
  const std::vector<uint16_t> want{0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x0F,
                                   0x0F,   0x1234, 0x1234, 0x1234, 0x1234, 0x1234};
  EXPECT_EQ(Pixels(*s), want);
}

TEST_F(SurfaceTest, BadRequestsAreRefusedAndDrawNothing) {
  auto src = MakeSurface(4, 4);
  auto dst = MakeSurface(4, 4);
  Paint(*src, [](uint32_t, uint32_t) { return 7; });
  // On these 4 x 4 surfaces, outside ends at x 5 and empty has left equal to right. The rectangles
  // small and whole are valid by themselves and are refused only for their position or for
  // differing in size.
  const Rect outside{2, 2, 5, 4}, empty{1, 1, 1, 3}, negative{-1, 0, 2, 2}, small{0, 0, 2, 2}, whole{0, 0, 4, 4};
  struct Case {
    const char* what;
    plat::HRESULT got;
    plat::HRESULT want;
  };
  const plat::BltFx fx{1};
  // The calls run here, while the array is being filled; the loop below only compares their
  // results. In the far-away case x plus the width 2 does not fit a 32-bit int, so an edge check
  // by plain int addition would overflow.
  const Case cases[] = {
      {"BltFast source outside", dst->BltFast(0, 0, src.get(), &outside, 0), plat::DDERR_INVALIDRECT},
      {"BltFast source empty", dst->BltFast(0, 0, src.get(), &empty, 0), plat::DDERR_INVALIDRECT},
      {"BltFast source negative", dst->BltFast(0, 0, src.get(), &negative, 0), plat::DDERR_INVALIDRECT},
      {"BltFast past the right edge", dst->BltFast(3, 0, src.get(), &small, 0), plat::DDERR_INVALIDRECT},
      {"BltFast above the top", dst->BltFast(0, -1, src.get(), &small, 0), plat::DDERR_INVALIDRECT},
      {"BltFast far away", dst->BltFast(0x7FFFFFFF, 0, src.get(), &small, 0), plat::DDERR_INVALIDRECT},
      {"BltFast no source", dst->BltFast(0, 0, nullptr, nullptr, 0), plat::DDERR_INVALIDPARAMS},
      {"BltFast key not set", dst->BltFast(0, 0, src.get(), nullptr, plat::DDBLTFAST_SRCCOLORKEY),
       plat::DDERR_NOCOLORKEY},
      {"Blt destination outside", dst->Blt(&outside, src.get(), &small, 0, nullptr), plat::DDERR_INVALIDRECT},
      {"Blt sizes differ", dst->Blt(&small, src.get(), &whole, 0, nullptr), plat::DDERR_NOSTRETCHHW},
      {"Blt no source", dst->Blt(nullptr, nullptr, nullptr, 0, nullptr), plat::DDERR_INVALIDPARAMS},
      {"Blt fill without colour", dst->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, nullptr),
       plat::DDERR_INVALIDPARAMS},
      {"Blt fill outside", dst->Blt(&outside, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DDERR_INVALIDRECT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  for (uint16_t p : Pixels(*dst)) ASSERT_EQ(p, 0);
}

TEST_F(SurfaceTest, CopiesWithinOneSurfaceReadEachPixelBeforeWritingIt) {
  struct Case {
    Rect from;
    int toX, toY;
  };
  // The moves go down-right, up-left, right and left, so no single copying order suits them all.
  // In the first, copying forward from the top left would overwrite (2, 2), which holds 19, with 1
  // before it is read for (4, 4).
  const Case cases[] = {{{0, 0, 6, 6}, 2, 2}, {{2, 2, 8, 8}, 0, 0}, {{0, 0, 6, 8}, 2, 0}, {{2, 0, 8, 8}, 0, 0}};
  for (const Case& c : cases) {
    for (bool keyed : {false, true}) {
      auto s = MakeSurface(8, 8);
      auto value = [](uint32_t x, uint32_t y) { return static_cast<uint16_t>(1 + y * 8 + x); };
      Paint(*s, value);
      // Painted values run from 1 to 64, so this key matches no pixel and the keyed pass must give
      // the same picture as the plain one.
      const plat::ColorKey never{0xFFFF, 0xFFFF};
      s->SetColorKey(plat::DDCKEY_SRCBLT, &never);
      ASSERT_EQ(s->BltFast(c.toX, c.toY, s.get(), &c.from, keyed ? plat::DDBLTFAST_SRCCOLORKEY : 0), plat::DD_OK);
      const auto out = Pixels(*s);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool moved = x >= c.toX && x < c.toX + c.from.width() && y >= c.toY && y < c.toY + c.from.height();
          const uint16_t want = moved ? value(c.from.left + x - c.toX, c.from.top + y - c.toY) : value(x, y);
          ASSERT_EQ(out[y * 8 + x], want) << "keyed " << keyed << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(SurfaceTest, LockGivesTheRectanglesAddressAndPitch) {
  auto s = MakeSurface(5, 4);
  Paint(*s, [](uint32_t x, uint32_t y) { return y * 5 + x; });
  plat::SurfaceDesc desc;
  const Rect r{1, 2, 4, 4};
  ASSERT_EQ(s->Lock(&r, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
  EXPECT_EQ(desc.width, 3u);
  EXPECT_EQ(desc.height, 2u);
  // The pitch spans a row of the whole surface, 5 pixels of 2 bytes, not the 3-pixel rectangle.
  // The address is that of the rectangle's corner (1, 2), whose value is 2 * 5 + 1 = 11.
  EXPECT_EQ(desc.pitch, 10);
  EXPECT_EQ(*static_cast<uint16_t*>(desc.surface), 11);
  // A locked surface takes part in no blit and cannot be locked again.
  auto other = MakeSurface(5, 4);
  EXPECT_EQ(other->BltFast(0, 0, s.get(), nullptr, 0), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(s->BltFast(0, 0, other.get(), nullptr, 0), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(s->Lock(nullptr, &desc, 0), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(s->Unlock(nullptr), plat::DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), plat::DDERR_NOTLOCKED);
  const Rect bad{0, 0, 6, 1};
  EXPECT_EQ(s->Lock(&bad, &desc, 0), plat::DDERR_INVALIDRECT);
  EXPECT_EQ(s->Lock(nullptr, &desc, 0), plat::DD_OK);  // the refused lock left it unlocked
  s->Unlock(nullptr);
}

TEST_F(SurfaceTest, ALostSurfaceRefusesWorkUntilRestoredAndKeepsItsPixels) {
  auto a = MakeSurface(2, 2);
  auto b = MakeSurface(2, 2);
  Paint(*a, [](uint32_t, uint32_t) { return 5; });
  // Only a is lost: b keeps reporting DD_OK, although each blit between the two fails whichever
  // side a is on.
  plat::MarkSurfaceLostForTest(*a);
  plat::SurfaceDesc desc;
  EXPECT_EQ(a->IsLost(), plat::DDERR_SURFACELOST);
  EXPECT_EQ(a->Lock(nullptr, &desc, 0), plat::DDERR_SURFACELOST);
  EXPECT_EQ(b->BltFast(0, 0, a.get(), nullptr, 0), plat::DDERR_SURFACELOST);  // lost source
  EXPECT_EQ(a->BltFast(0, 0, b.get(), nullptr, 0), plat::DDERR_SURFACELOST);  // lost destination
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, 0, nullptr), plat::DDERR_SURFACELOST);
  EXPECT_EQ(b->IsLost(), plat::DD_OK);
  EXPECT_EQ(a->Restore(), plat::DD_OK);
  EXPECT_EQ(a->IsLost(), plat::DD_OK);
  EXPECT_EQ(Pixels(*a), std::vector<uint16_t>(4, 5));
}

TEST_F(SurfaceTest, AStillDrawingBlitterReportsAndDrawsNothingUntilItIsDone) {
  auto src = MakeSurface(2, 2);
  auto dst = MakeSurface(2, 2);
  Paint(*src, [](uint32_t, uint32_t) { return 9; });
  // The next two blits report a busy blitter even with the wait flag set, and BltFast and Blt use
  // up the same count. The third goes through.
  plat::display_test::InjectStillDrawing(2);
  EXPECT_EQ(dst->BltFast(0, 0, src.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DDERR_WASSTILLDRAWING);
  EXPECT_EQ(dst->Blt(nullptr, src.get(), nullptr, plat::DDBLT_WAIT, nullptr), plat::DDERR_WASSTILLDRAWING);
  EXPECT_EQ(Pixels(*dst), std::vector<uint16_t>(4, 0));
  EXPECT_EQ(dst->BltFast(0, 0, src.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  EXPECT_EQ(Pixels(*dst), std::vector<uint16_t>(4, 9));
}

}  // namespace
