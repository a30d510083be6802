/*
 * Holds the flags' storage and start values.
 */
#include "game/session/game_state_flags.h"

std::atomic<uint32_t> gGameRunning{0};
std::atomic<uint32_t> gMultiplayer{0};
uint32_t gLocalGame;
uint32_t gPaused;
uint32_t gGameDecided;
uint32_t gRestartRequest;
uint32_t gLeaveProgram;
// Needs its initialiser: a plain zero would read as a win. The same goes for the reset below.
uint32_t GameResult = RESULT_UNDECIDED;
uint32_t gAlliedVictoryMask;
uint32_t gCatchUp;
uint32_t gReplaySpeed;

void GameStateFlagsReset() {
  gGameRunning.store(0);
  gMultiplayer.store(0);
  gLocalGame = gPaused = gGameDecided = gRestartRequest = gLeaveProgram = 0;
  GameResult = RESULT_UNDECIDED;
  gAlliedVictoryMask = 0;
  gCatchUp = 0;
  gReplaySpeed = 0;
}
