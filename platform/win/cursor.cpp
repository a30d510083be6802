#include "platform/win/cursor.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat {

HCURSOR LoadCursor(uintptr_t instance, uintptr_t name) {
  if (instance != 0 || name != IDC_ARROW) return 0;
  return static_cast<HCURSOR>(name);
}

HCURSOR SetCursor(HCURSOR cursor) {
  detail::State& s = detail::S();
  const HCURSOR previous = s.cursor;
  if (cursor != previous) {
    s.cursor = cursor;
    if (s.backend) s.backend->SetPointerShape(cursor);
  }
  return previous;
}

HCURSOR GetCursor() { return detail::S().cursor; }

namespace detail {

HWND PointerTarget(Point desktop) {
  const HWND capture = S().capture;
  if (capture && Find(capture)) return capture;
  return WindowFromPoint(desktop);
}

void PointerTargetMayChange() { S().pointerStale = true; }

void ServePointerShape() {
  State& s = S();
  if (!s.pointerStale) return;
  s.pointerStale = false;
  // Before the pointer has been over the desktop no window has chosen, and
  // its place is not known.
  if (!s.pointerKnown) return;
  const HWND target = PointerTarget(Point{s.cursorX.load(std::memory_order_relaxed),
                                          s.cursorY.load(std::memory_order_relaxed)});
  if (target == s.pointerOver) return;
  s.pointerOver = target;
  if (!target) return;
  // As a move of the pointer would: otherwise the shape of a window that
  // closed stays until the pointer moves (the arrow beside a window's own
  // drawn cursor).
  const bool enabled = IsWindowEnabled(target);
  SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(enabled ? HTCLIENT : HTERROR, WM_MOUSEMOVE));
}

}  // namespace detail

}  // namespace plat
