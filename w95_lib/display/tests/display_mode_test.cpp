/*
 * Checks what a mode set leaves in gDisplayState and what remains of it after a failure or a
 * shut-down. The fixture's Start stores the wanted mode and runs DisplayInit; later changes go
 * through DisplaySetMode, which needs the display object that DisplayInit leaves behind. Failures
 * are injected into surface creation or provoked with a bad depth, a missing display object or an
 * unknown window. Throughout, `ready` may be 1 only after a mode set has fully succeeded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/tests/display_layer_fixture.h"

namespace {

using displaylayertest::DisplayLayerFixture;
using displaylayertest::kWindow;

class DisplayModeTest : public DisplayLayerFixture {};

// The expected colour constants of one layout. The two tables below fill it by position, so the
// order of the fields matters.
struct Constants {
  uint32_t redMask, greenMask, blueMask, is555;
  int32_t redShift, greenShift, blueShift;
  uint32_t redUnit, greenUnit, blueUnit, stepDownMask, redBlueMask, greenOnlyMask, redBlueGreen, greenRedBlue;
};
// The later values follow from the first ones: the units add up to 0x821, whose complement is
// 0xFFFFF7DE, and red | blue is 0xF81F.
constexpr Constants k565{0xF800, 0x07E0, 0x001F, 0, 11, 5, 0, 0x800, 0x20, 1,
                         0xFFFFF7DE, 0xF81F, 0x07E0, 0xF81F07E0, 0x07E0F81F};
// Here red's unit is 0x400, so the units add up to 0x421 and the complement is 0xFFFFFBDE. Green
// loses its top bit and becomes 0x03E0.
constexpr Constants k555{0x7C00, 0x03E0, 0x001F, 1, 10, 5, 0, 0x400, 0x20, 1,
                         0xFFFFFBDE, 0x7C1F, 0x03E0, 0x7C1F03E0, 0x03E07C1F};

// Reads the live state, so a mode set must have run first. EXPECT lets one run report each
// constant that is wrong.
void ExpectConstants(const Constants& c) {
  const DisplayState& d = gDisplayState;
  EXPECT_EQ(d.redMask, c.redMask);
  EXPECT_EQ(d.greenMask, c.greenMask);
  EXPECT_EQ(d.blueMask, c.blueMask);
  EXPECT_EQ(d.is555, c.is555);
  EXPECT_EQ(d.redShift, c.redShift);
  EXPECT_EQ(d.greenShift, c.greenShift);
  EXPECT_EQ(d.blueShift, c.blueShift);
  EXPECT_EQ(d.redUnit, c.redUnit);
  EXPECT_EQ(d.greenUnit, c.greenUnit);
  EXPECT_EQ(d.blueUnit, c.blueUnit);
  EXPECT_EQ(d.stepDownMask, c.stepDownMask);
  EXPECT_EQ(d.redBlueMask, c.redBlueMask);
  EXPECT_EQ(d.greenOnlyMask, c.greenOnlyMask);
  EXPECT_EQ(d.redBlueGreenMask, c.redBlueGreen);
  EXPECT_EQ(d.greenRedBlueMask, c.greenRedBlue);
}

TEST_F(DisplayModeTest, EveryModeGivesTheConstantsOfThePrimarysLayout) {
  struct Case {
    bool windowed;
    int32_t width, height;
    plat::PixelLayout layout;
  };
  const Case cases[] = {
      {true, 800, 600, plat::PixelLayout::Rgb565},  {false, 800, 600, plat::PixelLayout::Rgb565},
      {true, 640, 480, plat::PixelLayout::Rgb565},  {false, 640, 480, plat::PixelLayout::Rgb565},
      {true, 800, 600, plat::PixelLayout::Rgb555},  {false, 800, 600, plat::PixelLayout::Rgb555},
      {true, 640, 480, plat::PixelLayout::Rgb555},  {false, 640, 480, plat::PixelLayout::Rgb555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.windowed ? "windowed " : "full screen ") << c.width << "x" << c.height
                                    << (c.layout == plat::PixelLayout::Rgb555 ? " 5-5-5" : " 5-6-5"));
    // Without the reset, constants left by the case before could hide a mode set that fails to
    // write them.
    ResetAll();
    Start(c.windowed, c.width, c.height, c.layout);
    const DisplayState& d = gDisplayState;
    ExpectConstants(c.layout == plat::PixelLayout::Rgb555 ? k555 : k565);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.pitch, c.width);
    EXPECT_EQ(d.lastResult.load(), plat::DD_OK);
    const plat::Rect whole{0, 0, c.width, c.height};
    // Compares the whole rectangle as bytes. With no placement provider installed, a windowed
    // display is also expected at the desktop's origin, so one rectangle serves both modes.
    EXPECT_EQ(std::memcmp(&d.sourceRect, &whole, sizeof whole), 0);
    EXPECT_EQ(std::memcmp(&d.screenRect, &whole, sizeof whole), 0);
    ASSERT_NE(d.backPixels, nullptr);
    ASSERT_EQ(d.rowOffset.size(), static_cast<size_t>(c.height));
    // Rows are two bytes a pixel with no padding: at 800 x 600, row 1 starts at byte 1600 and the
    // last row at 599 x 1600 = 958400.
    EXPECT_EQ(d.rowOffset[1], static_cast<uint32_t>(c.width * 2));
    EXPECT_EQ(d.rowOffset.back(), static_cast<uint32_t>((c.height - 1) * c.width * 2));
    // The back surface is plain memory: writing its last pixel stays inside it.
    reinterpret_cast<uint16_t*>(d.backPixels + d.rowOffset.back())[c.width - 1] = 0x1234;
    plat::PrimaryFrame frame;
    EXPECT_EQ(frame.width(), c.width);
    EXPECT_EQ(frame.height(), c.height);
  }
}

TEST_F(DisplayModeTest, TheBlendTablesFollowTheLayout) {
  Start(false);
  // Mode 1 gives 1 x 64 / (64 - 63) = 64, capped at 63; a table built for 32 levels could not hold
  // this.
  EXPECT_EQ(gBlendTables.green[1][1][63], 63 << 5);  // 64 green levels
  EXPECT_EQ(gBlendTables.red[2][0][31], 31 << 11);
  ASSERT_EQ(DisplaySetMode(kWindow, 800, 600, 16), plat::DD_OK);
  DisplayShutdown(kWindow);
  // The layout is chosen while no surfaces exist, and the next mode set has to pick it up and
  // rebuild the tables.
  plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb555);
  ASSERT_EQ(DisplaySetMode(kWindow, 800, 600, 16), plat::DD_OK);
  EXPECT_EQ(gBlendTables.green[1][1][31], 31 << 5);
  // Source level 63 is beyond the 32 levels of 5-5-5, so the entry left by the 5-6-5 build must be
  // gone.
  EXPECT_EQ(gBlendTables.green[1][1][63], 0);
  EXPECT_EQ(gBlendTables.red[2][0][31], 31 << 10);
}

TEST_F(DisplayModeTest, TheProgramsSetUpRunsOnceAtTheEndBeforeTheDisplayIsReady) {
  static int calls;
  static bool sawReady, sawBack;
  static int32_t sawWidth;
  calls = 0;
  // The hook records what it sees at the moment it is called, since `ready` has changed by the
  // time the mode set returns.
  gLibHooks.ScreenSetupForMode = [] {
    ++calls;
    sawReady = gDisplayState.ready.load() != 0;
    // Looks for 480 rows, so the first call, at 600, stores false and only the 640 x 480 mode set
    // can make it true.
    sawBack = gDisplayState.backPixels != nullptr && gDisplayState.rowOffset.size() == 480;
    sawWidth = gDisplayState.width;
  };
  Start(true);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(DisplaySetMode(kWindow, 640, 480, 16), plat::DD_OK);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(sawReady);
  EXPECT_TRUE(sawBack);
  EXPECT_EQ(sawWidth, 640);
  EXPECT_EQ(gDisplayState.ready.load(), 1);
}

TEST_F(DisplayModeTest, AFailingCallTearsTheDisplayDownAndIsReturned) {
  // The first start must succeed, so that each failing mode set has live surfaces to tear down.
  Start(true);
  struct Case {
    const char* what;
    int failingCreate;  // 1 the primary, 2 the back surface; 0 none
    int32_t bitsPerPixel;
    plat::HRESULT want;
  };
  const Case cases[] = {
      {"primary", 1, 16, plat::DDERR_OUTOFMEMORY},
      {"back surface", 2, 16, plat::DDERR_OUTOFMEMORY},
      {"24 bits", 0, 24, plat::DDERR_INVALIDMODE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number picks which surface creation of the coming mode set fails. The 24-bit case
    // injects nothing, as the depth itself is refused.
    if (c.failingCreate) plat::display_test::InjectCreateSurfaceFailure(c.failingCreate, c.want);
    EXPECT_EQ(DisplaySetMode(kWindow, 800, 600, c.bitsPerPixel), c.want);
    EXPECT_EQ(gDisplayState.lastResult.load(), c.want);
    EXPECT_EQ(gDisplayState.ready.load(), 0);
    EXPECT_EQ(gDisplayState.primarySurface, nullptr);
    EXPECT_EQ(gDisplayState.backSurface, nullptr);
    EXPECT_EQ(gDisplayState.backPixels, nullptr);
    // Nothing to fade or flip into.
    ScreenFadeOut();
    DisplayFlip();
    // The display object stays; the next mode set works again.
    ASSERT_EQ(DisplaySetMode(kWindow, 800, 600, 16), plat::DD_OK);
  }
}

TEST_F(DisplayModeTest, AFailedStartNamesTheFailure) {
  // The second creation is the back surface, so the start fails with the primary already made. The
  // size and depth are the state's defaults.
  plat::display_test::InjectCreateSurfaceFailure(2, plat::DDERR_OUTOFVIDEOMEMORY);
  gDisplayState.windowed = 1;
  EXPECT_EQ(DisplayInit(kWindow), plat::DDERR_OUTOFVIDEOMEMORY);
  // The test never calls DirectDrawErrorName, so DisplayInit must have filled in the name itself.
  EXPECT_STREQ(gDisplayState.lastErrorName, "DDERR_OUTOFVIDEOMEMORY");
  EXPECT_EQ(gDisplayState.ready.load(), 0);
  EXPECT_NE(gDisplayState.directDraw, nullptr);
}

TEST_F(DisplayModeTest, WithoutADisplayObjectAModeSetFailsWithMinusOne) {
  // SetUp has just reset the state and DisplayInit has not run, so directDraw is still null.
  EXPECT_EQ(DisplaySetMode(kWindow, 800, 600, 16), -1);
  EXPECT_EQ(gDisplayState.ready.load(), 0);
}

TEST_F(DisplayModeTest, ShutDownReleasesTheSurfacesAndKeepsTheDisplayObject) {
  Start(false);
  DisplayShutdown(kWindow);
  EXPECT_EQ(gDisplayState.ready.load(), 0);
  EXPECT_EQ(gDisplayState.primarySurface, nullptr);
  EXPECT_EQ(gDisplayState.backSurface, nullptr);
  EXPECT_EQ(gDisplayState.backPixels, nullptr);
  ASSERT_NE(gDisplayState.directDraw, nullptr);
  // Shut-down must also give up exclusive mode, and the kept object must then serve a new mode set
  // without another DisplayInit.
  EXPECT_EQ(gDisplayState.directDraw->cooperativeLevel(), plat::DDSCL_NORMAL);
  EXPECT_EQ(DisplaySetMode(kWindow, 800, 600, 16), plat::DD_OK);
}

TEST_F(DisplayModeTest, AWindowTakesItsClientAreaAndItsPlaceOnTheDesktop) {
  plat::DisplaySetWindowPlacementProvider([](plat::HWND window, plat::WindowPlacement* p) {
    if (window != kWindow) return false;
    p->client = plat::Rect{0, 0, 780, 560};
    p->clientOrigin = plat::Point{10, 20};
    return true;
  });
  Start(true);
  // The screen rectangle is the client rectangle moved by its origin: right is 10 + 780 = 790,
  // bottom is 20 + 560 = 580.
  const plat::Rect source{0, 0, 780, 560}, screen{10, 20, 790, 580};
  EXPECT_EQ(std::memcmp(&gDisplayState.sourceRect, &source, sizeof source), 0);
  EXPECT_EQ(std::memcmp(&gDisplayState.screenRect, &screen, sizeof screen), 0);
  // An unknown window cannot be shown.
  EXPECT_EQ(DisplaySetMode(99, 800, 600, 16), plat::DDERR_NOHWND);
}

}  // namespace
