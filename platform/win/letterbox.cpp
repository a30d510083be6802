#include "platform/win/letterbox.h"

#include <algorithm>

namespace plat {

Letterbox Letterbox::Fit(int32_t windowWidth, int32_t windowHeight, int32_t desktopWidth, int32_t desktopHeight) {
  Letterbox box;
  box.desktopWidth = std::max(1, desktopWidth);
  box.desktopHeight = std::max(1, desktopHeight);
  windowWidth = std::max(1, windowWidth);
  windowHeight = std::max(1, windowHeight);
  // Compare windowWidth / desktopWidth with windowHeight / desktopHeight
  // without rounding.
  int64_t byWidth = static_cast<int64_t>(windowWidth) * box.desktopHeight;
  int64_t byHeight = static_cast<int64_t>(windowHeight) * box.desktopWidth;
  int32_t w, h;
  if (byWidth <= byHeight) {
    w = windowWidth;
    h = static_cast<int32_t>(static_cast<int64_t>(windowWidth) * box.desktopHeight / box.desktopWidth);
  } else {
    h = windowHeight;
    w = static_cast<int32_t>(static_cast<int64_t>(windowHeight) * box.desktopWidth / box.desktopHeight);
  }
  // A whole factor keeps every pixel a sharp square; between one and two it
  // would leave most of the window's extra room empty, so the picture fills
  // the window smoothly instead.
  const int32_t whole = std::min(windowWidth / box.desktopWidth, windowHeight / box.desktopHeight);
  if (whole >= 2 || (w == box.desktopWidth && h == box.desktopHeight)) {
    box.factor = std::max(1, whole);
    w = box.desktopWidth * box.factor;
    h = box.desktopHeight * box.factor;
  }
  w = std::max(1, w);
  h = std::max(1, h);
  int32_t left = (windowWidth - w) / 2;
  int32_t top = (windowHeight - h) / 2;
  box.target = Rect{left, top, left + w, top + h};
  return box;
}

Point Letterbox::ToDesktop(Point window) const {
  int64_t dx = static_cast<int64_t>(window.x - target.left) * desktopWidth;
  int64_t dy = static_cast<int64_t>(window.y - target.top) * desktopHeight;
  int32_t x = dx < 0 ? 0 : static_cast<int32_t>(dx / target.width());
  int32_t y = dy < 0 ? 0 : static_cast<int32_t>(dy / target.height());
  return Point{std::clamp(x, 0, desktopWidth - 1), std::clamp(y, 0, desktopHeight - 1)};
}

Point Letterbox::ToWindow(Point desktop) const {
  // The first window pixel that lies inside the desktop pixel: rounded up.
  auto up = [](int64_t a, int64_t b) { return static_cast<int32_t>((a + b - 1) / b); };
  return Point{target.left + up(static_cast<int64_t>(desktop.x) * target.width(), desktopWidth),
               target.top + up(static_cast<int64_t>(desktop.y) * target.height(), desktopHeight)};
}

}  // namespace plat
