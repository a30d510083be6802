// The "scrollbar" class, horizontal (SBS_HORZ) or vertical (SBS_VERT): two
// square arrows, the track and a square thumb. Like the platform's, the bar
// moves nothing by itself: it tells its parent what the user asked for
// (WM_HSCROLL or WM_VSCROLL with an SB_ code, the thumb's position while it
// is dragged) and the parent sets the position with SBM_SETPOS.
#include <algorithm>

#include "platform/win/controls/control_common.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat::controls {

namespace {

// Runs a scroll bar window that reports to its parent and waits to be told its position. Measure
// turns range and position into pixels, and both painting and hit testing use it, so what is drawn
// matches what a press hits. A press on an arrow or the track sends a line or page code and then
// SB_ENDSCROLL. A press on the thumb starts a captured drag that changes dragPos alone; pos
// changes only through SBM_SETPOS and SBM_SETRANGE.
struct ScrollBar {
  int32_t pos = 0, min = 0, max = 100;
  bool dragging = false;
  int32_t grab = 0;  // where in the thumb the drag took it
  // The position under the mouse during a drag; painting uses it in place of pos while dragging is
  // set.
  int32_t dragPos = 0;
};

Store<ScrollBar> gBars;

bool Vertical(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

struct Geometry {
  int32_t length = 0;  // along the axis
  int32_t arrow = 0;   // arrow and thumb size
  int32_t track = 0;   // between the arrows
  int32_t thumb = 0;   // thumb offset from the bar's start
};

// A bar 20 wide and 200 high has arrows of 20, a track of 160 and 140 pixels of room for the thumb
// to travel. With range 0 to 100 and pos 50 the thumb starts at 20 + 70 = 90.
Geometry Measure(HWND hwnd, const ScrollBar& b, int32_t pos) {
  Rect r;
  GetClientRect(hwnd, &r);
  Geometry g;
  const bool v = Vertical(hwnd);
  g.length = v ? r.height() : r.width();
  // Half the length is the limit, so the arrows of a very short bar shrink rather than overlap:
  // length 30 gives 15 each and no track.
  g.arrow = std::min(v ? r.width() : r.height(), g.length / 2);
  g.track = std::max(0, g.length - 2 * g.arrow);
  const int32_t room = std::max(0, g.track - g.arrow);
  // Taken in 64 bits, since max - min can exceed 32 bits. An empty range gives 0, which keeps the
  // division below from running and leaves the thumb at the first arrow.
  const int64_t span = b.max > b.min ? static_cast<int64_t>(b.max) - b.min : 0;
  g.thumb = g.arrow + (span > 0 ? static_cast<int32_t>(room * (static_cast<int64_t>(pos) - b.min) / span) : 0);
  return g;
}

void Paint(HWND hwnd, ScrollBar& b, HDC dc) {
  Rect r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = ControlColours(hwnd, dc, WM_CTLCOLORSCROLLBAR);
  FillRect(dc, &r, brush);
  const bool v = Vertical(hwnd);
  const Geometry g = Measure(hwnd, b, b.dragging ? b.dragPos : b.pos);
  auto along = [&](int32_t from, int32_t size) {
    return v ? Rect{0, from, r.width(), from + size} : Rect{from, 0, from + size, r.height()};
  };
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const uint16_t ink = dc->Colour(RGB(0, 0, 0));
  for (int end = 0; end < 2; ++end) {
    const Rect a = along(end == 0 ? 0 : g.length - g.arrow, g.arrow);
    FillRect(dc, &a, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &a, black);
    // A small triangle pointing away from the track.
    const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    for (int32_t k = 0; k < 3; ++k) {
      // Rows are 1, 3 and 5 pixels wide. The first arrow runs from -1 to 1 and the second from 1
      // to -1, which puts the tip on the outer side of each.
      const int32_t at = end == 0 ? -1 + k : 1 - k;
      for (int32_t w = -k; w <= k; ++w) {
        if (v) dc->Plot(cx + w, cy + at, ink);
        else dc->Plot(cx + at, cy + w, ink);
      }
    }
  }
  // No thumb is drawn when it would not fit between the arrows or there is nothing to scroll.
  if (g.track >= g.arrow && b.max > b.min) {
    const Rect t = along(g.thumb, g.arrow);
    FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &t, black);
  }
}

void Tell(HWND hwnd, uint16_t code, int32_t pos) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  // The position shares wParam with the code, so the parent receives its low 16 bits.
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<uint16_t>(pos)),
              static_cast<LPARAM>(hwnd));
}

