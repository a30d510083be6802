// The "listbox" class: a list of texts or of values (owner-drawn without
// strings), plain or owner-drawn with fixed or variable item heights,
// sorted, single or multiple selection, chosen by keys, clicks and the
// wheel; LBN_ notifications with LBS_NOTIFY.
#include <algorithm>

#include "platform/win/controls/control_common.h"
#include "platform/win/controls/list_model.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat::controls {

namespace {

// Runs a list box window on top of a ListModel. The window procedure looks up the window's state
// on each message, turns mouse, key and wheel input into item numbers and lets the model do the
// item work, the drawing and the LB_ operations. Clicks, drags and typed letters go through Pick,
// which moves the selection and tells the parent; arrow keys go through the model's Key instead.
// Parent notifications are sent synchronously, so state looked up before one may be gone after it.
struct ListBox {
  ListModel list;
  bool focus = false;
  // Set from button press to release or loss of capture; mouse moves select only while it holds.
  bool tracking = false;
};

Store<ListBox> gLists;

int32_t ClientHeight(HWND hwnd) {
  Rect r;
  GetClientRect(hwnd, &r);
  return r.height();
}

// The style is read at each call, so a list without LBS_NOTIFY stays silent.
void Notify(HWND hwnd, uint16_t code) {
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & LBS_NOTIFY) NotifyParent(hwnd, code);
}

// A click or a drag over item k.
void Pick(HWND hwnd, ListBox& l, int32_t k, bool toggle) {
  // ItemAt gives -1 off the items, so callers pass its result unchecked and it stops here.
  if (!l.list.Valid(k) || l.list.noSel) return;
  if (l.list.multi) {
    // With multiple selection cur is only the caret; the marks live in the items, and a call
    // without toggle moves the caret without a notification.
    l.list.cur = k;
    if (toggle) l.list.items[static_cast<size_t>(k)].selected = !l.list.items[static_cast<size_t>(k)].selected;
    InvalidateRect(hwnd, nullptr, true);
    if (toggle) Notify(hwnd, LBN_SELCHANGE);
    return;
  }
  // A drag calls this for each mouse move, so staying on one item must not notify again. The
  // notification is the last step because the parent may destroy the list in answer.
  if (l.list.cur == k) return;
  l.list.cur = k;
  l.list.EnsureVisible(k, ClientHeight(hwnd));
  InvalidateRect(hwnd, nullptr, true);
  Notify(hwnd, LBN_SELCHANGE);
}

LRESULT ListBoxProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  ListBox* l = gLists.Enter(hwnd, message, wParam, lParam, result, [hwnd](ListBox& l, const CREATESTRUCT* cs) {
    const uint32_t style = cs ? cs->style : 0;
    l.list.window = l.list.control = hwnd;
    l.list.owner = GetParent(hwnd);
    l.list.ctlType = ODT_LISTBOX;
    l.list.ownerDraw = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    l.list.variable = (style & LBS_OWNERDRAWVARIABLE) != 0;
    // A plain list has strings whatever its style says; an owner-drawn one has them only with
    // LBS_HASSTRINGS.
    l.list.hasStrings = !l.list.ownerDraw || (style & LBS_HASSTRINGS);
    l.list.sorted = (style & LBS_SORT) != 0;
    l.list.multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    l.list.noSel = (style & LBS_NOSEL) != 0;
    l.list.itemHeight = FontHeight(nullptr);
    // Measure asks the owner, so owner, control and type must be filled in before this line.
    // Variable lists skip it, as one height can't serve all their items.
    if (l.list.ownerDraw && !l.list.variable) l.list.itemHeight = l.list.Measure(0, 0);
  });
  if (l == nullptr) return result;
  // Done before the shared font handling, which may answer the message and return. Owner-drawn
  // lists keep the height their owner gave.
  if (message == WM_SETFONT && !l->list.ownerDraw) l->list.itemHeight = FontHeight(reinterpret_cast<HFONT>(wParam));
  const auto code = [] { return DLGC_WANTARROWS | DLGC_WANTCHARS; };
  if (FontAndDialogCode(hwnd, message, wParam, lParam, l->list.font, code, result)) return result;
  switch (message) {
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Rect r;
      GetClientRect(hwnd, &r);
      l->list.Paint(dc, r, l->focus);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      l->focus = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, true);
      Notify(hwnd, l->focus ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      // In a multi-selection list the other keys move just the caret, so only the space bar
      // reports a change.
      if (l->list.Key(wParam, ClientHeight(hwnd)) && !(l->list.multi && wParam != VK_SPACE)) {
        Notify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    case WM_CHAR: {
      // A letter selects the next text that starts with it.
      if (!l->list.hasStrings || wParam < 0x20 || wParam >= 0x80 || l->list.multi) return 0;
      const char prefix[2] = {static_cast<char>(wParam), 0};
      const LRESULT k = l->list.Operation(LB_FINDSTRING, static_cast<WPARAM>(l->list.cur), reinterpret_cast<LPARAM>(prefix));
      if (k >= 0) Pick(hwnd, *l, static_cast<int32_t>(k), false);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs other handlers before it returns, and one may destroy this window, so the
      // state is looked up again.
      if ((l = gLists.Get(hwnd)) == nullptr) return 0;
      Rect r;
      GetClientRect(hwnd, &r);
      const int32_t k = l->list.ItemAt(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, r.width(), r.height());
      // Captured even when the press hits no item, so a drag begun on empty space can still reach
      // one.
      SetCapture(hwnd);
      l->tracking = true;
      Pick(hwnd, *l, k, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (l->tracking && !l->list.multi) {
        Rect r;
        GetClientRect(hwnd, &r);
        // Holding y inside the client area makes a drag past an edge pick the edge row: in a 100
        // pixel list, y = 130 becomes 99. The inner max keeps the clamp's bounds in order when the
        // height is 0.
        const Point p{GET_X_LPARAM(lParam), std::clamp(GET_Y_LPARAM(lParam), 0, std::max(0, r.height() - 1))};
        Pick(hwnd, *l, l->list.ItemAt(p, r.width(), r.height()), false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (l->tracking) {
        l->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      Rect r;
      GetClientRect(hwnd, &r);
      const int32_t k = l->list.ItemAt(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, r.width(), r.height());
      if (k >= 0) Notify(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The message also matters only if the capture really went elsewhere; while this window
      // still holds it the drag goes on.
      if (GetCapture() != hwnd) l->tracking = false;
      return 0;
    case WM_MOUSEWHEEL: {
      // The high word is signed: 0xFF88 is -120, one notch towards the end.
      const int32_t delta = static_cast<int16_t>(HIWORD(wParam));
      const int32_t rows = l->list.RowsFrom(0, ClientHeight(hwnd));
      const int32_t maxTop = std::max(0, l->list.Count() - rows);
      // One notch moves three rows. With 20 items and 6 rows maxTop is 14, so a notch down from 13
      // gives 16, held to 14. The selection stays as it is.
      l->list.top = std::clamp(l->list.top - delta / 120 * 3, 0, maxTop);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    }
    default:
      if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) return l->list.Operation(message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterListBoxClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = ListBoxProc;
  // Without this style a second quick press would arrive as WM_LBUTTONDOWN and LBN_DBLCLK would
  // never be sent.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "listbox";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

}  // namespace plat::controls
