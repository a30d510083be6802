#include "game/session/game_end.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/session/victory_check.h"
#include "w95_lib/display/display.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

constexpr uint8_t kLeftLate = 1;  // left after tick 1800
constexpr int32_t kMusicMenus = 2;
constexpr int32_t kFirstDirectPlayMode = 3, kLastDirectPlayMode = 5;

bool LocalObserver() {
  return gPlayerSlots.types[PlayerSlotsLocalSeat()] == static_cast<int32_t>(SLOT_OBSERVER);
}

// The slots the room held at the start of the game.
uint32_t RoomPlayers() {
  PlayerSetupBlock start;
  std::memcpy(&start, gMapHeaderBlock.playerSetupCopy, sizeof start);
  uint32_t n = 0;
  for (int32_t s = 0; s < kPlayerSlots; ++s) n += start.types[s] != static_cast<int32_t>(SLOT_NONE) ? 1 : 0;
  return n;
}

// An undecided game left late by a player is a loss, else a draw.
uint32_t UndecidedOutcome() {
  return gMapHeaderBlock.tick >= kDrawBeforeTick && !LocalObserver() ? RESULT_LOSE : RESULT_DRAW;
}

}  // namespace

// A win counts against a player who left late or whose base was destroyed;
// any other win (every opponent gone early) is a draw. The conquered
// player's own leave comes ticks later, after both machines decided.
void MultiplayerSettlement() {
  if (GameResult != RESULT_WIN) return;
  const bool leftLate =
      std::find(std::begin(gPlayerLeaveResult), std::end(gPlayerLeaveResult), kLeftLate) != std::end(gPlayerLeaveResult);
  if (!leftLate && !OpponentConquered()) GameResult = RESULT_DRAW;
}

void MultiplayerEndResult() {
  uint32_t shown = GameResult;
  const bool undecided = GameResult != RESULT_WIN && GameResult != RESULT_LOSE && GameResult != RESULT_DRAW;
  if (RoomPlayers() > 1) {
    if (undecided) GameResult = shown = UndecidedOutcome();
    SessionCall(gSessionCalls.lobbyReportResult, GameResult);
  } else {
    GameResult = RESULT_DRAW;
    SessionCall(gSessionCalls.lobbyReportResult, GameResult);
    if (undecided) shown = UndecidedOutcome();
  }
  SessionCall(gSessionCalls.outcomePage, shown);
  ScreenFadeOut();
  DisplayClear();
}

void GameEndCleanUp() {
  gGameDecided = 0;
  SessionCall(gSessionCalls.musicSetType, kMusicMenus);
  SessionCall(gSessionCalls.messageRouteClear);
  SessionCall(gSessionCalls.resultScreen, GameResult, static_cast<uint32_t>(gScenarioBlock.playerCount));
  const int32_t mode = gSessionCalls.netMode ? gSessionCalls.netMode() : 0;
  if (mode >= kFirstDirectPlayMode && mode <= kLastDirectPlayMode) SessionCall(gSessionCalls.directPlayClose);
}
