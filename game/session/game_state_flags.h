// The game-state flags shared by the game loop, the front end, the commands,
// the in-game pages and the network windows. `gGameRunning` and
// `gMultiplayer` are also read by the window thread (whether an inactive
// program freezes the game thread, whether the main window may close), so
// they are atomic; the rest belong to the game thread. The tick counter and
// the frame count are the header block's words; the quit request is the
// input state's (Alt+F4 and the game's own quits set it).
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> gGameRunning;
extern std::atomic<uint32_t> gMultiplayer;

// True while a multiplayer game is running.
inline bool MultiplayerGameRunning() {
  return gGameRunning.load(std::memory_order_acquire) != 0 && gMultiplayer.load(std::memory_order_acquire) != 0;
}

// Values of GameResult.
enum : uint32_t { RESULT_WIN = 0, RESULT_LOSE = 1, RESULT_DRAW = 2, RESULT_UNDECIDED = 3 };

// A game set up in the room as a local game, a loaded saved game or a
// replay: not a campaign stage.
extern uint32_t gLocalGame;
extern uint32_t gPaused;
// Set when the victory check, a trigger action or a command decided the game.
extern uint32_t gGameDecided;
// The in-game menu's restart.
extern uint32_t gRestartRequest;
// The in-game menu's choice to end the program.
extern uint32_t gLeaveProgram;
// 0 win, 1 lose, 2 draw, 3 not decided (4 counts as 3).
extern uint32_t GameResult;
// A bit per player that shares victory with its allies (saved with a game).
extern uint32_t gAlliedVictoryMask;
// Pacing mode: 0 quantised, 1 catch-up; changed on every machine of a game
// only through the catch-up command.
extern uint32_t gCatchUp;
// Replay speed 0-6.
extern uint32_t gReplaySpeed;

// Puts every flag back to its start value (tests).
void GameStateFlagsReset();
