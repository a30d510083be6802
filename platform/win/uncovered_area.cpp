// What a window leaves behind when it goes away or moves: the windows that
// show in that part of the desktop are told to paint it again; and what a
// window's paint covers of the windows in front of it: they paint again.
//
// Windows paint straight into the one desktop picture and a paint is not
// clipped by the windows in front, so every visible window that shows in the
// area is invalidated there, in the order they paint (those behind first),
// which leaves the same picture as a window system that clips.
#include <algorithm>

#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat::detail {

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Walks the visible windows under `list` in the order they paint, with the
// part of each that shows on the desktop (clipped by its parents).
template <typename Visit>
void WalkPaintOrder(const std::vector<HWND>& list, const Rect& clip, Visit& visit) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    WindowRecord* w = Find(*it);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized) continue;
    Point origin{0, 0};
    ClientToScreen(w->handle, &origin);
    const Rect shown =
        Intersection(clip, Rect{origin.x, origin.y, origin.x + w->rect.width(), origin.y + w->rect.height()});
    visit(w->handle, shown, origin);
    if (!shown.Empty()) WalkPaintOrder(w->children, shown, visit);
  }
}

}  // namespace

Rect ShownDesktopRect(HWND hwnd) {
  Rect found;
  auto visit = [&](HWND h, const Rect& shown, Point) {
    if (h == hwnd) found = shown;
  };
  WalkPaintOrder(S().topLevel, DesktopRect(), visit);
  return found.Empty() ? Rect{} : found;
}

void InvalidateDesktopArea(const Rect& area, HWND from) {
  if (area.Empty()) return;
  bool reached = from == 0;
  auto visit = [&](HWND h, const Rect& shown, Point origin) {
    if (h == from) reached = true;
    if (!reached) return;
    const Rect hit = Intersection(shown, area);
    if (hit.Empty()) return;
    const Rect local{hit.left - origin.x, hit.top - origin.y, hit.right - origin.x, hit.bottom - origin.y};
    InvalidateRect(h, &local, true);
  };
  WalkPaintOrder(S().topLevel, DesktopRect(), visit);
}

void InvalidateInFront(HWND hwnd, const Rect& area) {
  WindowRecord* w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  if (!w || area.Empty()) return;
  const std::vector<HWND>& list = S().topLevel;
  const auto it = std::find(list.begin(), list.end(), w->handle);
  // The visible window painted right after `hwnd`'s top-level one is the one
  // just in front of it; from there on every window in front is reached. (A
  // hidden one between them, such as a box ended but not yet destroyed, is
  // never painted and so never reached.)
  if (it == list.end()) return;
  for (auto front = it; front != list.begin();) {
    --front;
    const WindowRecord* f = Find(*front);
    if (f && (f->style & WS_VISIBLE) && !f->minimized) {
      InvalidateDesktopArea(area, *front);
      return;
    }
  }
}

Rect UncoveredBounds(const Rect& before, const Rect& after) {
  if (before.Empty()) return Rect{};
  const Rect kept = Intersection(before, after);
  if (kept.Empty()) return before;
  Rect out = before;
  // Only where `after` spans the whole of one side does the uncovered part
  // narrow to strips along the other; otherwise its bounds are all of `before`.
  if (kept.top == before.top && kept.bottom == before.bottom) {
    if (kept.left == before.left) out.left = kept.right;
    if (kept.right == before.right) out.right = kept.left;
  }
  if (kept.left == before.left && kept.right == before.right) {
    if (kept.top == before.top) out.top = kept.bottom;
    if (kept.bottom == before.bottom) out.bottom = kept.top;
  }
  return out.Empty() ? Rect{} : out;
}

}  // namespace plat::detail
