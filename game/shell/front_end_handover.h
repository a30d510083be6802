// The hand-over between the game thread and a front-end window of the window
// thread (the network, lobby and replay windows).
//
// The game thread sets gFrontEndBusy, hides the cursor, clears the screen and
// sends its request to the main window, whose procedure suspends the game
// thread before the send returns and opens the window. When that window closes it clears gFrontEndBusy
// and sends the resume; the resumed game thread spins until gFrontEndBusy is 0
// and then reads the window's outcome from shared state.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/win_types.h"

// 1 while the game thread waits for a front-end window to finish.
extern std::atomic<uint32_t> gFrontEndBusy;

// Game thread: the whole hand-over for `message` (WM_USER+4, +8 or +9) with
// `lParam`, returning once the window has finished.
void FrontEndHandOver(uint32_t message, plat::LPARAM lParam);

