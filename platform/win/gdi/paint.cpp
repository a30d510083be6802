#include "platform/win/gdi/paint.h"

#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/window.h"

namespace plat {

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (ps == nullptr || !IsWindowThread() || !IsWindow(hwnd)) return nullptr;
  ps->hdc = nullptr;
  ps->desktop.reset();
  ps->rcPaint = Rect{};
  Rect update;
  const bool invalid = GetUpdateRect(hwnd, &update);
  ValidateRect(hwnd, nullptr);

  DcTarget target;  // no pixels: draws nothing
  if (invalid && !update.Empty() && IsWindowVisible(hwnd)) {
    auto desktop = std::make_unique<DesktopPaint>();
    if (desktop->pixels() != nullptr) {
      Point origin{0, 0};
      ClientToScreen(hwnd, &origin);
      target.pixels = desktop->pixels();
      target.pitch = desktop->pitchPixels();
      target.width = desktop->width();
      target.height = desktop->height();
      target.rgb555 = desktop->layout() == PixelLayout::Rgb555;
      target.origin = origin;
      target.clip = Rect{update.left + origin.x, update.top + origin.y, update.right + origin.x,
                         update.bottom + origin.y};
      // Entirely off the desktop: the clip would otherwise read as "all".
      const Rect visible{std::max(target.clip.left, 0), std::max(target.clip.top, 0),
                         std::min(target.clip.right, target.width), std::min(target.clip.bottom, target.height)};
      if (visible.Empty()) {
        target = DcTarget{};
        desktop.reset();
      } else {
        target.clip = visible;
        ps->rcPaint = update;
        ps->desktop = std::move(desktop);
      }
    }
  }
  ps->hdc = CreateSurfaceDC(target);
  return ps->hdc;
}

bool EndPaint(HWND /*hwnd*/, PAINTSTRUCT* ps) {
  if (ps == nullptr) return false;
  if (ps->hdc != nullptr) DeleteDC(ps->hdc);
  ps->hdc = nullptr;
  ps->desktop.reset();
  return true;
}

}  // namespace plat
