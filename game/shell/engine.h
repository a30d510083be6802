// The engine's start and end around the game: the display, whose primary the
// desktop shows, then sound, and the network layer once it arrives, in the
// order start-up names them.
#pragma once

#include "platform/win/win_types.h"

// Window thread, at start-up on the main window: the display (which must
// start), then sound (which need not: without it the game runs silent). False
// when the display did not start; the caller then shuts the engine down.
bool EngineStart(plat::HWND mainWindow);
// Window thread, at exit, after the game thread has ended: sound, then the
// display.
void EngineShutdown();
