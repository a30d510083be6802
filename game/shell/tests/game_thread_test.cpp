// The game thread under the real start-up and pump on the null backend: the
// hand-over to a front-end window, and the inactive program's frozen game
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "game/shell/lobby_socket_notify.h"
#include "game/shell/loading_picture.h"
#include "game/shell/tests/shell_fixture.h"
#include "platform/net/winsock.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/desktop.h"
#include "platform/win/window_send.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/services/window_requests.h"

namespace {

using namespace plat;
using shelltest::gMain;

std::atomic<int> gStage{0};
std::atomic<uint64_t> gFrames{0};
std::atomic<bool> gLeave{false};
HWND gFrontEnd = 0;

// A front-end window: opened by the main window's procedure, closed by the test.
LRESULT FrontEndProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 50) {
    gStage = 3;
    // As every closing front-end window does: clear the flag, then resume.
    gFrontEndBusy = 0;
    SendMessage(gAppContext.mainWindow, WM_USER + 5, 0, 0);
    DestroyWindow(h);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

void OpenFrontEnd() {
  WNDCLASS wc;
  wc.lpfnWndProc = FrontEndProc;
  wc.lpszClassName = "FrontEnd";
  RegisterClass(wc);
  gFrontEnd = CreateWindowEx(0, "FrontEnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, gAppContext.mainWindow, 0, 0,
                             nullptr);
  gStage = 2;
}

class GameThreadTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    gStage = 0;
    gFrames = 0;
    gLeave = false;
    gMain = 0;
  }
};

TEST_F(GameThreadTest, AHandOverHoldsTheGameThreadUntilTheWindowHasClosed) {
  SetGameThreadProgram([] {
    gMain = gAppContext.mainWindow;
    // The shell's start-up has filled the hooks: the test's window comes after.
    gMainWindowHooks.NetMenuOpen = OpenFrontEnd;
    // A picture on the screen, which the hand-over clears.
    std::fill_n(reinterpret_cast<uint16_t*>(gDisplayState.backPixels), 800 * 600, uint16_t{0xFFFF});
    gDisplayPresentFrame.load()();
    gStage = 1;
    FrontEndHandOver(WM_USER + 4, 0);
    gStage = 4;  // back, and the window has finished
  });
  std::thread user([] {
    while (gStage.load() < 2) std::this_thread::yield();
    GameThreadGate()->WaitUntilHeld();
    // While the window is open the game thread stays where it sent from.
    EXPECT_EQ(gStage.load(), 2);
    EXPECT_EQ(gFrontEndBusy.load(), 1u);
    EXPECT_EQ(testsupport::DesktopPixels(), std::vector<uint16_t>(800 * 600, 0)) << "the screen is cleared";
    PostMessage(gFrontEnd, WM_USER + 50, 0, 0);
  });
  EXPECT_EQ(shelltest::RunStartup(), 0) << "the program ends after its game thread asked to close";
  user.join();
  EXPECT_EQ(gStage.load(), 4);
  EXPECT_FALSE(GameThreadExists());
}

