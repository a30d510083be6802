// The game list windows on the null backend with the sample content set: a
// main window, the game's calls recorded as a log, and the helpers that open
// a box and read it from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/display/display_device.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/message_pump.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"

namespace listtest {

using namespace plat;

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline RoomWindowOpening& Opened() {
  static RoomWindowOpening opening;
  return opening;
}

inline plat::LRESULT MainProc(plat::HWND h, uint32_t m, plat::WPARAM w, plat::LPARAM l) {
  return plat::DefWindowProc(h, m, w, l);
}

// Steps that wait, from the message queue, until they are ready: each runs
// inside whatever modal loop is open when its condition holds, so a test can
// act in the boxes its windows open one inside the other.
inline constexpr uint32_t kAwaitMessage = WM_USER + 51;
struct AwaitStep {
  std::function<bool()> ready;
  std::function<void()> run;
};
inline std::vector<AwaitStep>& AwaitSteps() {
  static std::vector<AwaitStep> steps;
  return steps;
}
inline HWND& AwaitWindow() {
  static HWND window = 0;
  return window;
}
inline LRESULT AwaitProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kAwaitMessage) return DefWindowProc(h, m, w, l);
  auto& steps = AwaitSteps();
  if (steps.empty()) return 0;
  if (!steps.front().ready()) {
    usleep(1000);
    PostMessage(h, kAwaitMessage, 0, 0);
    return 0;
  }
  const std::function<void()> run = steps.front().run;
  steps.erase(steps.begin());
  PostMessage(h, kAwaitMessage, 0, 0);  // before a step that may open a loop
  run();
  return 0;
}
inline void Await(std::function<bool()> ready, std::function<void()> run) {
  if (AwaitWindow() == 0 || !IsWindow(AwaitWindow())) {
    WNDCLASS wc;
    wc.lpfnWndProc = AwaitProc;
    wc.lpszClassName = "AwaitSteps";
    RegisterClass(wc);
    AwaitWindow() = CreateWindowEx(0, "AwaitSteps", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  }
  AwaitSteps().push_back({std::move(ready), std::move(run)});
  PostMessage(AwaitWindow(), kAwaitMessage, 0, 0);
}
inline bool BoxShows(const std::string& text) { return gSkinMessageBox.window != 0 && gSkinMessageBox.text == text; }

class ListWindowTest : public controltest::WindowSystemTest {
 protected:
  ListWindowTest() : folder_(testsupport::BuildPath(FEN_CONTENT_DIR)) {}
  void SetUp() override {
    WindowSystemTest::SetUp();
    ASSERT_TRUE(MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember));
    ASSERT_TRUE(Register("Main", MainProc));
    main = Popup("Main", 0, 0, 800, 600);
    plat::SetPrimaryWindow(main);
    gAppContext.mainWindow = main;
    gAppContext.acceleratorWindow = main;
    Log().clear();
    GameListCalls& c = gGameListCalls;
    c = GameListCalls{};
    c.playButtonSound = [] { Log().push_back("sound"); };
    c.setupWrite = [] { return Log().push_back("setup written"), true; };
    c.openConnect = [] { Log().push_back("connect"); };
    c.openLogin = [] { Log().push_back("login"); };
    c.openCreateGame = [] { Log().push_back("create game"); };
    c.openRoom = [](const RoomWindowOpening& o) { return Opened() = o, Log().push_back("room"), true; };
    c.userName = [] { return std::string("system user"); };
    c.setLobbyTarget = [](plat::HWND w) { Log().push_back(w != 0 ? "target" : "no target"); };
    c.lobbyFocus = [] { Log().push_back("lobby focus"); };
    c.lobbyClose = [] { Log().push_back("lobby closed"); };
    c.clearLoggedIn = [] { Log().push_back("logged out"); };
  }
  void TearDown() override {
    SkinMessageBoxEnd(0);
    scripted::Reset();
    AwaitSteps().clear();
    AwaitWindow() = 0;
    gGameListCalls = GameListCalls{};
    gAppContext.mainWindow = 0;
    gAppContext.acceleratorWindow = 0;
    gAppContext.acceleratorTable = 0;
    WindowSystemTest::TearDown();
    gSkinMessageBox.window = 0;
  }

  // Pumps until `done` holds; false after `limit`, which is long enough for a
  // loaded machine: a test that goes on to a blocking read after a false
  // answer would otherwise wait for bytes only this thread's pumping sends.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      plat::PumpWaiting();
      if (done()) return true;
      backend.WaitForEvents(10);
    }
    return false;
  }
  void PumpFor(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      plat::PumpWaiting();
      backend.WaitForEvents(2);
    }
  }

  struct Box {
    std::string text;
    plat::COLORREF colour = 0;
  };
  // Runs `open`, which shows a skinned box, and reads and ends the box.
  Box BoxOf(std::function<void()> open) {
    Box seen;
    bool done = false;
    scripted::Later(open, true);
    scripted::Later([&] {
      seen = {gSkinMessageBox.text, gSkinMessageBox.colour};
      SkinMessageBoxEnd(0);
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    scripted::Reset();
    return seen;
  }
  // The box another window asks of `window` (a left room saying why over
  // the window the player is back in), as the window shows it.
  Box AskedBox(plat::HWND window, const std::string& text, plat::COLORREF colour) {
    return BoxOf([&] {
      plat::SendMessage(window, WM_SKIN_SHOW_OK, reinterpret_cast<plat::WPARAM>(text.c_str()), colour);
    });
  }
  static void Command(plat::HWND window, int id, uint16_t notification = 0) {
    plat::SendMessage(window, plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), notification), 0);
  }
  // The window as drawn now.
  ::testing::AssertionResult Picture(plat::HWND window, const char* golden, PixelLayout layout) {
    plat::InvalidateRect(window, nullptr, true);
    plat::UpdateWindow(window);
    for (plat::HWND c = plat::GetWindow(window, plat::GW_CHILD); c; c = plat::GetWindow(c, plat::GW_HWNDNEXT))
      plat::UpdateWindow(c);
    plat::PumpWaiting();
    plat::Rect r;
    plat::GetWindowRect(window, &r);
    return controlgolden::Matches(testsupport::SourcePath("multiplayer/lists/tests/golden") / golden,
                                  Capture(window), r.width(), r.height(), layout == PixelLayout::Rgb555);
  }

  ScopedGameFolder folder_;
  plat::HWND main = 0;
};

}  // namespace listtest
