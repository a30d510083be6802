// The software cursor on the game thread and its moves by the window thread's
// hook: surfaces, show and hide, clipping at the screen's edges, image changes,
// a move during a present, and the pointer put where the cursor is.
#include <gtest/gtest.h>

#include <thread>

#include "platform/display/test_hooks.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/window.h"
#include "w95_lib/display/direct_draw_error_name.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using inputtest::CursorFixture;

class Cursor : public CursorFixture {
 protected:
  // A plain frame on the screen, the cursor shown over it at (x, y) - hot spot.
  void ShowAt(int x, int y, int frame = 0) {
    // The frame is put on the screen before the cursor appears, so the background that Expected
    // compares with is known. The pointer moves first, so the cursor's first drawing is already at
    // its place.
    PaintBack(frame);
    DisplayFlip();
    MoveMouse(x, y);
    CursorShow();
  }
};

TEST_F(Cursor, SurfacesThatCannotBeMadeAreAllReleasedAndNamed) {
  CursorReleaseSurfaces();
  // The failure is injected into the run of 100 images, so the null checks below cover the release
  // of surfaces already made as well as the one refused.
  plat::display_test::InjectCreateSurfaceFailure(40, plat::DDERR_OUTOFMEMORY);
  EXPECT_FALSE(CursorCreateSurfaces());
  EXPECT_EQ(gSoftwareCursor.surfacesCreated.load(), 0);
  for (const auto& image : gSoftwareCursor.images) EXPECT_EQ(image, nullptr);
  EXPECT_EQ(gSoftwareCursor.saveUnder, nullptr);
  EXPECT_STREQ(gDisplayState.lastErrorName, "DDERR_OUTOFMEMORY");

  // Image memory makes them when asked, and only for 0-99.
  EXPECT_EQ(CursorImageMemory(100), nullptr);
  EXPECT_EQ(CursorImageMemory(-1), nullptr);
  // The failed attempt left no surfaces, so a pointer for 99, the last valid index, means that
  // they have been made on demand.
  EXPECT_NE(CursorImageMemory(99), nullptr);
  EXPECT_EQ(gSoftwareCursor.surfacesCreated.load(), 1);
  EXPECT_NE(gSoftwareCursor.workSurface, nullptr);
}

TEST_F(Cursor, MakingTheSurfacesInstallsThePresentWithTheCursor) {
  // The body only reads the pointer, so it relies on the fixture having made the surfaces.
  EXPECT_EQ(gDisplayPresentFrame.load(), &DisplayPresent);
}

TEST_F(Cursor, ShowDrawsTheImageAtItsHotSpotAndHideRestoresTheScreen) {
  gSoftwareCursor.hotSpot[0] = CursorHotSpot{3, 4};
  ShowAt(100, 200);
  EXPECT_EQ(gSoftwareCursor.drawnX.load(), 97);
  EXPECT_EQ(gSoftwareCursor.drawnY.load(), 196);
  // Expected takes the background frame, the image index (-1 for no cursor) and the image's top
  // left corner, here 100 - 3 and 200 - 4.
  EXPECT_EQ(Screen(), Expected(0, 0, 97, 196)) << "transparent pixels show the screen";
  CursorShow();
  EXPECT_EQ(Screen(), Expected(0, 0, 97, 196)) << "showing twice draws once";
  CursorHide();
  EXPECT_EQ(Screen(), Expected(0, -1, 0, 0));
  EXPECT_EQ(gSoftwareCursor.shown.load(), 0);
}

// A pointer position and a hot spot whose difference puts the image's corner partly off the
// screen.
struct EdgeCase {
  const char* name;
  int mouseX, mouseY;
  CursorHotSpot hot;
};

class CursorEdges : public Cursor, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CursorEdges, OnlyThePartOnTheScreenIsDrawnAndRestored) {
  const EdgeCase& c = GetParam();
  gSoftwareCursor.hotSpot[0] = c.hot;
  ShowAt(c.mouseX, c.mouseY);
  EXPECT_EQ(Screen(), Expected(0, 0, c.mouseX - c.hot.x, c.mouseY - c.hot.y));
  // Moving to the middle tests the clipped restore: a wrong part put back at the edge would show
  // up in the comparison of the whole screen.
  MoveMouse(400, 300);
  EXPECT_EQ(Screen(), Expected(0, 0, 400 - c.hot.x, 300 - c.hot.y));
  CursorHide();
  EXPECT_EQ(Screen(), Expected(0, -1, 0, 0));
}

