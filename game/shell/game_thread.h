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

// Creates the game thread at GameThread; on success sets the game-thread-running
// flag of gAppContext. False when it cannot be created (or one exists).
bool StartGameThread();

// Game thread: clears the running flag and ends the calling thread.
[[noreturn]] void GameThreadExit();

// Game thread: leaves the game from any depth of the menus or the game: the
// music device is closed, the main window is asked to close, and the thread ends.
[[noreturn]] void GameThreadAbort();

// The entry's program: boot loading, the menus until the player leaves them,
// the music device closed, then the close request to the main window.
void GameThread();

// What GameThread runs before it closes the music device and asks the main
// window to close: boot loading, then cursor image 0 shown, then the front
// end; until the front-end menus arrive, the loading picture stays until the
// player quits (loading_picture.h). Tests put their own program here (nullptr
// puts the game's back).
using GameThreadProgram = void (*)();
void SetGameThreadProgram(GameThreadProgram program);
// The game's own program.
void BootAndFrontEnd();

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
