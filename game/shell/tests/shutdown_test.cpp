// The one way out: closing the program while the game thread is anywhere, and
// the fatal reports that never return on the game thread.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "w95_lib/display/display_state.h"
#include "game/media/music_control.h"
#include "game/shell/tests/shell_fixture.h"
#include "platform/clock/manual_clock.h"
#include "platform/win/window_send.h"
#include "w95_lib/services/window_requests.h"

namespace {

using namespace plat;
using shelltest::gMain;

// Runs the real start-up with a small program on the game thread and checks that the whole program
// still ends, with the right status and with that thread gone. The test's own thread is busy
// inside RunStartup, so in the closing test a helper thread plays the user: it waits for gReady,
// then posts WM_CLOSE to the window in gMain. Each program that could run past its blocking point
// sets gRanOn there, and the tests require it to stay false.
std::atomic<bool> gReady{false};
std::atomic<bool> gRanOn{false};

void Ready() {
  // The window is stored before the flag is raised, because the helper posts to gMain as soon as
  // it sees gReady.
  gMain = gAppContext.mainWindow;
  gReady = true;
}

class Shutdown : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // These flags are globals and keep their values from one test to the next.
    gReady = false;
    gRanOn = false;
    gMain = 0;
  }
};

struct Case {
  const char* name;
  GameThreadProgram program;
  bool waitHeld;             // the thread ends up held at its gate
};

// A front-end window that stays open: a modal loop that only the quit of the
// closing program ends.
void OpenModalFrontEnd() {
  // Raised from inside the window, not by the program, whose thread is by then blocked in its
  // send. That program has stored gMain beforehand.
  gReady = true;
  ModalLoop loop;
  loop.Run();
}

const Case kCases[] = {
    {"held at the gate by a front-end window that never closes",
     [] {
       // The shell's start-up has filled the hooks: the stand-in comes after.
       gMainWindowHooks.NetMenuOpen = [] {};
       Ready();
       FrontEndHandOver(WM_USER + 4, 0);
       gRanOn = true;
     },
     true},
    {"blocked in a send that a modal window keeps open",
     [] {
       gMain = gAppContext.mainWindow;
       gMainWindowHooks.NetMenuOpen = OpenModalFrontEnd;
       plat::SendMessageA(gAppContext.mainWindow, WM_USER + 4, 0, 0);
       gRanOn = true;
     },
     false},
    {"in a busy wait that never ends",
     [] {
       Ready();
       // Nothing advances this clock from 0, so the wait for 1000 cannot finish by itself.
       ManualClock stopped(0);
       stopped.BusyWaitUntil(1000);
       gRanOn = true;
     },
     false},
    {"in a long sleep",
     [] {
       Ready();
       SteadyClock().Sleep(600000);
       gRanOn = true;
     },
     false},
    {"spinning on the front-end flag",
     [] {
       // Set before Ready, so the spin cannot fall through; nothing in this program clears it.
       gFrontEndBusy = 1;
       Ready();
       while (gFrontEndBusy.load() != 0) SpinWait();
       gRanOn = true;
     },
     false},
    {"in a loop that presents on every pass",
     [] {
       for (uint32_t i = 0;; ++i) {
         // The modulo keeps the write inside the 480000 pixels of the 800 by 600 surface however
         // long the loop runs.
         reinterpret_cast<uint16_t*>(gDisplayState.backPixels)[i % (800 * 600)] = static_cast<uint16_t>(i);
         gDisplayPresentFrame.load()();
         // Signals only once, after 101 presents, so the close arrives while the loop is in full
         // run.
         if (i == 100) Ready();
       }
     },
     false},
};

TEST_F(Shutdown, ClosingEndsTheProgramCleanlyWhereverTheGameThreadIs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    gReady = false;
    gRanOn = false;
    gMain = 0;
    MainWindowHooksReset();
    SetGameThreadProgram(c.program);
    std::thread user([&] {
      while (!gReady.load()) std::this_thread::yield();
      // Without this wait the close could arrive before the thread has reached the gate, and the
      // case would test something else.
      if (c.waitHeld) GameThreadGate()->WaitUntilHeld();
      PostMessage(gMain, WM_CLOSE, 0, 0);  // the user closes the window
    });
    EXPECT_EQ(shelltest::RunStartup(), 0);
    user.join();
    EXPECT_FALSE(GameThreadExists()) << "joined within the bound";
    EXPECT_FALSE(gRanOn.load());
    // The next round starts a fresh window system, as a new process would.
    WindowSystemShutdown();
    WindowSystemInit(backend);
  }
}

TEST_F(Shutdown, AfterAFatalReportTheGameThreadRunsNoFurtherLine) {
  struct Fatal {
    const char* name;
    GameThreadProgram program;
    std::string expectedText;
  };
  const Fatal cases[] = {
      {"fatal message",
       [] {
         gAppContext.caption = "Fenhold";
         gAppContext.messageText = "boot failed";
         ReportFatalMessage();
         gRanOn = true;
       },
       "boot failed"},
      {"fatal file error",
       [] {
         gAppContext.caption = "Fenhold";
         gAppContext.failingFileName = "VK7_12.QVC";
         gAppContext.failingFileNumber = 7;
         ReportFatalFileError();
         gRanOn = true;
       },
       "File = 'VK7_12.QVC'\nFile No = 7\n\nFATAL ERROR - Reinstall the game."},
  };
  for (const Fatal& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case starts with no boxes recorded, so the count of one below belongs
    // to this case alone.
    NullBackend fresh;
    WindowSystemShutdown();
    WindowSystemInit(fresh);
    gRanOn = false;
    SetGameThreadProgram(c.program);
    EXPECT_EQ(shelltest::RunStartup(), 1) << "a fatal box ends the program with a failure status";
    EXPECT_FALSE(gRanOn.load());
    ASSERT_EQ(fresh.boxes().size(), 1u);
    EXPECT_EQ(fresh.boxes()[0].text, c.expectedText);
    EXPECT_EQ(fresh.boxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_TRUE(fresh.desktopMinimized());
    EXPECT_FALSE(GameThreadExists());
    WindowSystemShutdown();
    WindowSystemInit(backend);
  }
}

TEST_F(Shutdown, GameThreadAbortLeavesFromAnyDepthAndClosesTheProgram) {
  // Static, so that the lambda assigned to the hook can reach it without a capture.
  static std::atomic<int> musicClosed{0};
  musicClosed = 0;
  gMusicController.shutdown = [] { musicClosed.fetch_add(1); };
  SetGameThreadProgram([] {
    // Twenty calls deep, each frame holding something to release on the way out.
    std::function<void(int)> down = [&](int n) {
      std::vector<int> held(16, n);
      // n runs from 20 down to 0, so the abort comes with 21 vectors alive.
      if (n == 0) GameThreadAbort();
      down(n - 1);
    };
    down(20);
    gRanOn = true;
  });
  EXPECT_EQ(shelltest::RunStartup(), 0);
  EXPECT_FALSE(gRanOn.load());
  // Exactly one: leaving by an abort neither skips the music shutdown nor repeats it.
  EXPECT_EQ(musicClosed.load(), 1);
  // The fixture's TearDown does not reset this table, so the test does.
  MusicControllerCallsReset();
}

}  // namespace