TEST_F(GameThreadTest, WithoutItsWindowModuleAHandOverReturnsAtOnce) {
  // Every front-end request with the shell's defaults: the window that is not
  // there closes at once and the game thread goes on.
  SetGameThreadProgram([] {
    gMain = gAppContext.mainWindow;
    const std::pair<uint32_t, LPARAM> requests[] = {
        {WM_USER + 4, 0}, {WM_USER + 8, 0}, {WM_USER + 8, 2}, {WM_USER + 9, 0}, {WM_USER + 9, 2}};
    for (const auto& [message, lParam] : requests) {
      FrontEndHandOver(message, lParam);
      gStage.fetch_add(1);
    }
  });
  std::thread user([] {
    // A held game thread would never end the program: close it after a bound.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gStage.load() < 5 && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
    if (gStage.load() < 5) PostMessage(gMain, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  user.join();
  EXPECT_EQ(gStage.load(), 5);
  EXPECT_EQ(gFrontEndBusy.load(), 0u);
  EXPECT_TRUE(gResumeFocus);
}

// A game thread that counts its frames; every frame ends with a 1 ms sleep.
void CountFrames() {
  gMain = gAppContext.mainWindow;
  while (!gLeave.load()) {
    gFrames.fetch_add(1);
    ActiveClock().Sleep(1);
  }
}

void WaitForMoreFrames() {
  const uint64_t now = gFrames.load();
  while (gFrames.load() <= now + 2) std::this_thread::yield();
}

TEST_F(GameThreadTest, AnInactiveProgramFreezesItsGameThreadBetweenMessagesExceptInMultiplayer) {
  ScopedManualClock clock(0);
  SetGameThreadProgram(CountFrames);
  std::thread user([&] {
    while (gMain.load() == 0 || gFrames.load() < 3) std::this_thread::yield();
    SuspensionGate* gate = GameThreadGate();

    // Inactive: once the pump waits, the game thread is held. A repaint left
    // from start-up may wake the pump once more, which lets the thread go
    // and holds it again; the state counts once it has settled.
    PostMessage(gMain, WM_ACTIVATEAPP, 0, 0);
    do {
      gate->WaitUntilHeld();
      backend.WaitUntilWindowThreadWaits();
    } while (!gate->Held());
    const uint64_t frozen = gFrames.load();
    for (int i = 0; i < 100; ++i) {
      clock->Advance(10);
      std::this_thread::yield();
    }
    EXPECT_EQ(gFrames.load(), frozen) << "no frame while the window thread waits";

    // During a multiplayer game it keeps running.
    gGameRunning = 1;
    gMultiplayer = 1;
    PostMessage(gMain, WM_USER + 200, 0, 0);
    WaitForMoreFrames();
    backend.WaitUntilWindowThreadWaits();
    WaitForMoreFrames();

    // And so it does while the program is active.
    gGameRunning = 0;
    gMultiplayer = 0;
    PostMessage(gMain, WM_ACTIVATEAPP, 1, 0);
    WaitForMoreFrames();
    backend.WaitUntilWindowThreadWaits();
    WaitForMoreFrames();

    gLeave = true;  // the program ends; its thread asks the window to close
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  user.join();
}

TEST_F(GameThreadTest, SendsFromTheGameThreadReturnAfterTheWindowHandledThem) {
  static std::atomic<bool> handled{false};
  static std::atomic<bool> seenHandled{false};
  handled = false;
  seenHandled = false;
  SetGameThreadProgram([] {
    // Once a send has been handled the window thread is in its loop, past
    // start-up's clearing of the lobby target and its install of the lobby
    // connection's entries, which this stand-in replaces.
    plat::SendMessageA(gAppContext.mainWindow, WM_NULL, 0, 0);
    gLobbySocketHooks.Flush = [] { handled = true; };
    gLobbyTargetWindow = gAppContext.mainWindow;
    plat::SendMessageA(gAppContext.mainWindow, WM_USER + 101, 0, FD_WRITE);
    seenHandled = handled.load();
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  EXPECT_TRUE(seenHandled.load());
}

}  // namespace

namespace {

uint8_t PictureIndex(int x, int y) { return static_cast<uint8_t>((x / 4 + y * 3) & 0xFF); }

// The loading picture alone, as boot shows it, until the player quits.
void ShowLoadingPictureUntilQuit() {
  if (LoadingPictureShow()) LoadingPictureWaitForQuit();
}

TEST_F(GameThreadTest, TheLoadingPictureShowsFullScreenUntilTheProgramEnds) {
  shelltest::WriteLoadingPicture(PictureIndex);
  std::vector<uint16_t> expected(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) expected[y * 800 + x] = shelltest::LoadingPictureColour(PictureIndex(x, y));
  static plat::DesktopFrame shown;
  SetGameThreadProgram(ShowLoadingPictureUntilQuit);
  std::thread user([&] {
    // Frames are painted as the primary changes; the picture is the last change.
    for (uint64_t n = 1;; ++n) {
      backend.WaitForFramesPainted(n);
      shown = backend.LastFrameCopy();
      if (shown.pixels == expected) break;
    }
    // The game thread now waits; closing the window ends it.
    PostMessage(gAppContext.mainWindow, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  user.join();
  EXPECT_EQ(shown.width, 800);
  EXPECT_EQ(shown.height, 600);
  EXPECT_TRUE(backend.boxes().empty());
  EXPECT_FALSE(GameThreadExists());
}

TEST_F(GameThreadTest, AltF4OnTheLoadingPictureEndsTheProgram) {
  shelltest::WriteLoadingPicture(PictureIndex);
  SetGameThreadProgram(ShowLoadingPictureUntilQuit);
  std::thread user([&] {
    backend.WaitForFramesPainted(1);
    while (!InputGameThreadWaiting()) std::this_thread::yield();
    // Alt down, F4 down as the system keys Windows sends them.
    constexpr LPARAM kAlt = LPARAM{0x38} << 16, kF4 = LPARAM{0x3E} << 16;
    PostMessage(gAppContext.mainWindow, WM_SYSKEYDOWN, 0, kAlt | (LPARAM{1} << 29));
    PostMessage(gAppContext.mainWindow, WM_SYSKEYDOWN, 0, kF4 | (LPARAM{1} << 29));
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  user.join();
  EXPECT_TRUE(backend.boxes().empty());
  EXPECT_FALSE(GameThreadExists());
}

}  // namespace
