// The main window procedure on its own, without a game thread.
#include <gtest/gtest.h>

#include "game/shell/tests/shell_fixture.h"
#include "platform/display/display_device.h"
#include "platform/win/cursor.h"
#include "platform/win/desktop.h"
#include "testsupport/desktop.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"

namespace {

using namespace plat;

std::vector<std::string> gOpened;

class MainWindow : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    gOpened.clear();
    // Held keys outlast a test's window, so an Escape left down elsewhere must not count here.
    InputStateReset();
    main_ = testsupport::CreateMainWindow(MainWindowProc, WS_EX_TOPMOST);
    gAppContext.mainWindow = main_;
    gMainWindowHooks.NetMenuOpen = [] { gOpened.push_back("net menu"); };
    gMainWindowHooks.CreateGameWindowCreate = [](HWND, uintptr_t) { gOpened.push_back("create game"); };
    gMainWindowHooks.LaunchNetGame = [] { gOpened.push_back("launch"); };
    gMainWindowHooks.ReplaySaveOpen = [] { gOpened.push_back("replay save"); };
    gMainWindowHooks.ReplayListOpen = [] { gOpened.push_back("replay list"); };
  }
  HWND main_ = 0;
};

TEST_F(MainWindow, NavigationRequestsSuspendAndResumeWithTheirFlags) {
  struct Case {
    uint32_t message;
    LPARAM lParam;
    const char* opened;  // nullptr: a resume
  };
  // An even lParam opens a window and an odd one resumes; messages 8 and 9 each carry two such
  // pairs, while 4 and 5 split theirs over two messages.
  const Case cases[] = {
      {WM_USER + 4, 0, "net menu"},     {WM_USER + 5, 0, nullptr},
      {WM_USER + 8, 0, "create game"},  {WM_USER + 8, 1, nullptr},
      {WM_USER + 8, 2, "launch"},       {WM_USER + 8, 3, nullptr},
      {WM_USER + 9, 0, "replay save"},  {WM_USER + 9, 1, nullptr},
      {WM_USER + 9, 2, "replay list"},  {WM_USER + 9, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message - WM_USER) + " lParam " + std::to_string(c.lParam));
    gOpened.clear();
    gAppContext.gameThreadRunning = !c.opened;  // the opposite state before
    gResumeFocus = !c.opened;
    SendMessage(main_, c.message, 0, c.lParam);
    if (c.opened) {
      EXPECT_EQ(gOpened, std::vector<std::string>{c.opened});
      EXPECT_FALSE(gAppContext.gameThreadRunning.load());
      EXPECT_FALSE(gResumeFocus);
    } else {
      EXPECT_TRUE(gOpened.empty());
      EXPECT_TRUE(gAppContext.gameThreadRunning.load());
      EXPECT_TRUE(gResumeFocus) << "lParam 3 behaves as 1";
    }
  }
}

TEST_F(MainWindow, ActivationRestoresALostDisplayOnlyWhenNotHandedOver) {
  ASSERT_EQ(DisplayInit(main_), DD_OK);
  auto lost = [] { return gDisplayState.primarySurface->IsLost() == DDERR_SURFACELOST; };
  struct Case {
    WPARAM active;
    bool engineReady;
    bool resumeFocus;  // false: a front-end window is open
    bool restored;
  };
  // Each of the first three rows fails exactly one condition, so a restore in any of them names
  // the check that was lost. Only the last row meets all three.
  const Case cases[] = {
      {0, true, true, false},
      {1, true, false, false},
      {1, false, true, false},
      {1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.engineReady) + std::to_string(c.resumeFocus));
    // Every row starts with a lost surface and no focus, so a restored surface or a focused window
    // afterwards can only come from the activation message.
    MarkSurfaceLostForTest(*gDisplayState.primarySurface);
    gAppContext.engineReady = c.engineReady;
    gResumeFocus = c.resumeFocus;
    SetFocus(0);
    SendMessage(main_, WM_ACTIVATEAPP, c.active, 0);
    EXPECT_EQ(gAppContext.active.load(), c.active != 0);
    EXPECT_EQ(lost(), !c.restored);
    EXPECT_EQ(GetFocus() == main_, c.restored);
  }
  DisplayShutdown(main_);
}

// Escape's scan code in a key message's lParam.
constexpr LPARAM kEscapeScan = LPARAM{1} << 16;
// Windows sets bit 30 (the key was down before) and bit 31 (it is being released) in a key-up's
// lParam.
constexpr LPARAM kKeyUpBits = (LPARAM{1} << 30) | (LPARAM{1} << 31);

TEST_F(MainWindow, InputDuringAMovieStopsItOnlyWithEscapeHeld) {
  struct Case {
    bool movie;
    uint32_t message;
    LPARAM lParam;
    bool escapeBefore;  // Escape already held when the message comes
    int stop;
  };
  // The first row shows that the key state is updated before the stop is decided, since Escape's
  // own key-down already counts as held. In the second, a mouse button stops the movie because
  // Escape is down, not because of the button.
  const Case cases[] = {
      {true, WM_KEYDOWN, kEscapeScan, false, 1},
      {true, WM_LBUTTONDOWN, 0, true, 1},
      {true, WM_KEYDOWN, LPARAM{0x1E} << 16, false, 0},  // A
      {false, WM_KEYDOWN, kEscapeScan, false, 0},
      {true, WM_USER + 200, 0, true, 0},  // the input hook leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " movie " + std::to_string(c.movie));
    InputStateReset();
    if (c.escapeBefore) SendMessage(main_, WM_KEYDOWN, 0, kEscapeScan);
    // Must follow the Escape press above: in the second row moviePlaying is still 1 from the
    // first, so that press already raises a stop request, which would hide what the row's own
    // message does.
    gAppContext.stopRequest = 0;
    gAppContext.moviePlaying = c.movie ? 1 : 0;
    SendMessage(main_, c.message, 0, c.lParam);
    EXPECT_EQ(gAppContext.stopRequest.load(), c.stop);
  }
  // The last row leaves Escape down; it is released so that no later test finds it held.
  SendMessage(main_, WM_KEYUP, 0, kEscapeScan | kKeyUpBits);
  InputReset();
}

