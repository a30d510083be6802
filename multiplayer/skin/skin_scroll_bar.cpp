/*
 * Draws a scroll bar from pictures on an owner-drawn button and turns mouse messages into
 * positions. Create comes first, since it resets the range and frees the pictures; LoadImages,
 * SetPartSizes and SetVisible follow. Paint computes the thumb's offset and stores it, and HitTest
 * reads that stored offset, so clicks are judged against the thumb as last painted. HandleMouse
 * changes the position and redraws at once, leaving the owner to act on its return value.
 */
#include "multiplayer/skin/skin_scroll_bar.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cstring>

using namespace plat;

namespace {

// A context over the same pixels that draws only inside `area` (context
// coordinates) of the given one.
bool ClippedTarget(HDC dc, const Rect& area, DcTarget* out) {
  DcTarget t = dc->target();
  if (t.pixels == nullptr) return false;
  const Rect& d = dc->drawable();
  // The area is moved by the origin into pixel coordinates and cut to what the context may already
  // draw, so the clip can only shrink. With an origin x of 100, an area from 14 to 86 becomes 114
  // to 186.
  t.clip = Rect{std::max(d.left, area.left + t.origin.x), std::max(d.top, area.top + t.origin.y),
                std::min(d.right, area.right + t.origin.x), std::min(d.bottom, area.bottom + t.origin.y)};
  if (t.clip.Empty()) return false;
  *out = t;
  return true;
}

}  // namespace

SkinScrollBar::~SkinScrollBar() { Destroy(); }

