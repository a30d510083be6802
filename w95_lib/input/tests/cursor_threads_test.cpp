// The cursor between the window thread, which moves it on every mouse move, and
// the game thread, which shows, hides and changes it and presents frames. Run
// under ThreadSanitizer by `make tsan`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/display/test_hooks.h"
#include "platform/win/desktop.h"
#include "platform/win/null_backend.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using inputtest::CursorFixture;
using inputtest::Key;

class CursorThreads : public CursorFixture {};

TEST_F(CursorThreads, TheCursorFollowsThePointerWhileTheGameThreadIsBusy) {
  PaintBack(0);
  DisplayFlip();
  std::atomic<bool> shown{false};
  std::thread game([&] {
    CursorShow();
    shown = true;
    InputWaitKey();  // busy with something else: waiting here
  });
  while (!shown.load() || !InputGameThreadWaiting()) std::this_thread::yield();
  for (int i = 1; i <= 5; ++i) {
    MoveMouse(100 * i, 80 * i);
    EXPECT_EQ(Screen(), Expected(0, 0, 100 * i, 80 * i)) << "move " << i;
  }
  InputHandleMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE, Key(0x01));
  game.join();
}

TEST_F(CursorThreads, MovesPresentsImageChangesAndModeSetsLeaveAConsistentScreen) {
  constexpr int kFrames = 120;
  gSoftwareCursor.hotSpot[1] = CursorHotSpot{16, 16};
  gSoftwareCursor.hotSpot[2] = CursorHotSpot{31, 0};
  std::atomic<bool> done{false};
  std::thread window([&] {
    for (int i = 0; !done.load(); ++i) {
      const int x = (i * 37) % 840 - 20;
      const int y = (i * 23) % 640 - 20;
      MoveMouse(x < 0 ? 0 : x, y < 0 ? 0 : y);
    }
  });

  MoveMouse(5, 5);
  CursorShow();
  int frame = 0;
  for (frame = 1; frame <= kFrames; ++frame) {
    PaintBack(frame);
    DisplayPresent();
    if (frame % 10 == 0) CursorSetImage(frame / 10 % 3);
    if (frame % 25 == 0) CursorHide();
    if (frame % 25 == 3) CursorShow();
    if (frame % 50 == 0) {
      ASSERT_EQ(DisplaySetMode(inputtest::kWindow, 800, 600, 16), plat::DD_OK);
    }
  }
  PaintBack(kFrames);
  DisplayPresent();
  done = true;
  window.join();

  const int n = gSoftwareCursor.imageIndex.load();
  const bool shown = gSoftwareCursor.shown.load() != 0;
  const int left = gInputState.mouseX.load() - gSoftwareCursor.hotSpot[n].x;
  const int top = gInputState.mouseY.load() - gSoftwareCursor.hotSpot[n].y;
  EXPECT_EQ(gSoftwareCursor.drawnX.load(), left);
  EXPECT_EQ(gSoftwareCursor.drawnY.load(), top);
  EXPECT_EQ(Screen(), Expected(kFrames, shown ? n : -1, left, top)) << "no trace of an earlier cursor or frame";
  EXPECT_EQ(gSoftwareCursor.presentBusy.load(), 0);
}

TEST_F(CursorThreads, TheWindowThreadRestoresALostScreenWhileTheGameThreadMakesTheCursor) {
  // The window thread reads the display's present on activation while the
  // game thread installs the cursor's present by making its surfaces.
  CursorReleaseSurfaces();
  gDisplayPresentFrame = DisplayFlip;
  std::atomic<bool> done{false};
  std::thread window([&] {
    plat::NullBackend backend;
    plat::WindowSystemInit(backend);
    while (!done.load()) {
      plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
      DisplayRestoreIfLost();
    }
    plat::WindowSystemShutdown();
  });
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(CursorCreateSurfaces());
    CursorReleaseSurfaces();
  }
  done = true;
  window.join();
  EXPECT_EQ(gDisplayPresentFrame.load(), &DisplayPresent);
}

}  // namespace
