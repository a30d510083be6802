// The handle, message and geometry types the whole system shares with the window
// system: window, accelerator-table and cursor handles are small numbers, 0
// meaning none; message parameters are pointer-sized as the window procedures
// expect.
#pragma once

#include <cstdint>

namespace plat {

using HWND = uint32_t;
using HACCEL = uint32_t;
using HCURSOR = uint32_t;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// A window procedure: (window, message, wParam, lParam) -> result.
using WNDPROC = LRESULT (*)(HWND, uint32_t, WPARAM, LPARAM);
// A timer callback: (window, WM_TIMER, timer id, time of the tick).
using TIMERPROC = void (*)(HWND, uint32_t, uintptr_t, uint32_t);

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// One message as the queue holds it.
struct MSG {
  HWND hwnd = 0;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  Point pt;  // pointer position on the desktop when it was queued
};

// Private messages start here.
constexpr uint32_t WM_USER = 0x0400;

constexpr uint16_t LOWORD(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(uint16_t lo, uint16_t hi) { return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16); }
constexpr LPARAM MAKELPARAM(uint16_t lo, uint16_t hi) {
  return static_cast<LPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
// Signed pointer coordinates packed into a mouse message's lParam.
constexpr int32_t GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int32_t GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))); }

}  // namespace plat
