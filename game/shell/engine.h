// The engine's start and end around the game: the display, whose primary the
// desktop shows, then sound and the network layer, in the order start-up names
// them. Each part joins here as its module arrives.
#pragma once

#include "platform/win/win_types.h"

// Window thread, at start-up on the main window. False when a part that must
// start did not (the display); the caller then shuts the engine down.
bool EngineStart(plat::HWND mainWindow);
// Window thread, at exit, after the game thread has ended.
void EngineShutdown();

// Game thread: presents the finished back surface, the last step of every
// frame. A present is a waiting point of the game thread.
void EnginePresent();
