// The main window procedure on its own, without a game thread.
#include <gtest/gtest.h>

#include "game/shell/library_hooks.h"
#include "game/shell/tests/shell_fixture.h"
#include "platform/display/display_device.h"

namespace {

using namespace plat;

int gRestores = 0;
int gStops = 0;
bool gEscapeDown = false;
std::vector<std::string> gOpened;

class MainWindow : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    gRestores = gStops = 0;
    gEscapeDown = false;
    gOpened.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = MainWindowProc;
    wc.lpszClassName = "Main";
    RegisterClass(wc);
    main_ = CreateWindowEx(WS_EX_TOPMOST, "Main", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
    gAppContext.mainWindow = main_;
    SetPrimaryWindow(main_);
    gMainWindowHooks.DisplayRestoreIfLost = [] { ++gRestores; };
    gMainWindowHooks.VideoRequestStop = [] { ++gStops; };
    gMainWindowHooks.InputKeyDown = [](uint8_t scan) { return scan == 1 && gEscapeDown; };
    gMainWindowHooks.InputHandleMessage = [](uint32_t m, WPARAM, LPARAM) {
      return m == WM_KEYDOWN || m == WM_LBUTTONDOWN;
    };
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

TEST_F(MainWindow, ActivationRestoresTheDisplayOnlyWhenNotHandedOver) {
  gAppContext.engineReady = true;
  SendMessage(main_, WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(gAppContext.active.load());
  EXPECT_EQ(gRestores, 0);
  SendMessage(main_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(gAppContext.active.load());
  EXPECT_EQ(gRestores, 1);
  EXPECT_EQ(GetFocus(), main_);
  gResumeFocus = false;  // a front-end window is open
  SendMessage(main_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(gRestores, 1);
  gResumeFocus = true;
  gAppContext.engineReady = false;
  SendMessage(main_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(gRestores, 1);
}

TEST_F(MainWindow, InputDuringAMovieStopsItOnlyWithEscapeHeld) {
  struct Case {
    bool movie;
    bool escape;
    uint32_t message;
    int stops;
  };
  const Case cases[] = {
      {true, true, WM_KEYDOWN, 1},      {true, true, WM_LBUTTONDOWN, 1}, {true, false, WM_KEYDOWN, 0},
      {false, true, WM_KEYDOWN, 0},     {true, true, WM_USER + 200, 0},  // the hook leaves it
  };
  for (const Case& c : cases) {
    gStops = 0;
    gAppContext.moviePlaying = c.movie ? 1 : 0;
    gEscapeDown = c.escape;
    EXPECT_EQ(SendMessage(main_, c.message, 0, 0), 0);
    EXPECT_EQ(gStops, c.stops) << c.movie << c.escape << c.message;
  }
}

int gBlackPaints = 0;
TEST_F(MainWindow, WhileAMoviePlaysTheWindowPaintsBlack) {
  gBlackPaints = 0;
  gMainWindowHooks.PaintBlack = [](HWND) { ++gBlackPaints; };
  gAppContext.moviePlaying = 1;
  EXPECT_EQ(SendMessage(main_, WM_ERASEBKGND, 0, 0), 1);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(gBlackPaints, 1);
  gAppContext.moviePlaying = 0;
  EXPECT_EQ(SendMessage(main_, WM_ERASEBKGND, 0, 0), 0);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(gBlackPaints, 1);
  EXPECT_EQ(SendMessage(main_, WM_SETCURSOR, 0, 0), 1);
}

TEST_F(MainWindow, AnInactiveMultiplayerGameRefusesToBeClosedFromOutside) {
  gGameRunning = 1;
  gMultiplayer = 1;
  gAppContext.active = false;
  CloseWindow(main_);
  PostMessage(main_, WM_CLOSE, 0, 0);
  PumpWaiting();
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_FALSE(IsIconic(main_)) << "the window comes back instead";
  EXPECT_EQ(GetFocus(), main_);

  gAppContext.active = true;
  PostMessage(main_, WM_CLOSE, 0, 0);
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
  SendMessage(main_, WM_USER + 1, 0, 0);
  ASSERT_EQ(backend.boxes().size(), 2u);
  EXPECT_EQ(backend.boxes()[0].text, gAppContext.messageText);
  EXPECT_EQ(backend.boxes()[0].caption, "cap");
  EXPECT_EQ(backend.boxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
  EXPECT_EQ(backend.boxes()[1].text, "File = 'VK7_09.QVC'\nFile No = -1\n\nFATAL ERROR - Reinstall the game.");
  EXPECT_TRUE(backend.desktopMinimized());
  EXPECT_FALSE(PumpWaiting()) << "the posted close ends the program";
}

std::vector<uint16_t> Desktop() {
  PrimaryFrame frame;
  return std::vector<uint16_t>(frame.pixels(), frame.pixels() + frame.width() * frame.height());
}

void FillDesktop(uint16_t colour) {
  DesktopPaint paint;
  std::fill_n(paint.pixels(), paint.width() * paint.height(), colour);
}

TEST_F(MainWindow, WithTheProgramsHooksAMoviePaintsTheScreenBlackAndInputStopsIt) {
  InstallLibraryHooks();
  PumpWaiting();
  gAppContext.moviePlaying = 1;
  FillDesktop(0xFFFF);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(Desktop(), std::vector<uint16_t>(800 * 600, 0)) << "black while the movie plays";

  // The library's own input hook sees Escape (scan code 1) go down.
  constexpr LPARAM kEscapeScan = LPARAM{1} << 16;
  SendMessage(main_, WM_KEYDOWN, 0, kEscapeScan);
  EXPECT_EQ(gAppContext.stopRequest.load(), 1) << "the player's stop request";
  SendMessage(main_, WM_KEYUP, 0, kEscapeScan | (LPARAM{1} << 30) | (LPARAM{1} << 31));

  gAppContext.moviePlaying = 0;
  FillDesktop(0xFFFF);
  InvalidateRect(main_, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(Desktop(), std::vector<uint16_t>(800 * 600, 0xFFFF)) << "without a movie the picture stays";
}

}  // namespace
