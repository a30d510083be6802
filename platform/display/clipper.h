// A clipper bound to a window: blits onto a primary surface that holds it
// draw only inside that window's client area on the desktop.
#pragma once

#include "platform/display/dd_results.h"
#include "platform/win/win_types.h"

namespace plat {

class DirectDrawClipper {
 public:
  HRESULT SetHWnd(uint32_t /*flags*/, HWND window) {
    window_ = window;
    return DD_OK;
  }
  HWND window() const { return window_; }

 private:
  HWND window_ = 0;
};

}  // namespace plat