void SkinScrollBar::Destroy() {
  for (DibPicture& p : pictures_) DibPictureFree(p);
  if (window_ != 0) {
    const HWND window = window_;
    // Cleared first, so that code reached during the destruction sees no window; the parent may
    // already have destroyed it, hence IsWindow.
    window_ = 0;
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void SkinScrollBar::Delete(uint32_t flags) {
  Destroy();
  if (flags & 1) delete this;
}

void SkinScrollBar::Recompute() {
  // A bar 100 wide with arrows of 14 has a track of 72.
  trackLength_ = horizontal_ ? width_ - 2 * arrowWidth_ : height_ - 2 * arrowHeight_;
}

HWND SkinScrollBar::Create(HWND parent, const char* caption, int id, int32_t horizontal, int32_t x, int32_t y,
                           int32_t width, int32_t height) {
  const uintptr_t instance = static_cast<uintptr_t>(GetWindowLongPtr(parent, GWLP_HINSTANCE));
  window_ = CreateWindowEx(WS_EX_CONTROLPARENT, "button", caption ? caption : "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                           x, y, width, height, parent, id, instance, nullptr);
  parent_ = parent;
  classProc_ = window_ ? reinterpret_cast<WNDPROC>(GetWindowLongPtr(window_, GWLP_WNDPROC)) : nullptr;
  horizontal_ = horizontal;
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  Recompute();
  position_ = 0;
  pageStep_ = 10;
  minimum_ = 0;
  maximum_ = 100;
  // The window itself has WS_VISIBLE, but Paint draws nothing while this is 0.
  visible_ = 0;
  dragging_ = 0;
  for (DibPicture& p : pictures_) DibPictureFree(p);
  return window_;
}

void SkinScrollBar::LoadImages(uint16_t firstArrow, uint16_t firstArrowPressed, uint16_t secondArrow,
                               uint16_t secondArrowPressed, uint16_t thumb, uint16_t track) {
  const uint16_t members[6] = {firstArrow, firstArrowPressed, secondArrow, secondArrowPressed, thumb, track};
  for (int i = 0; i < 6; ++i)
    if (members[i] != 0) SkinLoadPicture(pictures_[i], members[i]);
}

void SkinScrollBar::SetPartSizes(int32_t arrowWidth, int32_t arrowHeight, int32_t thumbWidth, int32_t thumbHeight) {
  arrowWidth_ = arrowWidth;
  arrowHeight_ = arrowHeight;
  thumbWidth_ = thumbWidth;
  thumbHeight_ = thumbHeight;
  Recompute();
}

void SkinScrollBar::Redraw() {
  if (window_ == 0 || !IsWindowVisible(window_)) return;
  HDC dc = GetDC(window_);
  Paint(dc);
  ReleaseDC(window_, dc);
}

void SkinScrollBar::SetVisible(int32_t flag) {
  if ((flag != 0) == (visible_ != 0)) return;
  visible_ = flag != 0 ? 1 : 0;
  if (window_ == 0) return;
  if (visible_) {
    SetWindowLongPtr(window_, GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    InvalidateRect(window_, nullptr, true);
    Redraw();
  } else {
    // Blackened while WS_VISIBLE is still set, because drawing on a hidden window is clipped away.
    HDC dc = GetDC(window_);
    const Rect r{0, 0, width_, height_};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window_, dc);
    SetWindowLongPtr(window_, GWL_STYLE, GetWindowLongPtr(window_, GWL_STYLE) & ~static_cast<intptr_t>(WS_VISIBLE));
  }
}

void SkinScrollBar::BlackenWhenHidden(HDC parentDc) const {
  if (window_ == 0 || visible_) return;
  const Rect strip{x_, y_, x_ + width_, y_ + height_};
  FillRect(parentDc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

bool SkinScrollBar::SetPosition(int32_t position, bool redraw) {
  if (position < minimum_ || position > maximum_) return false;
  position_ = position;
  if (redraw) Redraw();
  return true;
}

void SkinScrollBar::SetRange(int32_t minimum, int32_t maximum, bool redraw) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (position_ < minimum_) position_ = minimum_;
  if (position_ > maximum_) position_ = maximum_;
  if (redraw) Redraw();
}

void SkinScrollBar::Paint(HDC dc) {
  if (!visible_ || dc == nullptr) return;
  // Span is 1 for an empty range, which keeps the division valid. With a track of 72, arrows and
  // thumb of 14 and the range 0 to 100, position 50 puts the thumb at 14 + 58 * 50 / 100 = 43.
  const int32_t span = Span();
  if (horizontal_) {
    thumbOffset_ = arrowWidth_ + (trackLength_ - thumbWidth_) * position_ / span;
  } else {
    thumbOffset_ = arrowHeight_ + (trackLength_ - thumbHeight_) * position_ / span;
  }
  DibPictureDraw(pictures_[0], dc, 0, 0);
  if (horizontal_) DibPictureDraw(pictures_[2], dc, width_ - arrowWidth_, 0);
  else DibPictureDraw(pictures_[2], dc, 0, height_ - arrowHeight_);
  // The track with the thumb on it, kept to the track picture's size.
  const DibPicture& track = pictures_[5];
  const Point at = horizontal_ ? Point{arrowWidth_, 0} : Point{0, arrowHeight_};
  DcTarget target;
  if (!ClippedTarget(dc, Rect{at.x, at.y, at.x + DibPictureWidth(track), at.y + DibPictureHeight(track)}, &target)) {
    return;
  }
  DeviceContext clipped(target);
  // The track covers the thumb's old place, so it must be drawn before the thumb.
  DibPictureDraw(track, &clipped, at.x, at.y);
  if (horizontal_) DibPictureDraw(pictures_[4], &clipped, thumbOffset_, 0);
  else DibPictureDraw(pictures_[4], &clipped, 0, thumbOffset_);
}

int32_t SkinScrollBar::HitTest(int32_t x, int32_t y) const {
  const int32_t at = horizontal_ ? x : y;
  const int32_t arrow = horizontal_ ? arrowWidth_ : arrowHeight_;
  const int32_t length = horizontal_ ? width_ : height_;
  const int32_t thumb = horizontal_ ? thumbWidth_ : thumbHeight_;
  // The arrows are tested first, and only the bar's long axis counts. In a bar 100 long with
  // arrows and thumb of 14 and the thumb at 43, 10 gives 1, 30 gives 3, 50 gives 5, 60 gives 4 and
  // 90 gives 2.
  if (at < arrow) return 1;
  if (at >= length - arrow) return 2;
  if (at < thumbOffset_) return 3;
  if (at < thumbOffset_ + thumb) return 5;
  return 4;
}

int32_t SkinScrollBar::HandleMouse(HWND /*window*/, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      switch (HitTest(x, y)) {
        case 1:
          if (position_ > minimum_) --position_;
          break;
        case 2:
          if (position_ < maximum_) ++position_;
          break;
        case 3: position_ = std::max(minimum_, position_ - pageStep_); break;
        case 4: position_ = std::min(maximum_, position_ + pageStep_); break;
        // A press on the thumb moves nothing yet; later WM_MOUSEMOVE messages do.
        case 5: dragging_ = 1; return 2;
        default: return 0;
      }
      Redraw();
      return 1;
    case WM_LBUTTONUP:
      dragging_ = 0;
      return 0;
    case WM_MOUSEMOVE: {
      // The button may have been released outside the bar, where no WM_LBUTTONUP reached it, so a
      // move without the button ends the drag.
      if (!(wParam & MK_LBUTTON)) {
        dragging_ = 0;
        return 0;
      }
      if (!dragging_) return 0;
      const int32_t arrow = horizontal_ ? arrowWidth_ : arrowHeight_;
      const int32_t room = trackLength_ - (horizontal_ ? thumbWidth_ : thumbHeight_);
      // A track no longer than the thumb leaves nowhere to drag it.
      if (room <= 0) return 0;
      // The pointer is taken as the thumb's leading edge, the reverse of Paint. With arrows of 14,
      // room 58 and the range 0 to 100, 43 gives 29 and position 50, while 90 is clamped to 58 and
      // gives 100.
      const int32_t d = std::clamp((horizontal_ ? x : y) - arrow, 0, room);
      position_ = d * Span() / room;
      Redraw();
      return 1;
    }
    default:
      return 0;
  }
}
