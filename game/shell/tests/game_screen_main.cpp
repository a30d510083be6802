// The game screen on the Qt desktop: fenhold's own start-up and window, with
// the game thread booting and starting the two-player map as a local game
// that runs until the player leaves it (Alt+F4). Run in the game's folder.
//
// It tells whoever drives it, one line each on standard output: when the
// game takes input and where the local player's start workers stand on the
// screen, then every change of the selected count, of the order a right
// click would give, and when the workers have left the places they had when
// the selection last changed.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/interface/selection_state.h"
#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/tests/game_screen_program.h"
#include "game/shell/win_main.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/styles.h"
#include "world/services/map_view.h"

namespace {

struct Told {
  GameScreenBox start;  // the workers' box on the map when the selection last changed
  uint32_t selected = 0, cursorOrder = 0;
  bool moved = false;
};
Told gTold;
// The start workers have stepped out of their hall by then.
constexpr uint32_t kStartTick = 10;

void Say(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

GameScreenBox WorkersOnTheMap() {
  GameScreenBox b = GameScreenUnits(0, false);
  b.x1 += gViewX;
  b.x2 += gViewX;
  b.y1 += gViewY;
  b.y2 += gViewY;
  return b;
}

void TellStart(uint32_t tick) {
  if (tick != kStartTick) return;
  const GameScreenBox workers = GameScreenUnits(0, false);
  int32_t x = 0, y = 0;
  GameScreenWorkerPoint(x, y);
  gTold = {WorkersOnTheMap(), 0, 0, false};
  Say("workers %d %d %d %d\nworker %d %d\n", workers.x1, workers.y1, workers.x2, workers.y2, x, y);
  Say("game running\n");
}

void TellChanges(uint32_t tick) {
  if (tick < kStartTick) return;
  const uint32_t selected = GameScreenSelectedCount();
  if (selected != gTold.selected) {
    Say("selected %u\n", gTold.selected = selected);
    gTold.start = WorkersOnTheMap();
    gTold.moved = false;
  }
  const uint32_t order = gCursorOrder.load(std::memory_order_relaxed);
  if (order != gTold.cursorOrder) Say("cursor %u\n", gTold.cursorOrder = order);
  const GameScreenBox now = WorkersOnTheMap();
  const GameScreenBox& was = gTold.start;
  if (!gTold.moved && (now.x1 != was.x1 || now.y1 != was.y1 || now.x2 != was.x2 || now.y2 != was.y2)) {
    gTold.moved = true;
    Say("workers moved\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  gGameScreenScript.input = TellStart;
  gGameScreenScript.frame = TellChanges;
  SetGameThreadProgram(GameScreenProgram);
  // Tests run several copies side by side, each on its own display; the
  // game's one-copy lock would turn every copy after the first away.
  SetInstanceLockNameForTests("game screen " + std::to_string(getpid()));
  plat::SetCloseRequestAsAltF4([] { return gGameRunning.load(std::memory_order_acquire) != 0; });
  return plat::RunWithQtDesktop(argc, argv, [] { return WinMain(0, "", plat::SW_SHOWNORMAL); });
}
