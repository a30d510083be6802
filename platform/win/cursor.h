// The pointer's shape over the desktop. A window class names the shape over
// its windows; on every mouse event the window under the pointer (or the one
// with the capture) is sent WM_SETCURSOR first, and the default procedure sets
// its class's shape (a child asks its parent first). When another window comes
// under the pointer without a move (one closed, hid, opened or moved, or the
// capture changed), the next look into the queue asks it the same way.
// Window thread.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

// The standard shapes, loaded with no instance.
constexpr uintptr_t IDC_ARROW = 32512;

// A standard shape by its id; 0 for an instance's own shapes (there are no
// resources) and for an unknown id.
HCURSOR LoadCursor(uintptr_t instance, uintptr_t name);
// Makes `cursor` the shape the desktop shows (0: none) and returns the
// previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

}  // namespace plat
