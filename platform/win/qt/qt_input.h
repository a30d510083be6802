// Qt input as the window system's messages at desktop pixels.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/win/win_types.h"

namespace plat {

class DesktopView;

// A mouse event of the view: a move (message WM_MOUSEMOVE) or, with message 0,
// the button message its type and button make; a double click arrives as a
// press.
void DeliverQtMouse(const DesktopView& view, const QMouseEvent& event, uint32_t message);

// A key press or release: the key message (the system form while Alt is held)
// with the virtual key and the set-1 scan code, then, for a press that types,
// one character message per CP949 byte. Auto-repeated presses are dropped.
void DeliverQtKey(const QKeyEvent& event, bool down);

// The virtual key of a Qt key, 0 for keys without one.
uint32_t VirtualKeyForQtKey(int key);

}  // namespace plat
