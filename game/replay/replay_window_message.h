// The main window's message that opens the replay windows and resumes the
// game thread after them: lParam 0 ReplaySave, 1/3 resume, 2 the list. The
// main window handles it and the windows send it, so it stands apart from
// both.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

constexpr uint32_t WM_USER_REPLAY_WINDOWS = plat::WM_USER + 9;
