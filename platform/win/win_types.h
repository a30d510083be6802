// The few handle and geometry types the whole system shares with the window
// system: window and accelerator-table handles are small numbers, 0 meaning none.
#pragma once

#include <cstdint>

namespace plat {

using HWND = uint32_t;
using HACCEL = uint32_t;

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

// Private messages start here.
constexpr uint32_t WM_USER = 0x0400;

}  // namespace plat
