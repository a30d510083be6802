// The main window's black paint while a movie plays, on the null backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/display/test_hooks.h"
#include "platform/win/null_backend.h"
#include "testsupport/desktop.h"
#include "w95_lib/movie/movie_player.h"

namespace {

using namespace plat;

using testsupport::DesktopPixels;
using testsupport::FillDesktop;

// Each case floods the whole desktop with 0xFFFF and then checks all 800 x 600 pixels, so black
// outside the expected rectangle fails just as a missed pixel inside it does.
TEST(PaintBlack, WhatWasInvalidOfTheWindowTurnsBlack) {
  struct Case {
    const char* name;
    Rect window;           // on the desktop
    const Rect* invalid;   // in the window; nullptr: all of it
    Rect black;            // on the desktop
  };
  const Rect corner{0, 0, 40, 30};
  // The second case shifts window coordinates to the desktop: the 40 x 30 corner of a window at
  // 100,50 ends at 140,80.
  const Case cases[] = {
      {"a whole window over the desktop", {0, 0, 800, 600}, nullptr, {0, 0, 800, 600}},
      {"part of a smaller window", {100, 50, 300, 250}, &corner, {100, 50, 140, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display_test::Reset();
    NullBackend backend;
    WindowSystemInit(backend);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Main";
    ASSERT_TRUE(RegisterClass(wc));
    HWND main = CreateWindowEx(0, "Main", "", WS_POPUP | WS_VISIBLE, c.window.left, c.window.top, c.window.width(),
                               c.window.height(), 0, 0, 0, nullptr);
    // Drops whatever creating the visible window left invalid, so only the InvalidateRect below
    // decides what is painted.
    ValidateRect(main, nullptr);
    FillDesktop(0xFFFF);
    InvalidateRect(main, c.invalid, true);
    PaintBlack(main);
    // No update region may be left: PaintBlack has to validate what it paints, or the second paint
    // below would blacken it again.
    EXPECT_FALSE(GetUpdateRect(main, nullptr));
    const std::vector<uint16_t> desktop = DesktopPixels();
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        // Right and bottom are exclusive: in the second case x = 139 is black and x = 140 is not.
        const bool black = x >= c.black.left && x < c.black.right && y >= c.black.top && y < c.black.bottom;
        ASSERT_EQ(desktop[y * 800 + x], black ? 0 : 0xFFFF) << x << "," << y;
      }
    }
    // Nothing invalid any more: a second paint changes nothing.
    FillDesktop(0xFFFF);
    PaintBlack(main);
    EXPECT_EQ(DesktopPixels(), std::vector<uint16_t>(800 * 600, 0xFFFF));
    WindowSystemShutdown();
  }
  display_test::Reset();
}

}  // namespace
