// The game thread: the whole game runs on it as one sequential program, while
// the window thread only pumps messages and serves requests.
//
// The thread ends one way only: a stop request (the window thread at exit or
// after a fatal box, or the thread itself through GameThreadExit) makes its
// next waiting point throw GameThreadStop, which only the thread's entry
// catches. Game-thread code lets it pass (RAII, no catch-all handlers).
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/win/suspension_gate.h"

using plat::GameThreadStop;

using GameThreadProgram = void (*)();

// Creates the game thread at GameThread, which runs `own` (the program's own,
// win_main.h) unless a test has put its own program; on success sets the
// game-thread-running flag of gAppContext. False when it cannot be created
// (or one exists).
bool StartGameThread(GameThreadProgram own);

// Game thread: clears the running flag and ends the calling thread.
[[noreturn]] void GameThreadExit();

// Game thread: leaves the game from any depth of the menus or the game: the
// music device is closed, the main window is asked to close, and the thread ends.
[[noreturn]] void GameThreadAbort();

// The entry's program: the program (boot loading and the menus until the
// player leaves them), the music device closed, then the close request to the
// main window.
void GameThread();

// Tests put their own program in place of the one start-up hands over
// (nullptr puts that one back).
void SetGameThreadProgram(GameThreadProgram program);

// Window thread: holds the game thread at its next waiting point, and lets it go
// again. Counted: every suspend needs its resume.
void GameThreadSuspend();
void GameThreadResume();

// Window thread, at exit: asks the game thread to stop and joins it, waiting at
// most `bound`. True when there is no game thread any more; false when it did
// not end in time (the caller then ends the process).
bool GameThreadTerminateAtExit(std::chrono::milliseconds bound);

// True while a game thread exists (started and not yet joined).
bool GameThreadExists();
// True on the game thread itself.
bool OnGameThread();
// The gate of the game thread (exists while the thread does).
plat::SuspensionGate* GameThreadGate();
