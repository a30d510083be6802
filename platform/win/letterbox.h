// Where the desktop lies in the screen's window and how it is scaled: by a
// whole factor (each desktop pixel a square of window pixels, sharp) when the
// window holds the desktop two or more times over, or exactly once; otherwise
// to the largest size of its shape that fits, smoothly. Centred, with black
// bars around it; and pointer positions mapped back to desktop pixels.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

struct Letterbox {
  Rect target;  // in the window's pixels
  int32_t desktopWidth = 0;
  int32_t desktopHeight = 0;
  int32_t factor = 0;  // the whole factor of the target, or 0 when it is scaled smoothly

  static Letterbox Fit(int32_t windowWidth, int32_t windowHeight, int32_t desktopWidth, int32_t desktopHeight);

  // The desktop pixel under a window position; positions outside the picture
  // are moved to its nearest edge.
  Point ToDesktop(Point window) const;
  // The first window position that shows a desktop pixel (its top-left).
  Point ToWindow(Point desktop) const;
};

}  // namespace plat
