// The frame present: the back surface shown with the cursor over it, the back
// surface left as the game drew it, screen shots with the cursor in them, and
// a mouse move during a present.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/win/desktop.h"
#include "platform/win/null_backend.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/screenshot/screen_shot.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using inputtest::CursorFixture;

class Present : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    ScreenShotReset();
  }
  void TearDown() override {
    plat::DisplaySetRepaintRequest({});
    CursorFixture::TearDown();
  }
  // Runs `action` on the thread that next changes the screen, right after the
  // change (the presenter's repaint request).
  static void OnNextScreenChange(std::function<void()> action) {
    { plat::PrimaryFrame frame; frame.TakeFramePending(); }
    plat::DisplaySetRepaintRequest(std::move(action));
  }
  int Shots() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) n += entry.path().extension() == ".jpg";
    return n;
  }
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(Present, TheFrameIsShownWithTheCursorAndTheBackSurfaceStaysAsDrawn) {
  MoveMouse(250, 150);
  CursorShow();
  PaintBack(1);
  DisplayPresent();
  EXPECT_EQ(Screen(), Expected(1, 0, 250, 150));
  for (int y = 150; y < 182; ++y)
    for (int x = 250; x < 282; ++x) ASSERT_EQ(BackAt(x, y), Background(1, x, y));
  EXPECT_EQ(gSoftwareCursor.presentBusy.load(), 0);

  // What lies under the cursor now is the new frame: a move uncovers it.
  MoveMouse(600, 500);
  EXPECT_EQ(Screen(), Expected(1, 0, 600, 500));
}

TEST_F(Present, AHiddenCursorPresentsThePlainFrame) {
  PaintBack(2);
  DisplayPresentFrame();
  EXPECT_EQ(Screen(), Expected(2, -1, 0, 0));
}

TEST_F(Present, AShownCursorOnADisplayThatIsNotReadyPresentsNothing) {
  PaintBack(0);
  DisplayFlip();
  CursorShow();
  PaintBack(3);
  gDisplayState.ready = 0;
  DisplayPresent();
  gDisplayState.ready = 1;
  EXPECT_EQ(Screen(), Expected(0, 0, 0, 0));
}

TEST_F(Present, ScreenShotsAreTakenOnceOnRequestOrAtEveryPresent) {
  gInputState.screenShotRequest = 1;
  DisplayPresent();
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(gInputState.screenShotRequest.load(), 0);
  DisplayPresent();
  EXPECT_EQ(Shots(), 1);

  gInputState.screenShotContinuous = 1;
  MoveMouse(20, 20);
  CursorShow();
  DisplayPresent();
  DisplayPresent();
  EXPECT_EQ(Shots(), 3);
  EXPECT_EQ(gInputState.screenShotContinuous.load(), 1);
}

TEST_F(Present, TheShotHoldsTheCursor) {
  // The shot is taken from the back surface while the cursor is drawn on it:
  // seen here through the screen-shot writer's input, the back surface at the
  // moment of the copy to the screen.
  MoveMouse(40, 30);
  CursorShow();
  PaintBack(4);
  static std::vector<uint16_t> backAtFlip;
  OnNextScreenChange([] {
    const auto* p = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels);
    backAtFlip.assign(p, p + 800 * 600);
  });
  gInputState.screenShotRequest = 1;
  DisplayPresent();
  EXPECT_EQ(backAtFlip, Expected(4, 0, 40, 30));
  EXPECT_EQ(Shots(), 1);
}

TEST_F(Present, AMoveDuringAPresentDoesNotDrawAndThePresentDrawsTheCursorWhereItWent) {
  MoveMouse(100, 100);
  CursorShow();
  PaintBack(5);
  // The copy to the screen asks the presenter for a repaint; at that moment
  // the window thread moves the mouse.
  static std::vector<uint16_t> screenAfterMove;
  static bool drawnDuringPresent = true;
  OnNextScreenChange([] {
    std::thread window([] { MoveMouse(300, 200); });
    window.join();
    screenAfterMove = Screen();
    drawnDuringPresent = gSoftwareCursor.presentBusy.load() == 0;
  });
  DisplayPresent();
  plat::DisplaySetRepaintRequest({});
  EXPECT_FALSE(drawnDuringPresent);
  EXPECT_EQ(screenAfterMove, Expected(5, 0, 100, 100)) << "the move did not draw on the screen";
  EXPECT_EQ(Screen(), Expected(5, 0, 300, 200)) << "the present put the cursor where the mouse went";
  MoveMouse(700, 10);
  EXPECT_EQ(Screen(), Expected(5, 0, 700, 10)) << "and what lay under it is right";
}

TEST_F(Present, TheWindowThreadRestoringALostScreenShowsTheFrameAndCursorWithoutTouchingTheBackSurface) {
  MoveMouse(64, 48);
  CursorShow();
  PaintBack(6);
  DisplayPresent();
  plat::NullBackend backend;
  plat::WindowSystemInit(backend);  // this thread becomes the window thread
  // The game thread has drawn half of its next frame when the screen is lost.
  PaintBack(7);
  plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
  DisplayRestoreIfLost();
  plat::WindowSystemShutdown();
  EXPECT_EQ(Screen(), Expected(7, 0, 64, 48));
  for (int y = 48; y < 80; ++y)
    for (int x = 64; x < 96; ++x) ASSERT_EQ(BackAt(x, y), Background(7, x, y));
  MoveMouse(400, 400);
  EXPECT_EQ(Screen(), Expected(7, 0, 400, 400));
}

}  // namespace
