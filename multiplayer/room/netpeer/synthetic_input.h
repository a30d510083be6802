// Input as a player gives it, delivered through the window system's backend
// (the null backend in tests and fen_netpeer): clicks at points of a window,
// typed characters, and a choice in a drop-down box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/controls/control_messages.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace synthetic {

// A click at a point of a window's client area.
inline void ClickAt(plat::HWND window, plat::Point at) {
  plat::ClientToScreen(window, &at);
  plat::DeliverMouseInput(plat::WM_LBUTTONDOWN, at, plat::MK_LBUTTON);
  plat::DeliverMouseInput(plat::WM_LBUTTONUP, at, 0);
  plat::PumpWaiting();
}

inline void Type(const std::string& text) {
  for (const unsigned char c : text) plat::DeliverKeyInput(plat::WM_CHAR, c, 1);
  plat::PumpWaiting();
}

// Drops a box's list with a click on the box and clicks its entry `index`;
// false when the list did not drop or did not close on the click.
inline bool ChooseInBox(plat::HWND box, int32_t index) {
  if (box == 0) return false;
  ClickAt(box, {10, 5});
  if (plat::SendMessage(box, plat::CB_GETDROPPEDSTATE, 0, 0) == 0) return false;
  // The list drops below the box, framed by one pixel.
  plat::Rect field;
  plat::GetWindowRect(box, &field);
  const auto item = static_cast<int32_t>(plat::SendMessage(box, plat::CB_GETITEMHEIGHT, 0, 0));
  const plat::Point at{field.left + 10, field.bottom + 1 + index * item + item / 2};
  plat::DeliverMouseInput(plat::WM_LBUTTONDOWN, at, plat::MK_LBUTTON);
  plat::DeliverMouseInput(plat::WM_LBUTTONUP, at, 0);
  plat::PumpWaiting();
  return plat::SendMessage(box, plat::CB_GETDROPPEDSTATE, 0, 0) == 0;
}

}  // namespace synthetic
