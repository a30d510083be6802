// Per-window timers on the process's clock. A due timer produces one WM_TIMER
// when the queue has nothing else; timers never pile up.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

// Starts or restarts timer `id` of the window with an interval of `elapseMs`
// (at least 1). With `proc`, the timer calls it instead of the window's
// procedure. Returns the id, 0 when the window does not exist.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, uintptr_t id);

}  // namespace plat
