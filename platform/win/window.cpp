/*
 * Keeps the window tree and runs the life of its windows, from class registration and creation to
 * destruction. Records live in the shared state S() under their handles; children hang in their
 * parent's list and the rest in topLevel, both front first, so one order serves z-order, hit
 * testing and activation. Changes in visibility, focus, capture, activation or geometry update
 * that state and tell window procedures through SendMessage. A procedure may call back in and
 * destroy windows, so code that needs a record after a message looks the handle up again. Other
 * threads meet this state through atomics or under shared.mutex.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/window_system_state.h"

namespace plat {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace detail {

// Gives null for handle 0 and for a window already destroyed, so a stale handle is harmless to
// look up. The pointer belongs to the map and dies with the window: after a SendMessage, find it
// again before using it.
WindowRecord* Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto& windows = S().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

// Invalid flags must change through here. The counter moves only when the flag flips, so marking a
// window twice adds 1, not 2, and invalidWindows stays equal to the number of invalid windows.
void SetInvalid(WindowRecord& w, bool invalid) {
  if (w.invalid != invalid) S().invalidWindows += invalid ? 1 : -1;
  w.invalid = invalid;
}

// Walks from the window up through its parents, so a filter matches itself and its descendants at
// any depth. Owners are not followed: a box owned by the filter window does not match.
bool MatchesWindowFilter(HWND hwnd, HWND filter) {
  if (filter == 0) return true;
  for (WindowRecord* w = Find(hwnd); w; w = Find(w->parent)) {
    if (w->handle == filter) return true;
  }
  return false;
}

}  // namespace detail

namespace {

// The cast to unsigned char matters for bytes from 0x80 up, which are negative where char is
// signed; tolower is undefined for such values.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The list of a window's siblings, front first.
std::vector<HWND>& SiblingsOf(WindowRecord* w) {
  if (w->parent) {
    if (WindowRecord* p = Find(w->parent)) return p->children;
  }
  return S().topLevel;
}

// A handle that is not in the list changes nothing, which lets the placing functions below serve a
// window just created as well as one already listed.
void RemoveFrom(std::vector<HWND>& list, HWND hwnd) { list.erase(std::remove(list.begin(), list.end(), hwnd), list.end()); }

// The bit counts on top-level windows alone; a child that carries it is treated as an ordinary
// one.
bool IsTopmost(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
}

// Puts the window at the front of its group (top-most windows stay in front
// of the others on the desktop).
void PlaceAtFront(WindowRecord* w) {
  std::vector<HWND>& list = SiblingsOf(w);
  RemoveFrom(list, w->handle);
  auto at = list.begin();
  // An ordinary top-level window goes behind the leading top-most ones: with T1 and T2 top-most,
  // raising B in [T1, T2, A, B] gives [T1, T2, B, A]. Children and top-most windows go to the very
  // front.
  if (!w->parent && !(w->exStyle & WS_EX_TOPMOST)) {
    while (at != list.end() && IsTopmost(*at)) ++at;
  }
  list.insert(at, w->handle);
}

void PlaceAtBack(WindowRecord* w) {
  std::vector<HWND>& list = SiblingsOf(w);
  RemoveFrom(list, w->handle);
  // A top-most window sent to the back stops at the end of the top-most group: T1 in [T1, T2, A]
  // ends up as [T2, T1, A], still in front of A.
  if (!w->parent && (w->exStyle & WS_EX_TOPMOST)) {
    auto at = list.begin();
    while (at != list.end() && IsTopmost(*at)) ++at;
    list.insert(at, w->handle);
  } else {
    list.push_back(w->handle);
  }
}

// Puts the window directly behind `after`. When `after` is not a sibling, or is the window itself,
// the order stays as it was.
void PlaceAfter(WindowRecord* w, HWND after) {
  std::vector<HWND>& list = SiblingsOf(w);
  auto it = std::find(list.begin(), list.end(), after);
  if (it == list.end() || after == w->handle) return;
  RemoveFrom(list, w->handle);
  // The removal shifted the elements and invalidated the first iterator, so the position is
  // searched anew: A placed after B in [A, B, C] gives [B, A, C].
  it = std::find(list.begin(), list.end(), after);
  list.insert(it + 1, w->handle);
}

// Climbs parents, not owners, so an owned box is its own top-level window. Gives 0 for an unknown
// handle.
HWND TopLevelOf(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->handle : 0;
}

// The window that becomes active when `leaving` stops being available: its
// owner when that is visible, else the front visible top-level window.
HWND NextActiveAfter(HWND leaving) {
  WindowRecord* w = Find(leaving);
  if (w && w->owner) {
    WindowRecord* owner = Find(w->owner);
    // An owner that is itself being destroyed is passed over: DestroyWindow takes the owned
    // windows down while the owner is already flagged.
    if (owner && !owner->destroying && (owner->style & WS_VISIBLE)) return owner->handle;
  }
  for (HWND h : S().topLevel) {
    if (h == leaving) continue;
    WindowRecord* t = Find(h);
    if (t && !t->destroying && (t->style & WS_VISIBLE)) return h;
  }
  return 0;
}

// Summing the parents' offsets lets a caller notice a move whichever window in the chain caused
// it.
Point DesktopOrigin(HWND hwnd) {
  Point origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

// The index counts from the front, 0 being frontmost. Callers compare the value before and after
// placing to see whether the order changed.
size_t PlaceAmongSiblings(WindowRecord* w) {
  const std::vector<HWND>& list = SiblingsOf(w);
  return static_cast<size_t>(std::find(list.begin(), list.end(), w->handle) - list.begin());
}

// After a window moved, changed size or its place in the z-order: what it no
// longer covers is painted by the windows there, and the window (with its
// children and the windows in front of it) paints where it now shows, as
// its picture does not move with it.
void RepaintAfterPlacing(HWND hwnd, const Rect& shownBefore, Point originBefore, size_t placeBefore) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  const Rect shownNow = detail::ShownDesktopRect(hwnd);
  // The area given up belongs to whatever lies beneath, so it is invalidated on behalf of the
  // parent, or of the desktop (0) for a top-level window.
  detail::InvalidateDesktopArea(detail::UncoveredBounds(shownBefore, shownNow), w->parent);
  const Point originNow = DesktopOrigin(hwnd);
  const bool moved = originNow.x != originBefore.x || originNow.y != originBefore.y;
  const bool reordered = PlaceAmongSiblings(w) != placeBefore;
  if (moved || reordered) {
    detail::InvalidateDesktopArea(shownNow, hwnd);
  } else {
    // With origin and order unchanged, what was already shown is still right, so only the part
    // that growing has newly exposed needs paint.
    detail::InvalidateDesktopArea(detail::UncoveredBounds(shownNow, shownBefore), hwnd);
  }
}

// Handle 0 is never inside a tree. The check on `hwnd` is needed because a root of 0 would
// otherwise match as an open filter.
bool IsInTree(HWND hwnd, HWND root) { return hwnd && detail::MatchesWindowFilter(hwnd, root); }

// Sends WM_DESTROY on the way down and WM_NCDESTROY on the way up, and drops the record only after
// both, so a procedure can still read its window's data in either message. The caller must have
// set `destroying` on the root.
void DestroyTree(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  // A copy, because each child destroyed removes itself from w->children while the loop runs.
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (WindowRecord* c = Find(child); c && !c->destroying) {
      // Flagged before the descent, so a DestroyWindow call on this child from inside a handler
      // returns false instead of tearing it down twice.
      c->destroying = true;
      DestroyTree(child);
    }
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  detail::State& s = S();
  // Whatever still refers to the handle is cleared before the record goes: timers, the sibling
  // list, and the focus, capture, active and primary slots.
  detail::KillWindowTimers(hwnd);
  RemoveFrom(SiblingsOf(w), hwnd);
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.primary == hwnd) s.primary = 0;
  {
    std::lock_guard lock(s.shared.mutex);
    s.shared.live.erase(hwnd);
  }
  // Clearing the flag while the record still exists takes a pending repaint out of the counter;
  // the erase alone would leave invalidWindows one too high.
  detail::SetInvalid(*w, false);
  s.windows.erase(hwnd);
}

}  // namespace

// The lower-cased name is the key, while the record keeps the spelling it was registered with;
// CreateWindowEx passes that spelling on. A second registration under the same key fails and
// leaves the first untouched.
bool RegisterClass(const WNDCLASS& wc) {
  if (!wc.lpfnWndProc || wc.lpszClassName.empty()) return false;
  std::string key = LowerAscii(wc.lpszClassName);
  auto& classes = S().classes;
  if (classes.count(key)) return false;
  classes[key] = detail::ClassRecord{wc.style, wc.lpfnWndProc, wc.hInstance, wc.hCursor, wc.lpszClassName};
  return true;
}

// Windows already created keep working, since CreateWindowEx copied the class's procedure, style
// and cursor into their records.
bool UnregisterClass(std::string_view className) { return S().classes.erase(LowerAscii(className)) > 0; }

HWND CreateWindowEx(uint32_t exStyle, std::string_view className, std::string_view windowName, uint32_t style,
                    int32_t x, int32_t y, int32_t width, int32_t height, HWND parent, intptr_t menuOrId,
                    uintptr_t instance, void* param) {
  detail::State& s = S();
  if (!IsWindowThread()) return 0;
  auto cls = s.classes.find(LowerAscii(className));
  if (cls == s.classes.end()) return 0;
  bool child = (style & WS_CHILD) != 0;
  // A child must have a living parent. A top-level window may go without an owner, but one that is
  // named must exist.
  if (child && !Find(parent)) return 0;
  if (!child && parent && !Find(parent)) return 0;

  auto record = std::make_unique<WindowRecord>();
  WindowRecord* w = record.get();
  w->handle = s.nextHandle++;
  w->className = cls->second.name;
  w->classStyle = cls->second.style;
  w->classCursor = cls->second.cursor;
  w->proc = cls->second.proc;
  w->instance = instance;
  // WS_VISIBLE is held back until WM_CREATE has been accepted; the ShowWindow call at the end then
  // sees a hidden window and sends WM_SHOWWINDOW. The CREATESTRUCT still carries the style as
  // requested.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = child ? (exStyle & ~WS_EX_TOPMOST) : exStyle;
  // Negative sizes become 0, so right and bottom are never less than left and top.
  w->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
  w->text = std::string(windowName);
  if (child) {
    w->parent = parent;
    w->id = menuOrId;
  } else {
    // The caller may name a child control as owner; the top-level window that holds it is recorded
    // instead.
    w->owner = TopLevelOf(parent);
    // A window owned by a top-most window is top-most too, so that it is
    // never placed under its owner (a box over a top-most window).
    if (IsTopmost(w->owner)) w->exStyle |= WS_EX_TOPMOST;
  }
  HWND hwnd = w->handle;
  // Moving the unique_ptr into the map leaves the record where it is on the heap, so `w` remains
  // valid. The window must be findable before WM_CREATE, as its procedure may already use the
  // handle.
  s.windows.emplace(hwnd, std::move(record));
  {
    std::lock_guard lock(s.shared.mutex);
    s.shared.live.insert(hwnd);
  }
  // Comes after the owner's top-most bit has been inherited, because the place depends on it.
  PlaceAtFront(w);

  // A string_view need not end in a zero byte, which lpszName must. The copy and the struct live
  // on this stack frame, so a procedure must not keep pointers to them.
  std::string nameCopy(windowName);
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = nameCopy.c_str();
  cs.lpszClass = cls->second.name.c_str();
  cs.dwExStyle = exStyle;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // A procedure may accept WM_CREATE and yet have destroyed its own window meanwhile; the caller
  // then gets 0 rather than a dead handle.
  if (!Find(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

bool DestroyWindow(HWND hwnd) {
  detail::State& s = S();
  WindowRecord* w = Find(hwnd);
  if (!w || w->destroying || !IsWindowThread()) return false;
  // Set before any message goes out, so a nested DestroyWindow on the same handle, say from its
  // WM_DESTROY handler, returns false.
  w->destroying = true;
  bool wasActive = s.active == hwnd;
  // Chosen while the record still exists, since the owner is read from it.
  HWND nextActive = wasActive ? NextActiveAfter(hwnd) : 0;

  // Windows it owns go first.
  std::vector<HWND> owned;
  for (HWND h : s.topLevel) {
    WindowRecord* t = Find(h);
    if (t && t->owner == hwnd && !t->destroying) owned.push_back(h);
  }
  // The owned handles were collected first because these calls change topLevel. One that an
  // earlier handler has already destroyed is simply not found.
  for (HWND h : owned) DestroyWindow(h);

  // The slots are emptied without WM_KILLFOCUS or WM_CAPTURECHANGED, and before DestroyTree, so
  // handlers there do not find focus or capture inside the dying tree.
  if (s.focus && IsInTree(s.focus, hwnd)) s.focus = 0;
  if (s.capture && IsInTree(s.capture, hwnd)) s.capture = 0;
  w = Find(hwnd);
  // Measured before WS_VISIBLE is cleared, as is the parent handle: afterwards neither can be had
  // from the window.
  const Rect uncovered = detail::ShownDesktopRect(hwnd);
  const HWND parent = w ? w->parent : 0;
  if (w && (w->style & WS_VISIBLE)) w->style &= ~WS_VISIBLE;
  DestroyTree(hwnd);
  detail::InvalidateDesktopArea(uncovered, parent);
  detail::UpdateDesktopShown();
  detail::PointerTargetMayChange();
  RequestDesktopRepaint();
  // Handlers run in between may have destroyed the successor, hence the second lookup.
  if (wasActive && nextActive && Find(nextActive)) SetActiveWindow(nextActive);
  return true;
}

// The window map belongs to the window thread and is read there without a lock. Other threads ask
// the `live` set, which creation and destruction update under the mutex.
bool IsWindow(HWND hwnd) {
  if (hwnd == 0) return false;
  detail::State& s = S();
  if (IsWindowThread()) return Find(hwnd) != nullptr;
  std::lock_guard lock(s.shared.mutex);
  return s.shared.live.count(hwnd) > 0;
}

// SW_HIDE and the two minimise commands have their own branches; any other command shows the
// window and undoes minimising. Hiding a hidden window returns early, with no message or repaint.
bool ShowWindow(HWND hwnd, int command) {
  detail::State& s = S();
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool topLevel = w->parent == 0;
  switch (command) {
    case SW_HIDE: {
      if (!wasVisible) return false;
      // The rectangle must be taken while the window is still shown, as clearing the bit ends
      // that.
      const Rect uncovered = detail::ShownDesktopRect(hwnd);
      w->style &= ~WS_VISIBLE;
      detail::InvalidateDesktopArea(uncovered, w->parent);
      SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
      if (topLevel && s.active == hwnd) {
        // The hidden window has lost WS_VISIBLE but still exists, so its owner is considered
        // first; with no candidate, nothing is active.
        HWND next = NextActiveAfter(hwnd);
        if (next) SetActiveWindow(next);
        else s.active = 0;
      }
      if (s.focus && IsInTree(s.focus, hwnd)) s.focus = 0;
      break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: {
      bool wasMinimized = w->minimized;
      w->minimized = true;
      w->style |= WS_VISIBLE;
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      // Minimising the primary window minimises the whole desktop through the backend, once: a
      // repeated command finds wasMinimized set.
      if (topLevel && hwnd == s.primary && !wasMinimized && s.backend) s.backend->SetDesktopMinimized(true);
      break;
    }
    default: {
      bool wasMinimized = w->minimized;
      w->minimized = false;
      w->style |= WS_VISIBLE;
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (topLevel && hwnd == s.primary && wasMinimized && s.backend) s.backend->SetDesktopMinimized(false);
      // The WM_SHOWWINDOW handler may have destroyed the window, so it is looked up before
      // painting and again before activation.
      if (Find(hwnd)) {
        // Its children and the windows in front of it paint over it again.
        InvalidateRect(hwnd, nullptr, true);
        detail::InvalidateDesktopArea(detail::ShownDesktopRect(hwnd), hwnd);
      }
      bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
      if (topLevel && activate && Find(hwnd)) SetActiveWindow(hwnd);
      break;
    }
  }
  detail::UpdateDesktopShown();
  detail::PointerTargetMayChange();
  RequestDesktopRepaint();
  return wasVisible;
}

bool UpdateWindow(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  if (w->invalid && IsWindowVisible(hwnd)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    // The flag is cleared even when the procedure did not validate the window, so one call leads
    // to one WM_PAINT.
    if (WindowRecord* again = Find(hwnd)) detail::SetInvalid(*again, false);
  }
  return true;
}

// A child keeps its own WS_VISIBLE bit when a parent is hidden, so one hidden window anywhere up
// the chain makes the answer false.
bool IsWindowVisible(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  for (; w; w = Find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool EnableWindow(HWND hwnd, bool enable) {
  detail::State& s = S();
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Already in the requested state: no WM_ENABLE goes out. Enabling an enabled window returns
  // false, disabling a disabled one true.
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window must not hold input. These go through the public calls, so the window
    // losing focus or capture is told, and the disabled bit is already set when its handler runs.
    if (s.focus && IsInTree(s.focus, hwnd)) SetFocus(0);
    if (s.capture && IsInTree(s.capture, hwnd)) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Looks at the window's own bit; a disabled parent does not make its child report disabled.
bool IsWindowEnabled(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

bool CloseWindow(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w || w->parent) return false;
  ShowWindow(hwnd, SW_MINIMIZE);
  return true;
}

bool IsIconic(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->minimized;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  Rect old = w->rect;
  // The shown area, desktop origin and sibling index are noted before anything changes, for
  // RepaintAfterPlacing to compare against.
  const Rect shownBefore = detail::ShownDesktopRect(hwnd);
  const Point originBefore = DesktopOrigin(hwnd);
  const size_t placeBefore = PlaceAmongSiblings(w);
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the size: {10, 10, 110, 60} moved to (0, 0) becomes {0, 0, 100, 50}. Sizing
    // follows and works from the new corner.
    w->rect.right = x + old.width();
    w->rect.bottom = y + old.height();
    w->rect.left = x;
    w->rect.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + std::max(0, cx);
    w->rect.bottom = w->rect.top + std::max(0, cy);
  }
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) {
      // Only a top-level window takes the top-most bit; for a child this is the same as HWND_TOP.
      // The bit is set before placing, which reads it.
      if (!w->parent) w->exStyle |= WS_EX_TOPMOST;
      PlaceAtFront(w);
    } else if (insertAfter == HWND_NOTOPMOST) {
      w->exStyle &= ~WS_EX_TOPMOST;
      PlaceAtFront(w);
    } else if (insertAfter == HWND_TOP) {
      PlaceAtFront(w);
    } else if (insertAfter == HWND_BOTTOM) {
      PlaceAtBack(w);
    } else {
      PlaceAfter(w, insertAfter);
    }
  }
  // WM_MOVE goes out only on a real change. Coordinates are packed into 16 bits each: a left edge
  // of -5 travels as 0xFFFB, and GET_X_LPARAM turns it back into -5.
  if (w->rect.left != old.left || w->rect.top != old.top) {
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<uint16_t>(w->rect.left & 0xFFFF), static_cast<uint16_t>(w->rect.top & 0xFFFF)));
  }
  w = Find(hwnd);
  if (w && (w->rect.width() != old.width() || w->rect.height() != old.height())) {
    SendMessage(hwnd, WM_SIZE, 0,
                MAKELPARAM(static_cast<uint16_t>(w->rect.width()), static_cast<uint16_t>(w->rect.height())));
  }
  // The window was placed, though a WM_MOVE or WM_SIZE handler has since destroyed it; the call
  // still counts as done.
  if (!Find(hwnd)) return true;
  RepaintAfterPlacing(hwnd, shownBefore, originBefore, placeBefore);
  detail::PointerTargetMayChange();
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  RequestDesktopRepaint();
  return true;
}

bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  if (!SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) return false;
  if (repaint) InvalidateRect(hwnd, nullptr, true);
  return true;
}

bool BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

bool GetWindowRect(HWND hwnd, Rect* rect) {
  WindowRecord* w = Find(hwnd);
  if (!w || !rect) return false;
  Point origin{0, 0};
  ClientToScreen(hwnd, &origin);
  *rect = Rect{origin.x, origin.y, origin.x + w->rect.width(), origin.y + w->rect.height()};
  return true;
}

bool GetClientRect(HWND hwnd, Rect* rect) {
  WindowRecord* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = Rect{0, 0, w->rect.width(), w->rect.height()};
  return true;
}

// Rectangles are relative to the parent, so the offsets add up: (0, 0) in a child at (10, 20) of a
// window at (100, 50) becomes (110, 70).
bool ClientToScreen(HWND hwnd, Point* point) {
  WindowRecord* w = Find(hwnd);
  if (!w || !point) return false;
  for (; w; w = Find(w->parent)) {
    point->x += w->rect.left;
    point->y += w->rect.top;
  }
  return true;
}

bool ScreenToClient(HWND hwnd, Point* point) {
  WindowRecord* w = Find(hwnd);
  if (!w || !point) return false;
  for (; w; w = Find(w->parent)) {
    point->x -= w->rect.left;
    point->y -= w->rect.top;
  }
  return true;
}

namespace {
// Descends front first, making the point relative at each level. Hidden and disabled children are
// passed over, so the point falls to a sibling behind them or to the parent itself.
HWND ChildFromPoint(WindowRecord* w, Point local) {
  for (HWND h : w->children) {
    WindowRecord* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    if (c->rect.Contains(local)) return ChildFromPoint(c, Point{local.x - c->rect.left, local.y - c->rect.top});
  }
  return w->handle;
}
}  // namespace

// Unlike children, a disabled top-level window is still returned. A minimised one is skipped,
// although it keeps WS_VISIBLE and its rectangle.
HWND WindowFromPoint(Point desktop) {
  for (HWND h : S().topLevel) {
    WindowRecord* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized) continue;
    if (w->rect.Contains(desktop)) return ChildFromPoint(w, Point{desktop.x - w->rect.left, desktop.y - w->rect.top});
  }
  return 0;
}

HWND GetParent(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, uint32_t relation) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (relation) {
    case GW_OWNER:
      return w->owner;
    case GW_CHILD:
      return w->children.empty() ? 0 : w->children.front();
    // The list runs front to back, so next means one further behind and previous one further in
    // front; 0 marks either end.
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      std::vector<HWND>& list = SiblingsOf(w);
      auto it = std::find(list.begin(), list.end(), hwnd);
      if (it == list.end()) return 0;
      if (relation == GW_HWNDNEXT) return (it + 1) == list.end() ? 0 : *(it + 1);
      return it == list.begin() ? 0 : *(it - 1);
    }
    default:
      return 0;
  }
}

// Searches direct children only. Where several share an id, the frontmost wins, so z-order
// decides.
HWND GetDlgItem(HWND parent, int id) {
  WindowRecord* w = Find(parent);
  if (!w) return 0;
  for (HWND h : w->children) {
    WindowRecord* c = Find(h);
    if (c && c->id == id) return h;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w ? static_cast<int>(w->id) : 0;
}

HWND GetTopWindow(HWND parent) {
  if (parent == 0) return S().topLevel.empty() ? 0 : S().topLevel.front();
  WindowRecord* w = Find(parent);
  return (w && !w->children.empty()) ? w->children.front() : 0;
}

// 0 may be a stored value as well as the answer for an unknown window or index.
intptr_t GetWindowLongPtr(HWND hwnd, int index) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<intptr_t>(w->proc);
    case GWLP_HINSTANCE:
      return static_cast<intptr_t>(w->instance);
    case GWLP_HWNDPARENT:
      return static_cast<intptr_t>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<intptr_t>(w->style);
    case GWL_EXSTYLE:
      return static_cast<intptr_t>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  intptr_t previous = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored, so the window keeps one that can be called; the current one
      // is still returned.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      w->instance = static_cast<uintptr_t>(value);
      break;
    case GWLP_HWNDPARENT:
      if (!w->parent) w->owner = TopLevelOf(static_cast<HWND>(value));
      break;
    case GWLP_ID:
      w->id = value;
      break;
    case GWL_STYLE:
      // Just the bits change: no message is sent and no repaint is requested. ShowWindow and
      // EnableWindow do that work.
      w->style = static_cast<uint32_t>(value);
      break;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<uint32_t>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    default:
      return 0;
  }
  return previous;
}

WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<intptr_t>(proc)));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      // Handling WM_PAINT has to end the invalid state, or the window would remain due for
      // painting.
      ValidateRect(hwnd, nullptr);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // One byte is kept for the terminator: with wParam 5 and the text "platform", "plat" is
      // copied, out[4] gets the zero and 4 is returned.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1);
      char* out = reinterpret_cast<char*>(lParam);
      std::memcpy(out, w->text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_ACTIVATE:
      // Focus already inside the window, on one of its controls for instance, is left there;
      // otherwise the window takes it itself.
      if (LOWORD(wParam) != WA_INACTIVE && !IsInTree(S().focus, hwnd)) SetFocus(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (static_cast<uint32_t>(lParam) & KF_ALTDOWN_BIT)) {
        // Alt+F4 pressed in a child closes its top-level window. It travels as WM_SYSCOMMAND and
        // then WM_CLOSE, so the procedure can step in at either.
        SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before the comparison, so they do not affect which
      // command is recognised.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;
    // A parent that also ends up here asks its own parent, so the question climbs to the top-level
    // window before a cursor is set. wParam still names the window under the pointer at each step.
    case WM_SETCURSOR: {
      // A child's parent chooses first; a non-zero answer is final.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam) != 0) return 1;
      // Over a client area, the class's shape of the window under the
      // pointer (none: the shape stays); over a disabled window, the arrow.
      if (LOWORD(static_cast<uintptr_t>(lParam)) != HTCLIENT) {
        SetCursor(LoadCursor(0, IDC_ARROW));
      } else if (WindowRecord* under = Find(static_cast<HWND>(wParam)); under && under->classCursor != 0) {
        SetCursor(under->classCursor);
      }
      return 0;
    }
    default:
      return 0;
  }
}

bool SetWindowText(HWND hwnd, std::string_view text) {
  if (!Find(hwnd)) return false;
  // WM_SETTEXT takes a zero-terminated string, which a string_view does not promise; text after an
  // embedded zero is lost.
  std::string copy(text);
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

std::string GetWindowText(HWND hwnd) {
  if (!Find(hwnd)) return {};
  LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // The extra byte holds the terminator WM_GETTEXT writes. The result is clamped afterwards
  // because a subclass may answer with any number, even a negative one.
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessage(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
  return buffer;
}

HWND SetFocus(HWND hwnd) {
  detail::State& s = S();
  if (hwnd && !Find(hwnd)) return 0;
  HWND old = s.focus;
  if (old == hwnd) return old;
  if (hwnd) {
    // The focus window's top-level window becomes active first.
    HWND top = TopLevelOf(hwnd);
    // Activation sends WM_ACTIVATE, whose default handling focuses the top-level window itself.
    // Focusing a control in an inactive window may thus pass through its parent, which then gets
    // WM_KILLFOCUS.
    if (top && s.active != top) SetActiveWindow(top);
    if (!Find(hwnd)) return old;
  }
  // Read again because activation may have moved the focus. `old` stays the caller's answer, while
  // `previous` is the window that must be told.
  HWND previous = s.focus;
  if (previous == hwnd) return old;
  // Stored before the messages, so handlers that call GetFocus see the new window. WM_SETFOCUS is
  // dropped if the WM_KILLFOCUS handler moved the focus elsewhere.
  s.focus = hwnd;
  if (previous && Find(previous)) SendMessage(previous, WM_KILLFOCUS, hwnd, 0);
  if (hwnd && Find(hwnd) && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, previous, 0);
  return old;
}

HWND GetFocus() { return S().focus; }

// Handle 0 is refused here; capture is given up with ReleaseCapture. Capturing again for the same
// window sends no WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd) {
  detail::State& s = S();
  if (!Find(hwnd)) return 0;
  HWND old = s.capture;
  s.capture = hwnd;
  detail::PointerTargetMayChange();
  if (old && old != hwnd && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
  return old;
}

bool ReleaseCapture() {
  detail::State& s = S();
  HWND old = s.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
  // release and no loop starts.
  s.capture = 0;
  if (old) detail::PointerTargetMayChange();
  if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() { return S().capture; }

HWND SetActiveWindow(HWND hwnd) {
  detail::State& s = S();
  hwnd = TopLevelOf(hwnd);
  HWND old = s.active;
  if (hwnd == old) return old;
  if (hwnd && !Find(hwnd)) return 0;
  // Stored before WM_ACTIVATE goes out: the default handler calls SetFocus, which would otherwise
  // find the window inactive and activate it again. The second message is sent only if the first
  // handler left this choice in place.
  s.active = hwnd;
  if (old && Find(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd));
  if (hwnd && Find(hwnd) && s.active == hwnd) SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
  return old;
}

HWND GetActiveWindow() { return S().active; }

bool SetForegroundWindow(HWND hwnd) {
  if (!Find(hwnd)) return false;
  // Raising comes first and respects the top-most group, so an ordinary window still lands behind
  // top-most ones.
  BringWindowToTop(TopLevelOf(hwnd));
  SetActiveWindow(hwnd);
  return true;
}

HWND GetForegroundWindow() { return S().active; }

bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  Rect all{0, 0, w->rect.width(), w->rect.height()};
  Rect r = rect ? *rect : all;
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, all.right);
  r.bottom = std::min(r.bottom, all.bottom);
  // After clipping to the client area nothing is left, as with a rectangle wholly outside or a
  // window of size 0. That counts as success but marks nothing.
  if (r.Empty()) return true;
  if (!w->invalid) {
    w->invalidRect = r;
  } else {
    // One bounding rectangle is kept, not a list: {0, 0, 10, 10} joined with {50, 50, 60, 60}
    // gives {0, 0, 60, 60}, including the gap between them.
    w->invalidRect.left = std::min(w->invalidRect.left, r.left);
    w->invalidRect.top = std::min(w->invalidRect.top, r.top);
    w->invalidRect.right = std::max(w->invalidRect.right, r.right);
    w->invalidRect.bottom = std::max(w->invalidRect.bottom, r.bottom);
  }
  detail::SetInvalid(*w, true);
  // Once asked for, erasing stays pending until ValidateRect clears it; a later call with false
  // does not cancel it.
  w->erase = w->erase || erase;
  return true;
}

bool ValidateRect(HWND hwnd, const Rect* rect) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  // The update area goes only when the given rectangle covers it completely; a partial overlap
  // leaves it whole.
  if (!rect || (rect->left <= w->invalidRect.left && rect->top <= w->invalidRect.top &&
                rect->right >= w->invalidRect.right && rect->bottom >= w->invalidRect.bottom)) {
    detail::SetInvalid(*w, false);
    w->erase = false;
    w->invalidRect = Rect{};
  }
  return true;
}

bool GetUpdateRect(HWND hwnd, Rect* rect) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  if (rect) *rect = w->invalid ? w->invalidRect : Rect{};
  return w->invalid;
}

bool GetCursorPos(Point* point) {
  if (!point) return false;
  point->x = S().cursorX.load(std::memory_order_relaxed);
  point->y = S().cursorY.load(std::memory_order_relaxed);
  return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
  detail::State& s = S();
  // Stored on any thread before the pointer itself moves, so GetCursorPos reports the new position
  // straight away.
  s.cursorX = x;
  s.cursorY = y;
  if (IsWindowThread()) {
    if (s.backend) s.backend->WarpPointer(Point{x, y});
    return true;
  }
  // Only the window thread may move the pointer: the request is posted to it,
  // as every other change from another thread is.
  Backend* backend = nullptr;
  {
    std::lock_guard lock(s.shared.mutex);
    // With no window thread serving, no request is left behind; the stored position is the whole
    // effect.
    if (!s.shared.serving) return true;
    // There is one slot, so a newer request replaces an unserved one: (10, 10) then (20, 20) moves
    // the pointer once, to (20, 20).
    s.shared.warpPending = true;
    s.shared.warp = Point{x, y};
    backend = s.backend;
  }
  // Called after the lock is released, so the woken thread does not have to wait for this one to
  // take the request.
  if (backend) backend->Wake();
  return true;
}

namespace detail {

// Takes the request and clears it under the lock, then moves the pointer outside it, so the
// backend call never holds up threads posting another.
void ServePointerWarp() {
  State& s = S();
  Point to;
  {
    std::lock_guard lock(s.shared.mutex);
    if (!s.shared.warpPending) return;
    s.shared.warpPending = false;
    to = s.shared.warp;
  }
  if (s.backend) s.backend->WarpPointer(to);
}

}  // namespace detail

int16_t GetKeyState(int vk) {
  uint8_t v = S().keyState[static_cast<uint8_t>(vk)];
  // Moves the down bit from 0x80 to the sign bit and keeps the toggle: 0x81 becomes 0x8001, which
  // is -32767, and a toggled key that is up gives 1.
  return static_cast<int16_t>(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

int16_t GetAsyncKeyState(int vk) {
  // The cast keeps the index between 0 and 255. The atomic read is of live input and, unlike
  // GetKeyState, the result has no toggle bit.
  uint8_t v = S().asyncKeyState[static_cast<uint8_t>(vk)].load(std::memory_order_relaxed);
  return static_cast<int16_t>((v & 0x80) ? 0x8000 : 0);
}

}  // namespace plat
