/*
 * Checks how a change of the desktop reaches whoever presents it. A change marks a frame as
 * pending and calls the repaint request; further changes ask for nothing until TakeFramePending
 * has taken that frame. The test class counts the requests, while the tests change the desktop
 * through blits, fills, locks, mode sets and DesktopPaint. They also check what a thread is told
 * when it already holds the primary through Lock.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/display_fixture.h"

namespace {

using displaytest::DisplayFixture;

class PresenterTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // Installed after the base SetUp, whose Reset would remove it. Reset also leaves no frame
    // pending, so the count starts at 0.
    plat::DisplaySetRepaintRequest([this] { ++requests; });
  }
  static bool TakePending() {
    // The frame lives only for this call, so the desktop's lock is free again when the test draws
    // next.
    plat::PrimaryFrame frame;
    return frame.TakeFramePending();
  }
  int requests = 0;
};

TEST_F(PresenterTest, ChangesOfThePrimaryAskForOneRepaintUntilTheFrameIsTaken) {
  auto primary = MakePrimary();
  auto back = MakeSurface(800, 600);
  Paint(*back, [](uint32_t x, uint32_t y) { return x ^ y; });
  const auto updates = plat::display_test::DesktopUpdateCount();

  ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  EXPECT_EQ(requests, 1);  // a frame is still pending
  // Updates count each change while requests count only the first one of a pending frame: two
  // copies give two updates but one request.
  EXPECT_EQ(plat::display_test::DesktopUpdateCount(), updates + 2);
  EXPECT_EQ(Desktop(), Pixels(*back));

  EXPECT_TRUE(TakePending());
  EXPECT_FALSE(TakePending());
  const plat::BltFx fx{3};
  // The pending frame has been taken, so this change asks again.
  ASSERT_EQ(primary->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DD_OK);
  EXPECT_EQ(requests, 2);
}

TEST_F(PresenterTest, WorkOffThePrimaryAsksForNothing) {
  auto primary = MakePrimary();
  auto a = MakeSurface(8, 8);
  auto b = MakeSurface(8, 8);
  ASSERT_EQ(a->BltFast(0, 0, b.get(), nullptr, 0), plat::DD_OK);
  // Reading from the primary does not change it either.
  const plat::Rect corner{0, 0, 8, 8};
  ASSERT_EQ(a->BltFast(0, 0, primary.get(), &corner, 0), plat::DD_OK);
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(TakePending());
}

TEST_F(PresenterTest, LockingThePrimaryChangesItAndAModeSetTellsTheNewSize) {
  auto primary = MakePrimary();
  plat::SurfaceDesc desc;
  ASSERT_EQ(primary->Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
  static_cast<uint16_t*>(desc.surface)[801] = 0xBEEF;  // (1, 1)
  // Nothing is asked for while the pixels may still be written; the request comes with Unlock.
  EXPECT_EQ(requests, 0);
  ASSERT_EQ(primary->Unlock(nullptr), plat::DD_OK);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Desktop()[801], 0xBEEF);
  // Taking the frame here is what lets the mode set below raise a second request.
  EXPECT_TRUE(TakePending());

  ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), plat::DD_OK);
  EXPECT_EQ(requests, 2);
  plat::PrimaryFrame frame;
  EXPECT_TRUE(frame.TakeFramePending());
  EXPECT_EQ(frame.width(), 640);
  EXPECT_EQ(frame.height(), 480);
  EXPECT_EQ(frame.pitchPixels(), 640);
  EXPECT_EQ(frame.layout(), plat::PixelLayout::Rgb565);
}

TEST_F(PresenterTest, TheLockingThreadsOwnBlitsReportBusyInsteadOfWaiting) {
  auto primary = MakePrimary();
  auto s = MakeSurface(4, 4);
  plat::SurfaceDesc desc;
  ASSERT_EQ(primary->Lock(nullptr, &desc, 0), plat::DD_OK);
  EXPECT_EQ(primary->BltFast(0, 0, s.get(), nullptr, 0), plat::DDERR_SURFACEBUSY);
  const plat::Rect corner{0, 0, 4, 4};
  // The primary is refused as a source as well as a target, since reading it needs the same lock
  // that this thread already holds.
  EXPECT_EQ(s->BltFast(0, 0, primary.get(), &corner, 0), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(primary->Lock(nullptr, &desc, 0), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), plat::DDERR_LOCKEDSURFACES);
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), plat::DD_OK);  // does not wait on itself
  EXPECT_EQ(primary->Unlock(nullptr), plat::DD_OK);
  EXPECT_EQ(primary->Unlock(nullptr), plat::DDERR_NOTLOCKED);
}

TEST_F(PresenterTest, APresenterArrivingWhileAFrameWaitsIsAskedAtOnce) {
  auto primary = MakePrimary();
  // Removes the counter from SetUp, so the fill below leaves a frame pending with nobody to ask.
  plat::DisplaySetRepaintRequest({});
  const plat::BltFx fx{1};
  ASSERT_EQ(primary->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DD_OK);
  int late = 0;
  plat::DisplaySetRepaintRequest([&late] { ++late; });
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(TakePending());
  // The frame was taken just above, so installing a request now must not call it and late stays at
  // 1.
  plat::DisplaySetRepaintRequest([&late] { ++late; });  // nothing waits now
  EXPECT_EQ(late, 1);
}

TEST_F(PresenterTest, WindowsFillTheDesktopUntilTheWindowSystemAnswers) {
  plat::WindowPlacement p;
  // No provider is set after Reset, so window 3 is given the whole 800 x 600 desktop at its
  // origin. Once a provider is set, its false is passed on and this default no longer applies.
  ASSERT_TRUE(plat::DisplayGetWindowPlacement(3, &p));
  EXPECT_EQ(p.client.right, 800);
  EXPECT_EQ(p.client.bottom, 600);
  EXPECT_EQ(p.clientOrigin.x, 0);
  plat::DisplaySetWindowPlacementProvider([](plat::HWND, plat::WindowPlacement*) { return false; });
  EXPECT_FALSE(plat::DisplayGetWindowPlacement(3, &p));
}

}  // namespace

namespace {

TEST_F(PresenterTest, AWindowPaintWritesThePictureAndAsksForOneRepaint) {
  auto primary = MakePrimary();
  {
    // The inner block sets when the paint ends: leaving it releases the desktop and raises the
    // request.
    plat::DesktopPaint paint;
    ASSERT_NE(paint.pixels(), nullptr);
    EXPECT_EQ(paint.width(), 800);
    EXPECT_EQ(paint.height(), 600);
    EXPECT_EQ(paint.pitchPixels(), 800);
    // Column 3 of row 2, as each row is 800 pixels long.
    paint.pixels()[2 * 800 + 3] = 0xBEEF;
    EXPECT_EQ(requests, 0) << "asked only once the paint has ended";
  }
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Desktop()[2 * 800 + 3], 0xBEEF);
  EXPECT_TRUE(TakePending());

  // A thread that holds the primary through Lock gets no pixels instead of
  // waiting on itself.
  plat::SurfaceDesc desc;
  ASSERT_EQ(primary->Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
  {
    plat::DesktopPaint paint;
    EXPECT_EQ(paint.pixels(), nullptr);
    EXPECT_EQ(paint.width(), 0);
  }
  // DD_OK here shows that the refused paint did not release the lock taken by Lock when it ended.
  ASSERT_EQ(primary->Unlock(nullptr), plat::DD_OK);
}

}  // namespace
