// The game screen on the Qt desktop: fenhold's own start-up and window, with
// the game thread booting and starting the two-player map as a local game
// that runs until the player leaves it (Alt+F4). Run in the game's folder.
#include <cstdio>

#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/tests/game_screen_program.h"
#include "game/shell/win_main.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/styles.h"

int main(int argc, char** argv) {
  // Tells whoever drives the program that the game takes input now.
  gGameScreenScript.input = [](uint32_t tick) {
    if (tick != 1) return;
    std::puts("game running");
    std::fflush(stdout);
  };
  SetGameThreadProgram(GameScreenProgram);
  plat::SetCloseRequestAsAltF4([] { return gGameRunning.load(std::memory_order_acquire) != 0; });
  return plat::RunWithQtDesktop(argc, argv, [] { return WinMain(0, "", plat::SW_SHOWNORMAL); });
}