// The corners come out at x -5 for Left, y -7 for Top and (-30, -30) for TopLeftCorner, which
// leaves 2 x 2 pixels visible. BottomRightCorner leaves a single pixel of an 800 x 600 screen. The
// names become parts of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(All, CursorEdges,
                         ::testing::Values(EdgeCase{"Left", 0, 100, {5, 0}}, EdgeCase{"Top", 50, 2, {0, 9}},
                                           EdgeCase{"TopLeftCorner", 1, 1, {31, 31}},
                                           EdgeCase{"Right", 790, 10, {0, 0}}, EdgeCase{"Bottom", 10, 599, {0, 0}},
                                           EdgeCase{"BottomRightCorner", 799, 599, {0, 0}}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST_F(Cursor, AtXMinusFiveOnlyColumnsFiveToThirtyOneAreDrawnFromColumnZero) {
  gSoftwareCursor.hotSpot[0] = CursorHotSpot{5, 0};
  ShowAt(0, 100);
  const std::vector<uint16_t> screen = Screen();
  for (int y = 0; y < kCursorSide; ++y) {
    // Screen column 0 shows image column 5 and column 26 shows column 31, the last one; column 27
    // must be background again. The pixels are compared one by one here, without Expected.
    for (int x = 0; x < 27; ++x) EXPECT_EQ(ScreenAt(screen, x, 100 + y), ImagePixel(0, x + 5, y)) << x << "," << y;
    EXPECT_EQ(ScreenAt(screen, 27, 100 + y), Background(0, 27, 100 + y));
  }
}

TEST_F(Cursor, ChangingTheImageRedrawsItAtTheNewHotSpot) {
  gSoftwareCursor.hotSpot[1] = CursorHotSpot{16, 16};
  ShowAt(300, 300);
  CursorSetImage(1);
  EXPECT_EQ(gSoftwareCursor.imageIndex.load(), 1);
  EXPECT_EQ(Screen(), Expected(0, 1, 284, 284));
  CursorSetImage(100);
  CursorSetImage(-1);
  EXPECT_EQ(gSoftwareCursor.imageIndex.load(), 1) << "no such image";
  CursorHide();
  CursorSetImage(2);
  EXPECT_EQ(Screen(), Expected(0, -1, 0, 0)) << "a hidden cursor changes without drawing";
  CursorShow();
  // Image 2 keeps a hot spot of (0, 0), so its corner is the pointer's own position.
  EXPECT_EQ(Screen(), Expected(0, 2, 300, 300));
}

TEST_F(Cursor, AMoveOfTheShownCursorRedrawsItAtOnceAndSetsTheMovedLatch) {
  ShowAt(10, 10);
  MoveMouse(500, 400);
  EXPECT_EQ(Screen(), Expected(0, 0, 500, 400));
  EXPECT_EQ(gInputState.latch[kLatchMoved].load(), 1);
  // The previous position is the one before this move, not the one now drawn.
  EXPECT_EQ(gSoftwareCursor.previousX.load(), 10);
  EXPECT_EQ(gSoftwareCursor.previousY.load(), 10);
  // The two 32 x 32 squares overlap, so the old place has to be restored before the new image is
  // drawn; the other way round would wipe out part of it.
  MoveMouse(510, 395);  // overlapping the last place
  EXPECT_EQ(Screen(), Expected(0, 0, 510, 395));
}

TEST_F(Cursor, AMoveDuringAPresentIsOnlyNoted) {
  ShowAt(10, 10);
  // Set by hand to stand for a present in progress.
  gSoftwareCursor.presentBusy = 1;
  MoveMouse(60, 70);
  EXPECT_EQ(gInputState.mouseX.load(), 60);
  // The drawn position already follows the pointer while the pixels are still at (10, 10), so
  // during a present it does not tell what is on the screen.
  EXPECT_EQ(gSoftwareCursor.drawnX.load(), 60);
  EXPECT_EQ(gSoftwareCursor.drawnY.load(), 70);
  EXPECT_EQ(Screen(), Expected(0, 0, 10, 10)) << "the running present draws it";
  gSoftwareCursor.presentBusy = 0;
}

TEST_F(Cursor, SyncPositionFromTheGameThreadMovesThePointerOnTheWindowThread) {
  plat::NullBackend backend;
  plat::WindowSystemInit(backend);  // this thread becomes the window thread
  MoveMouse(123, 456);
  std::thread game([] { CursorSyncPosition(); });
  // The game thread is joined before anything is pumped, so CursorSyncPosition must not wait for
  // the window thread; the test would hang here.
  game.join();
  plat::PumpWaiting();
  const plat::Point pointer = backend.pointer();
  plat::WindowSystemShutdown();
  EXPECT_EQ(pointer.x, 123);
  EXPECT_EQ(pointer.y, 456);
}

}  // namespace