LRESULT ScrollBarProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  ScrollBar* b = gBars.Enter(hwnd, message, wParam, lParam, result);
  if (b == nullptr) return result;
  // Worked out for every message but meaningful only for the mouse ones, whose lParam holds a
  // point.
  const int32_t at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, *b, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case SBM_SETPOS: {
      const int32_t old = b->pos;
      b->pos = std::clamp(static_cast<int32_t>(wParam), b->min, std::max(b->min, b->max));
      // The caller decides on the redraw through lParam; the old position is returned either way.
      if (lParam) InvalidateRect(hwnd, nullptr, true);
      return old;
    }
    case SBM_GETPOS:
      return b->pos;
    case SBM_SETRANGE: {
      b->min = static_cast<int32_t>(wParam);
      // A maximum below the minimum is raised to it, so min <= max holds for the clamps and for
      // Measure.
      b->max = std::max(b->min, static_cast<int32_t>(lParam));
      b->pos = std::clamp(b->pos, b->min, b->max);
      InvalidateRect(hwnd, nullptr, true);
      return b->pos;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int32_t*>(wParam) = b->min;
      if (lParam) *reinterpret_cast<int32_t*>(lParam) = b->max;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const Geometry g = Measure(hwnd, *b, b->pos);
      // The order matters: arrows first, then the track on either side of the thumb. With the
      // thumb at 90 to 109 in a 200 pixel bar, 15 is a line up, 60 a page up, 150 a page down and
      // 185 a line down.
      if (at < g.arrow) {
        Tell(hwnd, SB_LINEUP, b->pos);
      } else if (at >= g.length - g.arrow) {
        Tell(hwnd, SB_LINEDOWN, b->pos);
      } else if (at < g.thumb) {
        Tell(hwnd, SB_PAGEUP, b->pos);
      } else if (at >= g.thumb + g.arrow) {
        Tell(hwnd, SB_PAGEDOWN, b->pos);
      } else if (b->max > b->min) {
        if ((b = gBars.Get(hwnd)) == nullptr) return 0;
        b->dragging = true;
        // Remembering the offset keeps the thumb from jumping to the mouse: a press at 95 on a
        // thumb at 90 stores 5.
        b->grab = at - g.thumb;
        b->dragPos = b->pos;
        SetCapture(hwnd);
        return 0;
      }
      // The parent handled the code before Tell returned and may have destroyed the bar, hence the
      // new lookup. If it set a new position, pos already holds it.
      if ((b = gBars.Get(hwnd)) != nullptr) Tell(hwnd, SB_ENDSCROLL, b->pos);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!b->dragging) return 0;
      const Geometry g = Measure(hwnd, *b, b->pos);
      const int32_t room = g.track - g.arrow;
      // Guards the division below when the thumb has no room to move.
      if (room <= 0) return 0;
      const int32_t d = std::clamp(at - b->grab - g.arrow, 0, room);
      // The inverse of Measure: mouse at 130 with grab 5 and arrow 20 gives d = 105 of 140, so
      // position 75 in a range of 0 to 100. Fractions are dropped.
      b->dragPos = b->min + static_cast<int32_t>(static_cast<int64_t>(d) * (static_cast<int64_t>(b->max) - b->min) / room);
      InvalidateRect(hwnd, nullptr, true);
      Tell(hwnd, SB_THUMBTRACK, b->dragPos);
      return 0;
    }
    case WM_LBUTTONUP:
      if (b->dragging) {
        // Cleared before the parent is told, so a repaint it causes shows pos again, the value it
        // sets with SBM_SETPOS.
        b->dragging = false;
        ReleaseCapture();
        Tell(hwnd, SB_THUMBPOSITION, b->dragPos);
        if ((b = gBars.Get(hwnd)) != nullptr) Tell(hwnd, SB_ENDSCROLL, b->pos);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (GetCapture() != hwnd) b->dragging = false;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterScrollBarClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = ScrollBarProc;
  // Double clicks are handled like single presses, so fast clicking on an arrow steps once per
  // press.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "scrollbar";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

}  // namespace plat::controls
