// The "static" class: a text aligned left, centred or right (word-wrapped, or
// one line centred vertically with SS_CENTERIMAGE), on the brush and in the
// colours the parent gives for WM_CTLCOLORSTATIC; or owner-drawn.
#include "platform/win/controls/control_common.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat::controls {

namespace {

// Shows a fixed text, or hands the drawing to the parent. The only state kept per window is the
// font; text, style and enabled state are read from the window at each paint, so a change needs no
// more than an invalidation to show.
struct Static {
  HFONT font = nullptr;
};

Store<Static> gStatics;

void Paint(HWND hwnd, Static& s, HDC dc) {
  Rect r;
  GetClientRect(hwnd, &r);
  const uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
  // Owner-drawn controls leave here before the background is filled or colours are asked for, so
  // the parent must draw the whole rectangle.
  if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<uint32_t>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = r;
    SendDrawItem(GetParent(hwnd), item);
    return;
  }
  HBRUSH brush = ControlColours(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &r, brush);
  SelectObject(dc, FontOr(s.font));
  // Keeps the brush's background visible behind the letters.
  SetBkMode(dc, TRANSPARENT);
  // Must follow ControlColours, so that grey replaces the text colour the parent chose.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Without SS_NOPREFIX an ampersand is not shown but underlines the character after it.
  uint32_t format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    // Other types keep DT_LEFT, which is 0 and needs no flag.
    default: break;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so a centred text is never wrapped.
  format |= (style & SS_CENTERIMAGE) ? (DT_SINGLELINE | DT_VCENTER) : DT_WORDBREAK;
  const std::string text = GetWindowText(hwnd);
  DrawTextA(dc, text.c_str(), -1, &r, format);
}

LRESULT StaticProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  Static* s = gStatics.Enter(hwnd, message, wParam, lParam, result);
  if (s == nullptr) return result;
  if (FontAndDialogCode(hwnd, message, wParam, lParam, s->font, [] { return LRESULT{DLGC_STATIC}; }, result)) return result;
  switch (message) {
    case WM_SETTEXT: {
      // The new text is stored first; the repaint then reads it back through GetWindowText.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, true);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, *s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = StaticProc;
  wc.lpszClassName = "static";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

}  // namespace plat::controls
