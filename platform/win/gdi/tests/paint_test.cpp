// A window's paint on the null backend's desktop: the context draws onto the
// desktop's picture, only where the window was invalid.
#include "platform/win/gdi/paint.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clock/wait_gate.h"
#include "platform/display/test_hooks.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace plat;

// Gives each test a visible 200 by 100 popup at (100, 50) on the null backend, with nothing
// invalid at the start. A test invalidates what it needs, paints between BeginPaint and EndPaint,
// and then looks at a copy of the desktop, the held locks and the count of repaint requests.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::Reset();
    DisplaySetRepaintRequest([this] { ++repaints_; });
    WindowSystemInit(backend_);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Painted";
    ASSERT_TRUE(RegisterClass(wc));
    window_ = CreateWindowEx(0, "Painted", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    // Clears what creation left invalid, so that the test alone decides what BeginPaint finds.
    ValidateRect(window_, nullptr);
  }
  void TearDown() override {
    // The window system was given backend_, so it is shut down while that member still exists.
    WindowSystemShutdown();
    display_test::Reset();
  }
  static std::vector<uint16_t> Desktop() {
    PrimaryFrame frame;
    // Copied so that it can be compared after the frame is gone. The rows are read as lying
    // directly behind one another.
    return std::vector<uint16_t>(frame.pixels(), frame.pixels() + frame.width() * frame.height());
  }

  NullBackend backend_;
  HWND window_ = 0;
  int repaints_ = 0;
};

TEST_F(PaintTest, APaintCoversWhatWasInvalidAndValidatesTheWindow) {
  const Rect part{10, 10, 30, 20};
  InvalidateRect(window_, &part, true);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.bottom, 20);
  EXPECT_FALSE(GetUpdateRect(window_, nullptr)) << "valid from BeginPaint on";
  EXPECT_EQ(HeldGateLocks(), 1) << "the desktop's lock is held until EndPaint";
  // Far larger than the invalid part on purpose: the clip of the context has to cut it down.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 4096, 4096, WHITENESS));
  // Drawing alone asks for no repaint; the single request comes with EndPaint.
  EXPECT_EQ(repaints_, 0);
  EXPECT_TRUE(EndPaint(window_, &ps));
  EXPECT_EQ(HeldGateLocks(), 0);
  EXPECT_EQ(repaints_, 1);

  const std::vector<uint16_t> desktop = Desktop();
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // The client area starts at the window's corner (100, 50), so the part from (10, 10) to (30,
      // 20) covers x 110 to 129 and y 60 to 69 on the desktop.
      const bool inside = x >= 110 && x < 130 && y >= 60 && y < 70;
      ASSERT_EQ(desktop[y * 800 + x], inside ? 0xFFFF : 0) << x << "," << y;
    }
  }
}

TEST_F(PaintTest, WithNothingToPaintTheContextDrawsNothingAndLocksNothing) {
  struct Case {
    const char* name;
    void (*prepare)(HWND);
  };
  const Case cases[] = {
      {"nothing invalid", [](HWND) {}},
      {"hidden window",
       [](HWND h) {
         ShowWindow(h, SW_HIDE);
         InvalidateRect(h, nullptr, true);
       }},
      {"off the desktop",
       [](HWND h) {
         MoveWindow(h, 900, 700, 50, 50, false);
         InvalidateRect(h, nullptr, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(window_);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    // Even with nothing to paint there is a context, so a window procedure can draw without asking
    // first.
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(HeldGateLocks(), 0);
    PatBlt(dc, -4096, -4096, 8192, 8192, WHITENESS);
    EndPaint(window_, &ps);
    // The window must come out valid although nothing was drawn, or it would be asked to paint
    // again and again.
    EXPECT_FALSE(GetUpdateRect(window_, nullptr));
  }
  EXPECT_EQ(Desktop(), std::vector<uint16_t>(800 * 600, 0));
  EXPECT_EQ(repaints_, 0);
}

TEST_F(PaintTest, OnlyTheWindowThreadPaints) {
  InvalidateRect(window_, nullptr, true);
  // Starts as a non-null value, so the null below can only come from BeginPaint.
  HDC other = reinterpret_cast<HDC>(1);
  std::thread([&] {
    PAINTSTRUCT ps;
    other = BeginPaint(window_, &ps);
  }).join();
  EXPECT_EQ(other, nullptr);
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(0xDEAD, &ps), nullptr);
  EXPECT_EQ(BeginPaint(window_, nullptr), nullptr);
  // A refused BeginPaint must leave the window invalid, or the paint it still needs would be lost.
  EXPECT_TRUE(GetUpdateRect(window_, nullptr)) << "still invalid";
}

// Fills the whole client area: white for windows whose user data is 1,
// black for the others.
LRESULT FillProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // User data starts at 0, so a window paints black until a test sets it to 1.
  PatBlt(dc, 0, 0, 4096, 4096, GetWindowLongPtr(hwnd, GWLP_USERDATA) == 1 ? WHITENESS : BLACKNESS);
  EndPaint(hwnd, &ps);
  return 0;
}

// A window behind that paints again (a lobby under its shop, a room under a
// dropped list) leaves the window in front as it was: the window in front
// paints again after it, also past a hidden window between them (a box
// ended but not yet destroyed, under the box that tells why a join failed).
TEST_F(PaintTest, APaintBehindLeavesTheWindowInFrontOnTop) {
  WNDCLASS wc;
  wc.lpfnWndProc = FillProc;
  wc.lpszClassName = "Filled";
  ASSERT_TRUE(RegisterClass(wc));
  for (const bool hiddenBetween : {false, true}) {
    SCOPED_TRACE(hiddenBetween ? "a hidden window between" : "nothing between");
    const HWND behind = CreateWindowEx(0, "Filled", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    // Created without WS_VISIBLE, so it stays in the window order but is never shown.
    const HWND between = CreateWindowEx(0, "Filled", "", WS_POPUP, 100, 100, 100, 50, 0, 0, 0, nullptr);
    if (!hiddenBetween) DestroyWindow(between);
    const HWND front = CreateWindowEx(0, "Filled", "", WS_POPUP | WS_VISIBLE, 100, 100, 100, 50, 0, 0, 0, nullptr);
    ASSERT_TRUE(behind != 0 && front != 0);
    // Set before messages are pumped, so that the first paint of the front window is already
    // white.
    SetWindowLongPtr(front, GWLP_USERDATA, 1);
    InvalidateRect(front, nullptr, false);
    PumpWaiting();
    const auto frontShown = [] {
      const std::vector<uint16_t> desktop = Desktop();
      for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 200; ++x)
          if (desktop[y * 800 + x] != 0xFFFF) return false;
      // The pixels just above and just below the window must be black, so white that runs past its
      // edges fails too.
      return desktop[99 * 800 + 100] == 0 && desktop[150 * 800 + 100] == 0;
    };
    ASSERT_TRUE(frontShown());
    // Only the window behind is invalidated here; that the one in front paints again is up to the
    // window system.
    InvalidateRect(behind, nullptr, true);
    PumpWaiting();
    EXPECT_TRUE(frontShown()) << "the window behind painted over the one in front";
    // Without a hidden window, between was destroyed earlier and its handle is stale, hence the
    // check.
    for (const HWND w : {front, between, behind})
      if (IsWindow(w)) DestroyWindow(w);
    PumpWaiting();
  }
}

}  // namespace
