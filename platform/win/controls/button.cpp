// The "button" class: push buttons (the default one framed twice), check
// boxes, radio buttons, group boxes and owner-drawn buttons. A button is
// pressed by the left mouse button while the pointer stays over it, or by
// Space while it has the focus, and clicks (BN_CLICKED) when let go.
#include "platform/win/controls/control_common.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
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

// One window's state. The kind of button is not kept here: TypeOf reads it from the window style
// each time, because BM_SETSTYLE can change it while the window lives. `pushed` is the look on
// screen; `tracking` and `spaceDown` record which input caused it.
struct Button {
  HFONT font = nullptr;
  uint32_t check = BST_UNCHECKED;
  bool pushed = false;
  bool tracking = false;  // the mouse pressed it and holds the capture
  // Set when Space pressed the button and cleared when the focus leaves, so a key-up whose press
  // was cancelled does not click.
  bool spaceDown = false;
  bool focus = false;
};

Store<Button> gButtons;

uint32_t TypeOf(HWND hwnd) { return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsPush(uint32_t type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Draws the whole button from its state and type. `action` matters just to an owner-drawn button,
// whose parent is told why it has to draw.
void Paint(HWND hwnd, Button& b, HDC dc, uint32_t action) {
  Rect r;
  GetClientRect(hwnd, &r);
  const uint32_t type = TypeOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd);
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<uint32_t>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = (b.pushed ? ODS_SELECTED : 0) | (b.focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = r;
    SendDrawItem(GetParent(hwnd), item);
    return;
  }
  // ControlColours sets the context's colours and lets the parent change them, so the grey of a
  // disabled button has to be set after it or it would be overwritten.
  HBRUSH brush = ControlColours(hwnd, dc, IsPush(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  SelectObject(dc, FontOr(b.font));
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string text = GetWindowText(hwnd);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  if (IsPush(type)) {
    FillRect(dc, &r, brush);
    FrameRect(dc, &r, black);
    // Each frame lies one pixel inside the last. A default button of 100 x 24 has black frames at
    // (0,0,100,24) and (1,1,99,23) and its shaded edge at (2,2,98,22); a plain one has its shaded
    // edge at (1,1,99,23).
    Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (type == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &inner, black);
      inner = Rect{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    }
    FrameRect(dc, &inner, GetSysColorBrush(b.pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    Rect label = r;
    // All four edges move, so the centred text shifts by a full pixel right and down; moving just
    // two edges would shift the centre by half a pixel.
    if (b.pushed) label = Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  if (type == BS_GROUPBOX) {
    // Only the frame and the label: what lies inside belongs to the controls
    // of the group.
    const int32_t h = FontHeight(b.font);
    // The frame's top edge runs through the middle of the label: with a font 16 high it starts 8
    // pixels down.
    Rect frame{r.left, r.top + h / 2, r.right, r.bottom};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    Rect label{r.left + 8, r.top, r.right - 8, r.top + h};
    // The label is drawn over the frame's top edge, and an opaque background blanks the line
    // behind the letters.
    SetBkMode(dc, OPAQUE);
    DrawTextA(dc, text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE);
    return;
  }
  FillRect(dc, &r, brush);
  // Check box or radio button: a 13-pixel box at the left, the text after it.
  const int32_t top = r.top + (r.height() - 13) / 2;
  // Centred vertically: in a window 20 high, top is (20 - 13) / 2 = 3 and the box covers rows 3 to
  // 15.
  Rect box{r.left, top, r.left + 13, top + 13};
  FillRect(dc, &box, GetSysColorBrush(b.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
  FrameRect(dc, &box, black);
  if (b.check == BST_CHECKED) {
    const uint16_t ink = dc->Colour(RGB(0, 0, 0));
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      // A 5 x 5 dot in the middle of the 13-pixel box, with 4 pixels free on each side.
      for (int32_t y = 4; y < 9; ++y)
        for (int32_t x = 4; x < 9; ++x) dc->Plot(box.left + x, box.top + y, ink);
    } else {
      // The tick is two strokes, each two pixels thick: down from (3,6) to (5,8), then up from
      // (6,7) to (10,3), measured from the box's corner.
      for (int32_t i = 0; i < 3; ++i) {
        dc->Plot(box.left + 3 + i, box.top + 6 + i, ink);
        dc->Plot(box.left + 3 + i, box.top + 7 + i, ink);
      }
      for (int32_t i = 0; i < 5; ++i) {
        dc->Plot(box.left + 6 + i, box.top + 7 - i, ink);
        dc->Plot(box.left + 6 + i, box.top + 8 - i, ink);
      }
    }
  }
  Rect label{r.left + 17, r.top, r.right, r.bottom};
  DrawTextA(dc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// Redraws at once, but just on a change, so mouse moves that stay inside the button cost nothing.
// For an owner-drawn button this runs the parent's WM_DRAWITEM handler, which is why callers look
// the state up again before they use it further.
void SetPushed(HWND hwnd, Button& b, bool pushed) {
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  DrawNow(hwnd, [&](HDC dc) { Paint(hwnd, b, dc, ODA_SELECT); });
}

bool IsAutoRadio(HWND hwnd) {
  return TypeOf(hwnd) == BS_AUTORADIOBUTTON;
}

// Unchecks the other automatic radio buttons of the button's group: the
// siblings from the group's first window (WS_GROUP) to the next group.
void UncheckGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  HWND first = hwnd;
  // Siblings are kept front first, which is the reverse of creation order.
  for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // Ends as the window that starts the group or, when no sibling on the way has WS_GROUP, as the
    // last one reached. With A (WS_GROUP), B, C and D (WS_GROUP) created in that order, a click on
    // C walks C, B, A and stops.
    first = h;
    if (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP) break;
  }
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDPREV)) {
    // The first window normally has WS_GROUP itself, so it is exempt from the test. In the example
    // the walk goes A, B, C and stops at D; A and B are unchecked and C is skipped.
    if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
    if (h != hwnd && IsAutoRadio(h) && GetParent(h) == parent) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The automatic types change their check before the parent is told, so a BN_CLICKED handler that
// asks for BM_GETCHECK gets the new state. The other types leave the check to the parent.
void Click(HWND hwnd, Button& b) {
  const uint32_t type = TypeOf(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SendMessage(hwnd, BM_SETCHECK, b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    UncheckGroup(hwnd);
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// The answer to WM_GETDLGCODE. A group box counts as static text, an owner-drawn button as an
// ordinary push button, and check boxes take the default.
LRESULT DialogCode(uint32_t type) {
  switch (type) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT ButtonProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  Button* b = gButtons.Enter(hwnd, message, wParam, lParam, result);
  if (b == nullptr) return result;
  const uint32_t type = TypeOf(hwnd);
  if (FontAndDialogCode(hwnd, message, wParam, lParam, b->font, [&] { return DialogCode(type); }, result)) return result;
  switch (message) {
    case WM_SETTEXT: {
      // The text is stored first, as Paint reads it back with GetWindowText.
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
      Paint(hwnd, *b, dc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      b->focus = message == WM_SETFOCUS;
      // Losing the focus cancels a press by mouse or key without a click.
      if (!b->focus) {
        b->spaceDown = false;
        if (b->tracking) ReleaseCapture();
        b->tracking = false;
        SetPushed(hwnd, *b, false);
      }
      if (Button* again = gButtons.Get(hwnd))
        DrawNow(hwnd, [&](HDC dc) { Paint(hwnd, *again, dc, ODA_FOCUS); });
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      // SetFocus runs the focus handlers of other windows, which may destroy this one, so the
      // state is fetched again before the press is recorded.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if ((b = gButtons.Get(hwnd)) == nullptr) return 0;
      b->tracking = true;
      SetPushed(hwnd, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        Rect r;
        GetClientRect(hwnd, &r);
        // Leaving the button only lifts it: `tracking` stays set, so coming back presses it again.
        // The capture keeps the moves arriving from outside, where coordinates can be negative.
        SetPushed(hwnd, *b, r.Contains(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        // Cleared before ReleaseCapture, so a WM_CAPTURECHANGED that follows finds no press to
        // cancel. `wasPushed` is read before the button is lifted; it is false when the pointer
        // was last seen outside, and then there is no click.
        b->tracking = false;
        const bool wasPushed = b->pushed;
        SetPushed(hwnd, *b, false);
        ReleaseCapture();
        if (wasPushed && (b = gButtons.Get(hwnd)) != nullptr) Click(hwnd, *b);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press ends without a click.
      if (b->tracking && GetCapture() != hwnd) {
        b->tracking = false;
        SetPushed(hwnd, *b, false);
      }
      return 0;
    case WM_KEYDOWN:
      // The test of `pushed` skips the key's auto-repeat, and also Space while the mouse already
      // holds the button down.
      if (wParam == VK_SPACE && type != BS_GROUPBOX && !b->pushed) {
        b->spaceDown = true;
        SetPushed(hwnd, *b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(hwnd, *b, false);
        if ((b = gButtons.Get(hwnd)) != nullptr) Click(hwnd, *b);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK:
      if (wParam != b->check) {
        // The mask keeps the check within the two low bits, clear of the BST_PUSHED and BST_FOCUS
        // bits that BM_GETSTATE adds: checked with the focus gives 1 | 8 = 9.
        b->check = static_cast<uint32_t>(wParam) & 3;
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // Changes the look alone: neither `tracking` nor `spaceDown` is set, so no click follows
      // from it.
      SetPushed(hwnd, *b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
      // Swaps just the type bits, leaving WS_GROUP, WS_CHILD and the other style bits as they
      // were.
      SetWindowLongPtr(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | (static_cast<uint32_t>(wParam) & BS_TYPEMASK));
      if (lParam) InvalidateRect(hwnd, nullptr, true);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Click(hwnd, *b);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = ButtonProc;
  // With this style the second press of a quick pair arrives as WM_LBUTTONDBLCLK, which ButtonProc
  // treats as a plain press so that fast clicking loses none.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "button";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

}  // namespace plat::controls
