#include "platform/win/gdi/paint.h"

#include <algorithm>
#include <unordered_map>

#include "platform/win/desktop.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat {

namespace {

// The desktop's picture as this thread holds it while it paints; paints
// that nest (a control drawn at once from inside another window's paint)
// share it instead of taking the desktop's lock a second time.
struct HeldPicture {
  int depth = 0;
  uint16_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::Rgb565;
};
thread_local HeldPicture gHeld;
// Pictures that GetDC took for itself, by context.
thread_local std::unordered_map<HDC, std::unique_ptr<DesktopPaint>> gDcPictures;

// Takes the picture (or shares the held one); false when there are no pixels.
bool Hold(std::unique_ptr<DesktopPaint>& owned) {
  if (gHeld.depth == 0) {
    auto desktop = std::make_unique<DesktopPaint>();
    if (desktop->pixels() == nullptr) return false;
    gHeld.pixels = desktop->pixels();
    gHeld.width = desktop->width();
    gHeld.height = desktop->height();
    gHeld.layout = desktop->layout();
    owned = std::move(desktop);
  }
  ++gHeld.depth;
  return true;
}

void LetGo(std::unique_ptr<DesktopPaint>& owned) {
  if (gHeld.depth > 0) --gHeld.depth;
  if (gHeld.depth == 0) gHeld = HeldPicture{};
  owned.reset();
}

// A target over the client rectangle `area` (client coordinates) of the
// window on the held picture; empty when none of it is on the desktop.
DcTarget TargetFor(HWND hwnd, const Rect& area) {
  DcTarget target;
  Point origin{0, 0};
  ClientToScreen(hwnd, &origin);
  target.pixels = gHeld.pixels;
  target.pitch = gHeld.width;
  target.width = gHeld.width;
  target.height = gHeld.height;
  target.rgb555 = gHeld.layout == PixelLayout::Rgb555;
  target.origin = origin;
  // Entirely off the desktop: the clip would otherwise read as "all".
  const Rect visible{std::max(area.left + origin.x, 0), std::max(area.top + origin.y, 0),
                     std::min(area.right + origin.x, target.width), std::min(area.bottom + origin.y, target.height)};
  if (visible.Empty()) return DcTarget{};
  target.clip = visible;
  return target;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (ps == nullptr || !IsWindowThread() || !IsWindow(hwnd)) return nullptr;
  ps->hdc = nullptr;
  ps->context.reset();
  ps->desktop.reset();
  ps->rcPaint = Rect{};
  ps->held = false;
  Rect update;
  const bool invalid = GetUpdateRect(hwnd, &update);
  ValidateRect(hwnd, nullptr);

  DcTarget target;  // no pixels: draws nothing
  if (invalid && !update.Empty() && IsWindowVisible(hwnd) && Hold(ps->desktop)) {
    target = TargetFor(hwnd, update);
    if (target.pixels == nullptr) {
      LetGo(ps->desktop);
    } else {
      ps->held = true;
      ps->rcPaint = update;
      // A paint is not clipped by the windows in front: those it reaches
      // paint again after it and stay on top.
      detail::InvalidateInFront(hwnd, target.clip);
    }
  }
  ps->hdc = &ps->context.emplace(target);
  return ps->hdc;
}

bool EndPaint(HWND /*hwnd*/, PAINTSTRUCT* ps) {
  if (ps == nullptr) return false;
  ps->context.reset();
  ps->hdc = nullptr;
  if (ps->held) LetGo(ps->desktop);
  ps->held = false;
  return true;
}

HDC GetDC(HWND hwnd) {
  if (!IsWindowThread() || !IsWindow(hwnd)) return nullptr;
  std::unique_ptr<DesktopPaint> owned;
  DcTarget target;
  bool held = false;
  Rect client;
  GetClientRect(hwnd, &client);
  if (IsWindowVisible(hwnd) && Hold(owned)) {
    target = TargetFor(hwnd, client);
    if (target.pixels == nullptr) LetGo(owned);
    else held = true;
  }
  HDC dc = CreateSurfaceDC(target);
  if (held) gDcPictures[dc] = std::move(owned);
  return dc;
}

bool ReleaseDC(HWND /*hwnd*/, HDC dc) {
  if (dc == nullptr) return false;
  auto it = gDcPictures.find(dc);
  DeleteDC(dc);
  if (it != gDcPictures.end()) {
    std::unique_ptr<DesktopPaint> owned = std::move(it->second);
    gDcPictures.erase(it);
    LetGo(owned);
  }
  return true;
}

}  // namespace plat