TEST_F(MainWindow, AnInactiveMultiplayerGameRefusesToBeClosedFromOutside) {
  gGameRunning = 1;
  gMultiplayer = 1;
  gAppContext.active = false;
  SetFocus(0);
  // CloseWindow only minimises a window. With the focus cleared as well, the checks below show
  // that the refused close both restores the window and focuses it.
  CloseWindow(main_);
  PostMessage(main_, WM_CLOSE, 0, 0);
  PumpWaiting();
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_FALSE(IsIconic(main_)) << "the window comes back instead";
  EXPECT_EQ(GetFocus(), main_);

  gAppContext.active = true;
  PostMessage(main_, WM_CLOSE, 0, 0);
  // Starts at a value other than the expected 0, so the check proves that the pump delivered the
  // exit code.
  int code = -1;
  EXPECT_FALSE(PumpWaiting(&code)) << "an active program closes; its destruction ends the pump";
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(IsWindow(main_));
}

TEST_F(MainWindow, FatalBoxesMinimiseShowTheirTextAndClose) {
  gAppContext.caption = "cap";
  gAppContext.messageText = std::string(600, 'x');  // longer than any fixed box buffer
  SendMessage(main_, WM_USER + 3, 0, 0);
  gAppContext.failingFileName = "VK7_09.QVC";
  gAppContext.failingFileNumber = 0xFFFFFFFFu;
  // The first fatal message only posts its close, so the window still exists to show this second
  // box. The file number is printed as signed, which turns 0xFFFFFFFF into -1.
  SendMessage(main_, WM_USER + 1, 0, 0);
  ASSERT_EQ(backend.boxes().size(), 2u);
  EXPECT_EQ(backend.boxes()[0].text, gAppContext.messageText);
  EXPECT_EQ(backend.boxes()[0].caption, "cap");
  EXPECT_EQ(backend.boxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
  EXPECT_EQ(backend.boxes()[1].text, "File = 'VK7_09.QVC'\nFile No = -1\n\nFATAL ERROR - Reinstall the game.");
  EXPECT_TRUE(backend.desktopMinimized());
  EXPECT_FALSE(PumpWaiting()) << "the posted close ends the program";
}

TEST_F(MainWindow, TheWindowPaintsBlackWithOrWithoutAMovie) {
  PumpWaiting();
  gAppContext.moviePlaying = 1;
  EXPECT_EQ(SendMessage(main_, WM_ERASEBKGND, 0, 0), 1);
  // White beforehand, so black pixels prove that the window painted the whole 800 by 600 area.
  testsupport::FillDesktop(0xFFFF);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(testsupport::DesktopPixels(), std::vector<uint16_t>(800 * 600, 0)) << "black while the movie plays";

  gAppContext.moviePlaying = 0;
  // The erase message is answered 0 here and 1 during a movie, yet the painted result must be the
  // same.
  EXPECT_EQ(SendMessage(main_, WM_ERASEBKGND, 0, 0), 0);
  testsupport::FillDesktop(0xFFFF);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(testsupport::DesktopPixels(), std::vector<uint16_t>(800 * 600, 0))
      << "without a movie too: what the window is asked to paint (a closed window's place) turns black";
  // An arrow is set first so that an empty cursor afterwards is the window's doing. The answer 1
  // tells Windows that the cursor is settled.
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(SendMessage(main_, WM_SETCURSOR, main_, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(GetCursor(), 0u) << "the library draws its own cursor over the window";
}

// A front-end window shows the desktop's arrow over itself; when it closes
// under the pointer the main window's answer (none: the library draws its own
// cursor) holds at once, not after the pointer next moves.
TEST_F(MainWindow, AWindowClosingUnderThePointerLeavesOnlyTheGamesOwnCursor) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "FrontEnd";
  ASSERT_TRUE(RegisterClass(wc));
  const HWND front =
      CreateWindowEx(WS_EX_TOPMOST, "FrontEnd", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, main_, 0, 0, nullptr);
  ASSERT_NE(front, 0u);
  // The window spans 100 to 500 across and 100 to 400 down, so this point is its centre.
  DeliverMouseInput(WM_MOUSEMOVE, Point{300, 250}, 0);
  PumpWaiting();
  ASSERT_EQ(backend.pointerShape(), IDC_ARROW) << "over the front-end window";
  // No mouse input follows, so the change of cursor has to come from the window's closing alone.
  DestroyWindow(front);
  PumpWaiting();
  EXPECT_EQ(GetCursor(), 0u);
  EXPECT_EQ(backend.pointerShape(), 0u) << "the desktop's arrow must not stay beside the game's cursor";
}

}  // namespace
