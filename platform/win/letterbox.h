// Where the desktop lies in the screen's window: scaled as a whole to the
// largest size that fits, keeping its shape, centred, with black bars on the
// two other sides; and pointer positions mapped back to desktop pixels.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

struct Letterbox {
  Rect target;  // in the window's pixels
  int32_t desktopWidth = 0;
  int32_t desktopHeight = 0;

  static Letterbox Fit(int32_t windowWidth, int32_t windowHeight, int32_t desktopWidth, int32_t desktopHeight);

  // The desktop pixel under a window position; positions outside the picture
  // are moved to its nearest edge.
  Point ToDesktop(Point window) const;
  // The first window position that shows a desktop pixel (its top-left).
  Point ToWindow(Point desktop) const;
};

}  // namespace plat
