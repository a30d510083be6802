/*
 * Calls the display object as a program would and compares the result codes, surface descriptions
 * and desktop pixels it gets back. The fixture gives each test a reset 800 x 600 desktop and a
 * display object, dd, already at the normal cooperative level. Pixel tests paint a system-memory
 * surface, copy it to the primary and read the desktop back. The pixel layout, the placement
 * provider and armed faults are shared state outside dd, so the tests rely on the fixture's Reset
 * to keep them apart.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/display_fixture.h"

namespace {

using displaytest::DisplayFixture;
using plat::Rect;

class DirectDrawTest : public DisplayFixture {};

TEST_F(DirectDrawTest, CooperativeLevelsAreNormalOrExclusiveFullScreen) {
  struct Case {
    uint32_t flags;
    plat::HRESULT want;
  };
  // Normal stands alone and the two exclusive flags count only as a pair: half of the pair, a mix
  // with normal, or no flag at all is refused.
  const Case cases[] = {
      {plat::DDSCL_NORMAL, plat::DD_OK},
      {plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN, plat::DD_OK},
      {plat::DDSCL_EXCLUSIVE, plat::DDERR_INVALIDPARAMS},
      {plat::DDSCL_FULLSCREEN, plat::DDERR_INVALIDPARAMS},
      {plat::DDSCL_NORMAL | plat::DDSCL_EXCLUSIVE, plat::DDERR_INVALIDPARAMS},
      {0, plat::DDERR_INVALIDPARAMS},
  };
  for (const Case& c : cases) EXPECT_EQ(dd->SetCooperativeLevel(1, c.flags), c.want) << c.flags;
}

TEST_F(DirectDrawTest, ADisplayModeSizesTheDesktopAndBlackensIt) {
  auto primary = MakePrimary();
  // The desktop starts black, so it is painted white first; otherwise the first mode set would
  // pass the black check without having cleared anything.
  auto white = MakeSurface(800, 600);
  Paint(*white, [](uint32_t, uint32_t) { return 0xFFFF; });
  ASSERT_EQ(primary->BltFast(0, 0, white.get(), nullptr, 0), plat::DD_OK);

  struct Case {
    uint32_t width, height, bits;
    plat::HRESULT want;
  };
  // The order matters: the refused modes come after 800 x 600 was set, so each of them must leave
  // that size and its pixels alone.
  const Case cases[] = {
      {640, 480, 16, plat::DD_OK},         {800, 600, 16, plat::DD_OK},
      {800, 600, 32, plat::DDERR_INVALIDMODE}, {0, 600, 16, plat::DDERR_INVALIDMODE},
      {800, 5000, 16, plat::DDERR_INVALIDMODE},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    const auto before = Desktop(&width, &height);
    ASSERT_EQ(dd->SetDisplayMode(c.width, c.height, c.bits, 0, 0), c.want) << c.width << "x" << c.height;
    int w = 0, h = 0;
    const auto after = Desktop(&w, &h);
    if (c.want == plat::DD_OK) {
      EXPECT_EQ(w, static_cast<int>(c.width));
      EXPECT_EQ(h, static_cast<int>(c.height));
      // Desktop() returns pitch times height values, so this also checks that rows have no
      // padding: 640 x 480 must give exactly 307,200 zeros.
      EXPECT_EQ(after, std::vector<uint16_t>(c.width * c.height, 0));
      // The primary views the desktop at its new size.
      plat::SurfaceDesc desc;
      ASSERT_EQ(primary->GetSurfaceDesc(&desc), plat::DD_OK);
      EXPECT_EQ(desc.width, c.width);
      EXPECT_EQ(desc.height, c.height);
    } else {
      EXPECT_EQ(w, width);
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(DirectDrawTest, ThereIsOnePrimaryAtATimeAndOnlyAfterACooperativeLevel) {
  // dd already has a cooperative level from the fixture, so the failure on this second object
  // shows that the level is kept per display object.
  std::shared_ptr<plat::DirectDraw> fresh;
  ASSERT_EQ(plat::DirectDrawCreateEx(&fresh), plat::DD_OK);
  plat::SurfaceDesc primaryDesc;
  primaryDesc.flags = plat::DDSD_CAPS;
  primaryDesc.caps = plat::DDSCAPS_PRIMARYSURFACE;
  std::shared_ptr<plat::DirectDrawSurface> surface;
  EXPECT_EQ(fresh->CreateSurface(primaryDesc, &surface), plat::DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(surface, nullptr);

  auto first = MakePrimary();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsPrimary());
  EXPECT_EQ(dd->CreateSurface(primaryDesc, &surface), plat::DDERR_PRIMARYSURFACEALREADYEXISTS);
  // This drops the last pointer to the primary, which releases it and lets the next creation
  // succeed.
  first.reset();
  EXPECT_EQ(dd->CreateSurface(primaryDesc, &surface), plat::DD_OK);

  plat::SurfaceDesc sized = primaryDesc;
  sized.flags |= plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
  // The primary made just above has to go first, so that the failure below can come only from the
  // size flags and not from a primary that still exists.
  surface.reset();
  EXPECT_EQ(dd->CreateSurface(sized, &surface), plat::DDERR_INVALIDPARAMS);
}

TEST_F(DirectDrawTest, SystemMemorySurfacesNeedASensibleSize) {
  struct Case {
    uint32_t flags, width, height;
    plat::HRESULT want;
  };
  const uint32_t all = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
  // Fields count only when their flag is set: the second row has a height of 32 but no DDSD_HEIGHT
  // and is refused, and the third is refused for lacking DDSD_CAPS.
  const Case cases[] = {
      {all, 32, 32, plat::DD_OK},
      {plat::DDSD_CAPS | plat::DDSD_WIDTH, 32, 32, plat::DDERR_INVALIDPARAMS},
      {plat::DDSD_WIDTH | plat::DDSD_HEIGHT, 32, 32, plat::DDERR_INVALIDPARAMS},
      {all, 0, 32, plat::DDERR_INVALIDPARAMS},
      {all, 20000, 2, plat::DDERR_TOOBIGSIZE},
  };
  for (const Case& c : cases) {
    plat::SurfaceDesc desc;
    desc.flags = c.flags;
    desc.caps = plat::DDSCAPS_SYSTEMMEMORY;
    desc.width = c.width;
    desc.height = c.height;
    // A new null pointer for each row, so that a failed creation can be seen to leave it null.
    std::shared_ptr<plat::DirectDrawSurface> surface;
    EXPECT_EQ(dd->CreateSurface(desc, &surface), c.want) << c.width << "x" << c.height;
    EXPECT_EQ(surface != nullptr, c.want == plat::DD_OK);
  }
}

TEST_F(DirectDrawTest, AnInjectedCreationFailureHitsTheNthCallOnly) {
  // Counting from here, a is call 1 and succeeds, b is call 2 and fails, and c succeeds because
  // the fault is spent after one hit.
  plat::display_test::InjectCreateSurfaceFailure(2, plat::DDERR_OUTOFMEMORY);
  plat::SurfaceDesc desc;
  desc.flags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
  desc.width = desc.height = 4;
  std::shared_ptr<plat::DirectDrawSurface> a, b, c;
  EXPECT_EQ(dd->CreateSurface(desc, &a), plat::DD_OK);
  EXPECT_EQ(dd->CreateSurface(desc, &b), plat::DDERR_OUTOFMEMORY);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(dd->CreateSurface(desc, &c), plat::DD_OK);
}

TEST_F(DirectDrawTest, TheLayoutIs565UnlessSelectedAndSurfacesKeepTheirs) {
  // Made before the layout changes, so that it can be checked at the end to have kept its 5-6-5
  // masks.
  auto before = MakeSurface(2, 2);
  auto primary = MakePrimary();
  plat::SurfaceDesc desc;
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), plat::DD_OK);
  EXPECT_EQ(desc.pixelFormat.greenMask, 0x07E0u);
  EXPECT_EQ(desc.pixelFormat.redMask, 0xF800u);

  plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb555);
  EXPECT_EQ(plat::DisplayPixelLayout(), plat::PixelLayout::Rgb555);
  // The primary existed before the switch but reports the new masks, because it views the desktop,
  // whereas a system-memory surface keeps the layout it was made with.
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), plat::DD_OK);
  EXPECT_EQ(desc.pixelFormat.redMask, 0x7C00u);
  EXPECT_EQ(desc.pixelFormat.greenMask, 0x03E0u);
  EXPECT_EQ(desc.pixelFormat.blueMask, 0x001Fu);
  auto after = MakeSurface(2, 2);
  ASSERT_EQ(after->GetSurfaceDesc(&desc), plat::DD_OK);
  EXPECT_EQ(desc.pixelFormat.greenMask, 0x03E0u);
  ASSERT_EQ(before->GetSurfaceDesc(&desc), plat::DD_OK);
  EXPECT_EQ(desc.pixelFormat.greenMask, 0x07E0u);
  EXPECT_EQ(desc.caps, plat::DDSCAPS_SYSTEMMEMORY);
  // The pitch is in bytes: 2 pixels of 2 bytes each make 4.
  EXPECT_EQ(desc.pitch, 4);
}

TEST_F(DirectDrawTest, AClipperKeepsBlitsOntoThePrimaryInsideItsWindow) {
  // Window 7's client area is 100 x 40 at (300, 200) of the desktop.
  plat::DisplaySetWindowPlacementProvider([](plat::HWND window, plat::WindowPlacement* p) {
    if (window != 7) return false;
    p->client = Rect{0, 0, 100, 40};
    p->clientOrigin = plat::Point{300, 200};
    return true;
  });
  auto primary = MakePrimary();
  std::shared_ptr<plat::DirectDrawClipper> clipper;
  ASSERT_EQ(dd->CreateClipper(0, &clipper), plat::DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, 7), plat::DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper), plat::DD_OK);
  clipper.reset();  // the primary keeps its own reference

  auto picture = MakeSurface(200, 100);
  // The values run from 1 to 20,000, so each source pixel is distinct and 0 can only mean that the
  // desktop was not drawn on.
  Paint(*picture, [](uint32_t x, uint32_t y) { return 1 + y * 200 + x; });
  // The same size as the picture, since a Blt does not stretch. Clipping must not shift the
  // source: desktop pixel (300, 200) shows picture pixel (50, 20), which is 1 + 20 * 200 + 50 =
  // 4051.
  const Rect to{250, 180, 450, 280};
  ASSERT_EQ(primary->Blt(&to, picture.get(), nullptr, plat::DDBLT_WAIT, nullptr), plat::DD_OK);
  const auto desk = Desktop();
  // The loops reach 10 pixels beyond the target on each side, so drawing outside the window or the
  // target would be noticed.
  for (int y = 170; y < 290; ++y) {
    for (int x = 240; x < 460; ++x) {
      const bool inWindow = x >= 300 && x < 400 && y >= 200 && y < 240;
      const uint16_t want = inWindow ? static_cast<uint16_t>(1 + (y - 180) * 200 + (x - 250)) : 0;
      ASSERT_EQ(desk[y * 800 + x], want) << x << "," << y;
    }
  }
  // A window partly off the desktop: the part on it is drawn.
  plat::DisplaySetWindowPlacementProvider([](plat::HWND, plat::WindowPlacement* p) {
    p->client = Rect{0, 0, 100, 40};
    p->clientOrigin = plat::Point{750, 580};
    return true;
  });
  // The rectangle leaves the 800 x 600 desktop, which is accepted because a clipper is attached.
  // Only its upper left 50 x 20 pixels, x from 750 and y from 580, land on the desktop.
  const Rect offDesktop{750, 580, 850, 620};
  const plat::BltFx grey{0x4208};
  ASSERT_EQ(primary->Blt(&offDesktop, nullptr, nullptr, plat::DDBLT_COLORFILL, &grey), plat::DD_OK);
  auto corner = Desktop();
  for (int y = 570; y < 600; ++y)
    for (int x = 740; x < 800; ++x) ASSERT_EQ(corner[y * 800 + x], x >= 750 && y >= 580 ? 0x4208 : 0) << x << "," << y;
  // Paint writes through Lock, which the clipper does not limit, so the whole desktop turns black
  // and the repeated Blt can reproduce desk exactly.
  Paint(*primary, [](uint32_t, uint32_t) { return 0; });
  plat::DisplaySetWindowPlacementProvider([](plat::HWND window, plat::WindowPlacement* p) {
    if (window != 7) return false;
    p->client = Rect{0, 0, 100, 40};
    p->clientOrigin = plat::Point{300, 200};
    return true;
  });
  ASSERT_EQ(primary->Blt(&to, picture.get(), nullptr, plat::DDBLT_WAIT, nullptr), plat::DD_OK);
  // A clipper whose window is unknown shows nothing.
  std::shared_ptr<plat::DirectDrawClipper> gone;
  dd->CreateClipper(0, &gone);
  // The provider answers false for window 8. The fill still returns DD_OK but has nowhere to draw,
  // so the desktop must stay equal to desk.
  gone->SetHWnd(0, 8);
  primary->SetClipper(gone);
  const plat::BltFx fx{0xFFFF};
  ASSERT_EQ(primary->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DD_OK);
  EXPECT_EQ(Desktop(), desk);
  // Only a primary takes a clipper.
  EXPECT_EQ(picture->SetClipper(gone), plat::DDERR_INVALIDSURFACETYPE);
}

}  // namespace
