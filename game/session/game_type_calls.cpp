/*
 * Holds the call table and its counters, reset together.
 */
#include "game/session/game_type_calls.h"

GameTypeCalls gGameTypeCalls;
GameTypeCounts gGameTypeCounts;

void GameTypeCallsReset() {
  gGameTypeCalls = {};
  gGameTypeCounts = {};
}
