// The game screen on the Qt desktop: fenhold's own start-up and window, with
// the game thread booting and starting the two-player map as a local game
// that runs until the player leaves it (Alt+F4). Run in the game's folder.
//
// It tells whoever drives it, one line each on standard output, what the
// game itself saw, so that a test waits on the game's state and never on a
// guess of how long a step takes:
//   "workers X1 Y1 X2 Y2", "worker X Y", "game running": the local player's
//     start workers have left their hall and stood still for a while (their
//     box and the lowest worker on the screen); the game takes input;
//   "selected N": the count of selected units changed;
//   "pointer X Y cursor N": the pointer the game's hover looked at and the
//     order a right click there gives, whenever either changed;
//   "order N at X Y given" (or "refused"): a click gave an order at that
//     window point;
//   "workers moved": the workers left the places they had when the last
//     order was given (once for each order).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/input/issuer_calls.h"
#include "game/input/selection_calls.h"
#include "game/interface/selection_state.h"
#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/tests/game_screen_program.h"
#include "game/shell/win_main.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/styles.h"
#include "w95_lib/input/input_state.h"
#include "world/services/map_view.h"

namespace {

// The start workers walk out of their hall and spread for a few dozen ticks;
// they count as settled once their box has held this many ticks.
constexpr uint32_t kSettledTicks = 8;

struct Told {
  bool wrapped = false, running = false;
  GameScreenBox last;       // the workers' box on the map at the last frame
  uint32_t lastChange = 0;  // the tick it last changed
  uint32_t selected = 0;
  int32_t pointerX = -1, pointerY = -1;
  uint32_t cursorOrder = ~0u;
  bool ordered = false, moved = false;
  GameScreenBox atOrder;  // the workers' box when the last order was given
};
Told gTold;

bool (*gGivenOrderAtPoint)(uint32_t, int32_t, int32_t) = nullptr;
void (*gGivenMapMouseInput)() = nullptr;

void Say(const char* format, auto... values) {
  if constexpr (sizeof...(values) == 0) {
    std::fputs(format, stdout);
  } else {
    std::printf(format, values...);
  }
  std::fflush(stdout);
}

GameScreenBox WorkersOnTheMap() {
  GameScreenBox b = GameScreenUnits(0, false);
  b.x1 += gViewX;
  b.y1 += gViewY;
  b.x2 += gViewX;
  b.y2 += gViewY;
  return b;
}

bool SameBox(const GameScreenBox& a, const GameScreenBox& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.count == b.count;
}

// The hover and cursor of the map under the pointer, telling what it saw
// when the pointer held still across it (the window thread moves it at any
// time).
void MapMouseInputTold() {
  const int32_t x = gInputState.mouseX.load(std::memory_order_acquire);
  const int32_t y = gInputState.mouseY.load(std::memory_order_acquire);
  gGivenMapMouseInput();
  if (x != gInputState.mouseX.load(std::memory_order_acquire) || y != gInputState.mouseY.load(std::memory_order_acquire))
    return;
  const uint32_t order = gCursorOrder.load(std::memory_order_relaxed);
  if (x == gTold.pointerX && y == gTold.pointerY && order == gTold.cursorOrder) return;
  gTold.pointerX = x;
  gTold.pointerY = y;
  gTold.cursorOrder = order;
  Say("pointer %d %d cursor %u\n", x, y, order);
}

bool OrderAtPointTold(uint32_t kind, int32_t x, int32_t y) {
  const bool given = gGivenOrderAtPoint(kind, x, y);
  Say("order %u at %d %d %s\n", kind, x, y, given ? "given" : "refused");
  if (given) {
    gTold.ordered = true;
    gTold.moved = false;
    gTold.atOrder = WorkersOnTheMap();
  }
  return given;
}

// Before the first input step, the start-up having filled the call tables:
// the hover and the orders are told through the program's own entries.
void WrapCalls(uint32_t) {
  if (gTold.wrapped) return;
  gTold.wrapped = true;
  gGivenMapMouseInput = gInputSelectionCalls.mapMouseInput.call;
  gGivenOrderAtPoint = gInputIssuerCalls.orderAtPoint.call;
  if (gGivenMapMouseInput != nullptr) gInputSelectionCalls.mapMouseInput.call = MapMouseInputTold;
  if (gGivenOrderAtPoint != nullptr) gInputIssuerCalls.orderAtPoint.call = OrderAtPointTold;
}

void TellStart(uint32_t tick) {
  const GameScreenBox now = WorkersOnTheMap();
  if (!SameBox(now, gTold.last)) {
    gTold.last = now;
    gTold.lastChange = tick;
  }
  if (now.count == 0 || tick < gTold.lastChange + kSettledTicks) return;
  const GameScreenBox workers = GameScreenUnits(0, false);
  int32_t x = 0, y = 0;
  GameScreenWorkerPoint(x, y);
  Say("workers %d %d %d %d\nworker %d %d\n", workers.x1, workers.y1, workers.x2, workers.y2, x, y);
  Say("game running\n");
  gTold.running = true;
}

void TellChanges(uint32_t tick) {
  if (!gTold.running) return TellStart(tick);
  const uint32_t selected = GameScreenSelectedCount();
  if (selected != gTold.selected) Say("selected %u\n", gTold.selected = selected);
  if (gTold.ordered && !gTold.moved && !SameBox(WorkersOnTheMap(), gTold.atOrder)) {
    gTold.moved = true;
    Say("workers moved\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  gGameScreenScript.input = WrapCalls;
  gGameScreenScript.frame = TellChanges;
  SetGameThreadProgram(GameScreenProgram);
  // Tests run several copies side by side, each on its own display; the
  // game's one-copy lock would turn every copy after the first away.
  SetInstanceLockNameForTests("game screen " + std::to_string(getpid()));
  plat::SetCloseRequestAsAltF4([] { return gGameRunning.load(std::memory_order_acquire) != 0; });
  return plat::RunWithQtDesktop(argc, argv, [] { return WinMain(0, "", plat::SW_SHOWNORMAL); });
}
