// The shell on the null backend: the test's thread is the window thread, a
// temporary game folder is the base, and every global the shell touches starts
// fresh.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "game/shell/front_end_handover.h"
#include "game/shell/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/main_window.h"
#include "game/shell/win_main.h"
#include "platform/win/null_backend.h"
#include "platform/win/win.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/services/game_folder.h"

namespace shelltest {

[[noreturn]] inline void FailStuckGameThread() {
  std::fputs("the game thread did not end within its bound\n", stderr);
  std::abort();
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppContextReset();
    MainWindowHooksReset();
    MainWindowStateReset();
    gGameRunning = 0;
    gMultiplayer = 0;
    gFrontEndBusy = 0;
    SetStuckGameThreadExit(FailStuckGameThread);
    SetInstanceLockNameForTests(InstanceName());
    plat::WindowSystemInit(backend);
  }
  void TearDown() override {
    plat::WindowSystemShutdown();
    SetGameThreadProgram(nullptr);
    SetStuckGameThreadExit(nullptr);
    SetInstanceLockNameForTests("");
    MainWindowHooksReset();
  }
  // A lock name of this process alone, so that tests may run side by side.
  static std::string InstanceName() { return "fenhold shell test " + std::to_string(::getpid()); }

  plat::NullBackend backend;
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
};

// What the game thread tells the test's helper thread.
inline std::atomic<plat::HWND> gMain{0};

}  // namespace shelltest
