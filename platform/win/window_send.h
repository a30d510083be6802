// Synchronous sends to a window: the one way the library's requests reach the
// main window procedure (fatal boxes, closing, suspending and resuming the game
// thread).
//
// The window system installs its sender at start-up; until then, and in
// programs without a window system, a send goes nowhere and returns 0, as a
// send to a pump that has ended does. Tests install a recording sender
// (testsupport/recorders.h).
//
// Contract for the window system's sender:
//  - Send runs the window's procedure for the message and returns its result;
//    a send from another thread than the window thread waits until the window
//    thread has handled it.
//  - On the game thread a send is a stopping point: when the game thread has
//    been asked to stop (the window closes the program after a fatal box, or
//    the program exits), Send throws GameThreadStop instead of returning. This
//    is what keeps the fatal requests from returning on the game thread.
//  - Send may be called from any thread; installing happens before the
//    threads start.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

class WindowSender {
 public:
  virtual ~WindowSender() = default;
  virtual intptr_t Send(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

namespace detail {
inline std::atomic<WindowSender*> gWindowSender{nullptr};
}

// Installs `sender` (nullptr: none) and returns the one it replaces.
inline WindowSender* SetWindowSender(WindowSender* sender) {
  return detail::gWindowSender.exchange(sender, std::memory_order_acq_rel);
}

// Sends `message` to `window` and returns the procedure's result (0 without a sender).
inline intptr_t SendMessageA(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowSender* sender = detail::gWindowSender.load(std::memory_order_acquire);
  return sender ? sender->Send(window, message, wParam, lParam) : 0;
}

}  // namespace plat
