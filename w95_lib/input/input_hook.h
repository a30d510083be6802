// The input hook: the main window procedure offers it every message first, on
// the window thread. It keeps InputState, queues key presses, characters and
// mouse-button events in the input event ring, moves the software cursor on
// mouse moves, notes PrintScreen (a shot, or continuous shots with Ctrl) and
// Alt+F4 (the quit request).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

// True when the message was a keyboard or mouse message that the hook took:
// WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP,
// WM_SYSCHAR and the left, right and middle button messages (the middle
// button has no double click). For any other message it refreshes the
// modifier keys from the asynchronous key state and returns false.
bool InputHandleMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
