/*
 * Checks how the back surface reaches the screen: plain and windowed copies, retries while the
 * device is busy, recovery of a lost primary, and the wait gate that a flip passes. Each test
 * starts the display through the fixture, paints the back surface, flips, and compares the screen
 * with the pixels it expects. Tests that cover both window modes reset everything inside their
 * loop, because the fixture resets only before and after a whole test.
 */
#include <gtest/gtest.h>

#include "platform/clock/wait_gate.h"
#include "w95_lib/display/tests/display_layer_fixture.h"

namespace {

using displaylayertest::DisplayLayerFixture;
using displaylayertest::kWindow;

class DisplayFlipTest : public DisplayLayerFixture {
 protected:
  // Neighbours in a row or a column always differ, so a copy that is one pixel or one row off
  // fails the comparison. Pattern(0, 0) is 0x5A5A and Pattern(1, 0) is 0x5A5D.
  static uint16_t Pattern(int32_t x, int32_t y) { return static_cast<uint16_t>((x * 7) ^ (y * 131) ^ 0x5A5A); }
};

TEST_F(DisplayFlipTest, AFlipCopiesTheBackSurfaceToTheScreen) {
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    ResetAll();
    Start(windowed);
    PaintBack(Pattern);
    DisplayFlip();
    EXPECT_EQ(gDisplayState.lastResult.load(), plat::DD_OK);
    EXPECT_TRUE(testsupport::Pixels16Equal("flip", Screen(), BackPixels(), 800, 600));
  }
}

TEST_F(DisplayFlipTest, AWindowedFlipCopiesTheClientAreaToItsPlace) {
  plat::DisplaySetWindowPlacementProvider([](plat::HWND, plat::WindowPlacement* p) {
    p->client = plat::Rect{0, 0, 780, 560};
    p->clientOrigin = plat::Point{10, 20};
    return true;
  });
  Start(true);
  PaintBack(Pattern);
  DisplayFlip();
  // The 780 x 560 client area lands on columns 10 to 789 and rows 20 to 579, so screen pixel (10,
  // 20) shows back pixel (0, 0). The border around it must stay 0.
  std::vector<uint16_t> want(800 * 600, 0);
  for (int y = 20; y < 580; ++y)
    for (int x = 10; x < 790; ++x) want[y * 800 + x] = Pattern(x - 10, y - 20);
  EXPECT_TRUE(testsupport::Pixels16Equal("windowed flip", Screen(), want, 800, 600));
}

TEST_F(DisplayFlipTest, ABusyCopyIsTriedAgainAndTheFrameCopiedOnce) {
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    ResetAll();
    Start(windowed);
    PaintBack(Pattern);
    const uint64_t before = plat::display_test::DesktopUpdateCount();
    plat::display_test::InjectStillDrawing(2);
    DisplayFlip();
    // One update in all: the busy attempts must not count as frames, and the retry must not copy
    // twice.
    EXPECT_EQ(plat::display_test::DesktopUpdateCount(), before + 1);
    EXPECT_EQ(gDisplayState.lastResult.load(), plat::DD_OK);
    EXPECT_EQ(Screen(), BackPixels());
  }
}

TEST_F(DisplayFlipTest, AFlipOntoALostScreenRestoresItAndSkipsThatFrame) {
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    ResetAll();
    Start(windowed);
    PaintBack([](int32_t, int32_t) { return 0x1111; });
    DisplayFlip();
    const auto shown = Screen();

    PaintBack(Pattern);
    plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
    // Counted after the loss, so the flip alone is measured: it restores the primary but copies
    // nothing, and the old picture stays.
    const uint64_t before = plat::display_test::DesktopUpdateCount();
    DisplayFlip();
    EXPECT_EQ(gDisplayState.primarySurface->IsLost(), plat::DD_OK);
    EXPECT_EQ(plat::display_test::DesktopUpdateCount(), before);
    EXPECT_EQ(Screen(), shown);

    DisplayFlip();  // the next flip shows the picture
    EXPECT_EQ(Screen(), BackPixels());
  }
}

TEST_F(DisplayFlipTest, NothingIsCopiedUnlessTheDisplayIsReady) {
  Start(false);
  PaintBack(Pattern);
  // The surfaces are still there, so the flag alone has to stop the copy.
  gDisplayState.ready = 0;
  DisplayFlip();
  EXPECT_EQ(Screen(), std::vector<uint16_t>(800 * 600, 0));
}

TEST_F(DisplayFlipTest, ClearBlackensTheBackSurfaceAndTheScreen) {
  for (bool windowed : {true, false}) {
    ResetAll();
    Start(windowed);
    PaintBack(Pattern);
    DisplayFlip();
    DisplayClear();
    EXPECT_EQ(BackPixels(), std::vector<uint16_t>(800 * 600, 0));
    EXPECT_EQ(Screen(), std::vector<uint16_t>(800 * 600, 0));
  }
}

TEST_F(DisplayFlipTest, ActivationRestoresALostScreenAndPresentsAgain) {
  // A lambda without captures can use only static variables here, and a static keeps its value
  // between runs, hence the reset below.
  static int presents;
  presents = 0;
  gDisplayPresentFrame = [] {
    ++presents;
    DisplayFlip();
  };
  Start(true);
  PaintBack(Pattern);

  DisplayRestoreIfLost();  // not lost: nothing to do
  EXPECT_EQ(presents, 0);

  plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
  DisplayRestoreIfLost();
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(gDisplayState.primarySurface->IsLost(), plat::DD_OK);
  EXPECT_EQ(Screen(), BackPixels());

  // Lost again, but now with the display not ready: the surface must stay lost and no frame may be
  // presented.
  plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
  gDisplayState.ready = 0;
  DisplayRestoreIfLost();
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(gDisplayState.primarySurface->IsLost(), plat::DDERR_SURFACELOST);
}

// A gate that counts its passes and the gate locks held at each.
class CountingGate final : public plat::WaitGate {
 public:
  // WaitUntil and Pause end up here too, so they count as passes and never block; the condition
  // given to WaitUntil is not looked at.
  void Pass() override {
    ++passes;
    if (plat::HeldGateLocks() != 0) ++passesWithLocks;
  }
  void WaitUntil(const std::function<bool()>&) override { Pass(); }
  void Wake() override {}
  void Pause(uint32_t) override { Pass(); }
  int passes = 0;
  int passesWithLocks = 0;
};

TEST_F(DisplayFlipTest, EveryFlipIsAWaitingPointPassedWithoutTheScreensLock) {
  Start(false);
  PaintBack(Pattern);
  CountingGate gate;
  {
    // The gate is declared outside this block so that it outlives its installation and its counts
    // can be read afterwards.
    plat::ScopedWaitGate install(&gate);
    DisplayFlip();
    EXPECT_EQ(gate.passes, 1);
    EXPECT_EQ(Screen(), BackPixels());
    PaintBack([](int32_t x, int32_t y) { return static_cast<uint16_t>(x + y); });
    DisplayFlipCopy();
    EXPECT_EQ(gate.passes, 1) << "the copy alone is no waiting point";
    EXPECT_EQ(Screen(), BackPixels());
    DisplayStateReset();  // not ready: still a waiting point
    DisplayFlip();
  }
  EXPECT_EQ(gate.passes, 2);
  EXPECT_EQ(gate.passesWithLocks, 0);
}

}  // namespace
