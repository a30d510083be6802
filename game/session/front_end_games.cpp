// The games set up in the network windows: a local game of the Create Game
// window, network games of the room, and the one game of a command-line
// launch; and the way those windows let the game thread go.
#include "game/commands/transport/transport_game.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/media/music_control.h"
#include "game/session/front_end_flow.h"
#include "game/session/front_end_game_start.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/win/win_types.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"

namespace {

constexpr uint32_t kSuspendForNetwork = plat::WM_USER + 4;
constexpr uint32_t kNetNavigation = plat::WM_USER + 8;
constexpr intptr_t kCreateGameWindow = 0, kLaunchWindow = 2;
constexpr uint32_t kLocalPlayerNameLine = 178;
enum : uint32_t { kResultMapFailed = 2, kReasonPlayed = 0, kReasonMapError = 3 };

void HandOver(uint32_t message, intptr_t lParam) { FrontEndCall(&FrontEndCalls::handOver, message, lParam); }

// The Create Game window opened for a local game; false when it was left
// without one.
bool CreateGameWindow() {
  gLocalGame = 1;
  FrontEndCall(&FrontEndCalls::localGameNetState, MenuText(kLocalPlayerNameLine));
  HandOver(kNetNavigation, kCreateGameWindow);
  return gLocalGame != 0;
}

void NetworkGameRun() {
  GamePlayerSetup(true);
  FrontEndCall(&FrontEndCalls::inGamePagesReset);
  gCatchUp = 0;
  FrontEndGameRun();
}

}  // namespace

void FrontEndLocalGame() {
  for (;;) {
    if (!CreateGameWindow()) {
      DisplayClear();
      CursorShow();
      gFrontEndResult.store(FRONT_END_BACK, std::memory_order_release);
      return;
    }
    // A restart plays the same map again without the window.
    do {
      gRestartRequest = 0;
      if (!FrontEndLoadRoomMap()) break;
      GamePlayerSetup(false);
      GameTransportBeginAlone();
      FrontEndGameRun();
    } while (gRestartRequest != 0);
  }
}

void FrontEndMultiplayer() {
  // The network windows open at Connect on the way in; after each game the
  // result the room left (a game was played) takes the player back to the
  // window of the mode chosen.
  gFrontEndResult.store(FRONT_END_BACK, std::memory_order_release);
  for (;;) {
    MusicSetType(MUSIC_TYPE_SILENCE);
    gMultiplayer.store(1, std::memory_order_release);
    HandOver(kSuspendForNetwork, 0);
    if (gFrontEndResult.load(std::memory_order_acquire) == FRONT_END_BACK) {
      CursorSetImage(0);
      CursorShow();
      FrontEndMenuState();
      MusicSetType(MUSIC_TYPE_MENU);
      return;
    }
    if (!FrontEndLoadRoomMap()) continue;
    NetworkGameRun();
    if (gLeaveProgram != 0) FrontEndCall(&FrontEndCalls::leaveProgram);
  }
}

void FrontEndCommandLineGame() {
  gMultiplayer.store(1, std::memory_order_release);
  HandOver(kNetNavigation, kLaunchWindow);
  DisplayClear();
  if (gFrontEndResult.load(std::memory_order_acquire) == FRONT_END_BACK) return;
  if (!FrontEndLoadRoomMap()) {
    FrontEndCall(&FrontEndCalls::writeGameResult, uint32_t{kResultMapFailed}, uint32_t{kReasonMapError});
    return;
  }
  NetworkGameRun();
  FrontEndCall(&FrontEndCalls::writeGameResult, GameResult, uint32_t{kReasonPlayed});
}

void ResumeGameFromRoom() { FrontEndCall(&FrontEndCalls::resumeGame, kNetNavigation); }
