// The "combobox" class as a drop-down list: a selection field with a button,
// and a list that drops as a top-most popup of the desktop below the field
// (its height is the window's height at creation less the field's, cut to whole items;
// CB_SETITEMHEIGHT of index -1 sizes the field and keeps that room). The
// list is chosen from by the mouse (hover highlights, a release over an item
// chooses, a press outside cancels) and by keys (arrows move, Enter
// chooses, Escape cancels, F4 or Alt+Down drops and closes). The field and
// the list are owner-drawn through WM_DRAWITEM (ODT_COMBOBOX; the field with
// ODS_COMBOBOXEDIT) with CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE. A
// CBS_DROPDOWN box behaves as a drop-down list here (no edit field).
#include <algorithm>

#include "platform/win/controls/control_common.h"
#include "platform/win/controls/list_model.h"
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

constexpr int32_t kButtonWidth = 16;
// The field's item lies this far inside the field's edges.
constexpr int32_t kFieldInset = 3;
constexpr char kDropClass[] = "ComboLBox";

// One box's state, shared by ComboProc for the field and DropProc for the dropped list. `list.cur`
// is the selection for both: hovering in the dropped list moves it directly, and CloseUp decides
// whether it stays.
struct Combo {
  ListModel list;
  HWND drop = 0;  // the dropped list, 0 while closed
  // The room for the list below the field, without the field's own height; DropDown fits whole
  // items into it.
  int32_t dropHeight = 0;
  // CloseUp puts this back on a cancel, and on a choice compares with it to tell whether the
  // selection changed.
  int32_t saved = -1;  // the selection when the list dropped
  bool focus = false;
};

Store<Combo> gCombos;

void Notify(HWND hwnd, uint16_t code) { NotifyParent(hwnd, code); }

Rect FieldRect(HWND hwnd) {
  Rect r;
  GetClientRect(hwnd, &r);
  return r;
}

// The selected item in the field (or its owner's drawing of it).
void DrawField(HWND hwnd, Combo& c, HDC dc) {
  Rect r = FieldRect(hwnd);
  // In a box of 100 x 22 this is (3,3,83,19), 16 pixels high, and it ends where the button begins:
  // 100 - 16 - 1 = 83.
  Rect item{r.left + kFieldInset, r.top + kFieldInset, r.right - kButtonWidth - 1, r.bottom - kFieldInset};
  // While the list is open the highlight is shown there, so the field goes without it.
  const bool selected = c.focus && c.drop == 0;
  if (c.list.ownerDraw) {
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = static_cast<uint32_t>(GetDlgCtrlID(hwnd));
    // With nothing selected this is -1 as an unsigned number, 0xFFFFFFFF, and `itemData` is 0. The
    // owner is asked to draw even then, as the empty field needs its background too.
    d.itemID = static_cast<uint32_t>(c.list.cur);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = ODS_COMBOBOXEDIT | (selected ? ODS_SELECTED | ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    d.hwndItem = hwnd;
    d.hDC = dc;
    d.rcItem = item;
    d.itemData = c.list.Valid(c.list.cur) ? c.list.items[static_cast<size_t>(c.list.cur)].data : 0;
    SendDrawItem(GetParent(hwnd), d);
    return;
  }
  HBRUSH brush = ControlColours(hwnd, dc, WM_CTLCOLORLISTBOX);
  // Read after ControlColours, so a text colour chosen by the parent is used; a disabled box turns
  // grey regardless.
  const COLORREF text = IsWindowEnabled(hwnd) ? dc->textColor : GetSysColor(COLOR_GRAYTEXT);
  // Filled before the test for a selection, so that a field that has just lost its item does not
  // go on showing the old text.
  FillRect(dc, &item, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : brush);
  if (!c.list.Valid(c.list.cur)) return;
  SelectObject(dc, FontOr(c.list.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
  Rect label{item.left + 1, item.top, item.right, item.bottom};
  DrawTextA(dc, c.list.items[static_cast<size_t>(c.list.cur)].text.c_str(), -1, &label,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintBox(HWND hwnd, Combo& c, HDC dc) {
  Rect r = FieldRect(hwnd);
  HBRUSH brush = ControlColours(hwnd, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &r, brush);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The button with its arrow.
  Rect button{r.right - kButtonWidth - 1, r.top + 1, r.right - 1, r.bottom - 1};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
  const uint16_t ink = dc->Colour(RGB(0, 0, 0));
  const int32_t cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
  // The arrow's rows are 7, 5, 3 and 1 pixels wide, each one pixel shorter at both ends than the
  // one above.
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t x = cx - 3 + row; x <= cx + 3 - row; ++x) dc->Plot(x, cy + row, ink);
  DrawField(hwnd, c, dc);
}

void RedrawField(HWND hwnd, Combo& c) {
  DrawNow(hwnd, [&](HDC dc) { DrawField(hwnd, c, dc); });
}

LRESULT DropProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Closes the list and reports it; does nothing when it is already closed. If the list dropped at
// item 2 and the pointer moved to 5, choosing sends CBN_SELENDOK, CBN_SELCHANGE and CBN_CLOSEUP,
// while cancelling restores 2 and sends CBN_SELENDCANCEL and CBN_CLOSEUP. Choosing item 2 again
// sends no CBN_SELCHANGE.
void CloseUp(HWND hwnd, Combo& c, bool chosen) {
  if (c.drop == 0) return;
  HWND drop = c.drop;
  // Cleared before the capture is released and the popup destroyed. DropProc then no longer takes
  // the popup as this box's list, so the messages these calls raise cannot start a second,
  // cancelling CloseUp.
  c.drop = 0;
  c.list.window = 0;
  if (GetCapture() == drop) ReleaseCapture();
  DestroyWindow(drop);
  // Handlers run by the calls above and by each notification may destroy the box, so its state is
  // looked up again instead of using `c`.
  Combo* again = gCombos.Get(hwnd);
  if (again == nullptr) return;
  if (chosen) {
    Notify(hwnd, CBN_SELENDOK);
    if ((again = gCombos.Get(hwnd)) != nullptr && again->list.cur != again->saved) Notify(hwnd, CBN_SELCHANGE);
  } else {
    // Restored before the notification, so a parent that asks for the selection in its handler
    // gets the old one.
    again->list.cur = again->saved;
    Notify(hwnd, CBN_SELENDCANCEL);
  }
  Notify(hwnd, CBN_CLOSEUP);
  if ((again = gCombos.Get(hwnd)) != nullptr) InvalidateRect(hwnd, nullptr, true);
}

void DropDown(HWND hwnd, Combo& c) {
  if (c.drop != 0 || !IsWindowVisible(hwnd)) return;
  // Sent before the list is measured, so a parent can fill the list in its handler and have the
  // new items counted. The handler may also destroy the box or drop the list itself, which the
  // next test catches.
  Notify(hwnd, CBN_DROPDOWN);
  Combo* again = gCombos.Get(hwnd);
  if (again == nullptr || again->drop != 0) return;
  Rect box;
  GetWindowRect(hwnd, &box);
  // As tall as the items, at most the room below the field cut to whole
  // items, so that no item shows in part (the rest scroll into view).
  int32_t rows = 0, whole = 0;
  // With room for 98 pixels and ten items of 16, six items make 96 and the seventh would reach
  // 112, so `whole` stays 96. An empty list still gets one item's height, and 2 pixels are added
  // for the frame.
  for (int32_t k = 0; k < again->list.Count(); ++k) {
    rows += again->list.HeightOf(k);
    if (rows <= again->dropHeight) whole = rows;
  }
  const int32_t height = std::max(again->list.itemHeight, whole) + 2;
  // Climbs from the box through its parents to the first window that is not a child, which becomes
  // the popup's owner.
  HWND top = hwnd;
  while (GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
  HWND drop = CreateWindowEx(WS_EX_TOPMOST, kDropClass, "", WS_POPUP, box.left, box.bottom, box.width(), height, top,
                             0, 0, nullptr);
  if (drop == 0) return;
  // Links the popup to its box. Messages sent while the window is being created come before this
  // link and before `drop` is set, so DropProc hands them to DefWindowProc.
  SetWindowLongPtr(drop, GWLP_USERDATA, static_cast<intptr_t>(hwnd));
  again->drop = drop;
  again->saved = again->list.cur;
  again->list.window = drop;
  again->list.top = 0;
  // The 2 pixels of the frame are not room for items.
  again->list.EnsureVisible(again->list.cur, height - 2);
  // Shown without being activated, so the focus and the keys stay with the box. The capture then
  // brings mouse presses outside the popup to DropProc, which cancels on them.
  ShowWindow(drop, SW_SHOWNA);
  SetCapture(drop);
  RedrawField(hwnd, *again);
}

// A selection moved by the keys or the wheel.
void Moved(HWND hwnd, Combo& c) {
  // With the list open the field is not redrawn; it catches up when CloseUp invalidates the box.
  // The notification goes last because its handler may destroy the box.
  if (c.drop != 0) {
    InvalidateRect(c.drop, nullptr, true);
  } else {
    RedrawField(hwnd, c);
  }
  Notify(hwnd, CBN_SELCHANGE);
}

// CB_SETITEMHEIGHT and CB_GETITEMHEIGHT of index -1, the selection field:
// setting its item's height sizes the field to hold it, keeping the room
// below it for the dropped list.
LRESULT FieldItemHeight(HWND hwnd, uint32_t message, LPARAM lParam) {
  if (message == CB_GETITEMHEIGHT) return FieldRect(hwnd).height() - 2 * kFieldInset;
  // The limits apply to the item, not the field: a height of 20 makes the field 20 + 2 * 3 = 26
  // pixels high, and reading it back gives 20. `dropHeight` is left alone, which keeps the list's
  // room.
  if (lParam < 1 || lParam > 255) return CB_ERR;
  Rect box;
  GetWindowRect(hwnd, &box);
  SetWindowPos(hwnd, 0, 0, 0, box.width(), static_cast<int32_t>(lParam) + 2 * kFieldInset,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, true);
  return 0;
}

// Translates a combo box message to the list box message that ListModel::Operation understands. 0
// means there is none, and ComboProc then leaves the message to DefWindowProc.
uint32_t ToListMessage(uint32_t message) {
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_SETITEMHEIGHT: return LB_SETITEMHEIGHT;
    case CB_GETITEMHEIGHT: return LB_GETITEMHEIGHT;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    default: return 0;
  }
}

LRESULT ComboProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  Combo* c = gCombos.Enter(hwnd, message, wParam, lParam, result, [hwnd](Combo& c, const CREATESTRUCT* cs) {
    const uint32_t style = cs ? cs->style : 0;
    c.list.control = hwnd;
    c.list.owner = GetParent(hwnd);
    c.list.ctlType = ODT_COMBOBOX;
    c.list.ownerDraw = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    c.list.variable = (style & CBS_OWNERDRAWVARIABLE) != 0;
    // An owner-drawn list without CBS_HASSTRINGS has no text, so WM_GETTEXT gives an empty string
    // and typed letters find nothing.
    c.list.hasStrings = !c.list.ownerDraw || (style & CBS_HASSTRINGS);
    c.list.sorted = (style & CBS_SORT) != 0;
    c.list.itemHeight = c.list.ownerDraw ? c.list.Measure(0, 0) : FontHeight(nullptr);
    const int32_t field = c.list.itemHeight + 2 * kFieldInset;
    // The height asked for at creation covers field and list together. Created 120 high with items
    // of 16, the field takes 16 + 6 = 22 and the list gets 98; a height below the field's gives 0.
    // The window itself is then shrunk to the field.
    c.dropHeight = std::max(0, (cs ? cs->cy : 0) - field);
    SetWindowPos(hwnd, 0, 0, 0, cs ? cs->cx : 0, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  if (c == nullptr) return result;
  // While the list is open the box asks for all keys, since a dialog would otherwise take Enter
  // and Escape for its own buttons.
  const auto code = [c] { return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->drop ? DLGC_WANTALLKEYS : 0); };
  if (FontAndDialogCode(hwnd, message, wParam, lParam, c->list.font, code, result)) return result;
  switch (message) {
    case WM_DESTROY:
      if (c->drop != 0) {
        // As in CloseUp, the handle is cleared before the popup goes, but no notifications are
        // sent for a box that is being destroyed.
        HWND drop = c->drop;
        c->drop = 0;
        DestroyWindow(drop);
      }
      return 0;
    case WM_GETTEXTLENGTH:
      return c->list.Valid(c->list.cur) && c->list.hasStrings
                 ? static_cast<LRESULT>(c->list.items[static_cast<size_t>(c->list.cur)].text.size())
                 : 0;
    case WM_GETTEXT: {
      const std::string text = c->list.Valid(c->list.cur) && c->list.hasStrings
                                   ? c->list.items[static_cast<size_t>(c->list.cur)].text
                                   : std::string();
      return static_cast<LRESULT>(CopyTextToBuffer(text, reinterpret_cast<char*>(lParam), wParam));
    }
    case WM_ENABLE:
      if (!wParam) CloseUp(hwnd, *c, false);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintBox(hwnd, *c, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      c->focus = true;
      RedrawField(hwnd, *c);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Cleared first, so the redraw after CloseUp shows the field without its highlight. Losing
      // the focus counts as a cancel.
      c->focus = false;
      CloseUp(hwnd, *c, false);
      if ((c = gCombos.Get(hwnd)) != nullptr) RedrawField(hwnd, *c);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // The focus change runs other handlers, so the box may be gone by now.
      if ((c = gCombos.Get(hwnd)) == nullptr) return 0;
      if (c->drop) CloseUp(hwnd, *c, false);
      else DropDown(hwnd, *c);
      return 0;
    case WM_SYSKEYDOWN:
      // Keys pressed together with Alt arrive as WM_SYSKEYDOWN. Closing this way keeps the
      // highlighted item, as F4 does and Escape does not.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (c->drop) CloseUp(hwnd, *c, true);
        else DropDown(hwnd, *c);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN: {
      if (wParam == VK_F4) {
        if (c->drop) CloseUp(hwnd, *c, true);
        else DropDown(hwnd, *c);
        return 0;
      }
      if (c->drop && wParam == VK_RETURN) {
        CloseUp(hwnd, *c, true);
        return 0;
      }
      if (c->drop && wParam == VK_ESCAPE) {
        CloseUp(hwnd, *c, false);
        return 0;
      }
      Rect r;
      // `r` is used just when the list is open; a closed box passes one item's height to Key
      // instead.
      GetClientRect(c->drop, &r);
      if (c->list.Key(wParam, c->drop ? r.height() - 2 : c->list.itemHeight)) Moved(hwnd, *c);
      return 0;
    }
    case WM_CHAR: {
      // Takes printable ASCII alone, so the bytes of two-byte characters do not start a search.
      if (!c->list.hasStrings || wParam < 0x20 || wParam >= 0x80) return 0;
      const char prefix[2] = {static_cast<char>(wParam), 0};
      // LB_FINDSTRING looks from the item after the given one, so typing the same letter again
      // steps through the items that begin with it. When the current item is the sole match,
      // nothing moves and nothing is sent.
      const LRESULT k =
          c->list.Operation(LB_FINDSTRING, static_cast<WPARAM>(c->list.cur), reinterpret_cast<LPARAM>(prefix));
      if (k >= 0 && k != c->list.cur) {
        c->list.cur = static_cast<int32_t>(k);
        Moved(hwnd, *c);
      }
      return 0;
    }
    case CB_SHOWDROPDOWN:
      // Closing by message keeps the highlighted item as a choice, so the parent may get
      // CBN_SELCHANGE from it.
      if (wParam) DropDown(hwnd, *c);
      else CloseUp(hwnd, *c, true);
      return 1;
    case CB_GETDROPPEDSTATE:
      return c->drop != 0 ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<Rect*>(lParam);
      if (out == nullptr) return CB_ERR;
      GetWindowRect(hwnd, out);
      // The field plus the full room for the list, in screen coordinates, whether or not the list
      // is open; the popup itself may be shorter.
      out->bottom += c->dropHeight;
      return 1;
    }
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT:
      if (static_cast<int32_t>(wParam) == -1) return FieldItemHeight(hwnd, message, lParam);
      return c->list.Operation(ToListMessage(message), wParam, lParam);
    case CB_SETCURSEL: {
      // Unlike Moved, this sends no CBN_SELCHANGE: the caller already knows what it selected.
      const LRESULT r = c->list.Operation(LB_SETCURSEL, wParam, lParam);
      if (c->drop) InvalidateRect(c->drop, nullptr, true);
      RedrawField(hwnd, *c);
      return r;
    }
    default:
      if (uint32_t lb = ToListMessage(message)) {
        const LRESULT r = c->list.Operation(lb, wParam, lParam);
        // Either message can remove or shift the item the field shows, so the box is repainted.
        if (lb == LB_RESETCONTENT || lb == LB_DELETESTRING) InvalidateRect(hwnd, nullptr, true);
        return r;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The popup keeps no state but the handle of its box. It acts just while that box names it as its
// list; before and after, messages go to DefWindowProc.
LRESULT DropProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const HWND box = static_cast<HWND>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  Combo* c = gCombos.Get(box);
  if (c == nullptr || c->drop != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
  Rect r;
  GetClientRect(hwnd, &r);
  const Rect items{1, 1, r.right - 1, r.bottom - 1};
  // Measured from inside the one-pixel frame, as ItemAt expects: the client point (1,1) becomes
  // (0,0).
  const Point p{GET_X_LPARAM(lParam) - 1, GET_Y_LPARAM(lParam) - 1};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      // The items inside the frame, through a context of their own so that
      // an owner-drawn list finds the list's area as its clip box.
      DcTarget t = dc->target();
      if (t.pixels != nullptr) {
        t.origin = Point{t.origin.x + 1, t.origin.y + 1};
        // The clip is narrowed, never widened. For a popup of 100 x 98 at origin (200,300), the
        // inner origin is (201,301) and the clip ends at 299 and 397 at most, so items cannot draw
        // over the frame.
        t.clip = Rect{std::max(t.clip.left, t.origin.x), std::max(t.clip.top, t.origin.y),
                      std::min(t.clip.right, t.origin.x + items.width()),
                      std::min(t.clip.bottom, t.origin.y + items.height())};
        if (!t.clip.Empty()) {
          DeviceContext inner(t);
          c->list.Paint(&inner, Rect{0, 0, items.width(), items.height()}, true);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int32_t k = c->list.ItemAt(p, items.width(), items.height());
      if (k >= 0 && k != c->list.cur) {
        c->list.cur = k;
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const int32_t k = c->list.ItemAt(p, items.width(), items.height());
      // A release that is not over an item leaves the list open. The capture moves to the popup
      // while the button that dropped the list is still down, so that first release comes here,
      // from over the field.
      if (k >= 0) {
        c->list.cur = k;
        CloseUp(box, *c, true);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press inside waits for its release to choose. The capture delivers presses from outside
      // as well, and those cancel.
      if (!r.Contains(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) CloseUp(box, *c, false);
      return 0;
    case WM_MOUSEWHEEL:
      // The high word is the signed wheel movement. Just its sign counts, so each message moves
      // the selection by one key step.
      if (c->list.Key(static_cast<int16_t>(HIWORD(wParam)) > 0 ? VK_UP : VK_DOWN, items.height())) Moved(box, *c);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the list could no longer see presses outside it and
      // closes as a cancel.
      if (GetCapture() != hwnd) CloseUp(box, *c, false);
      return 0;
    case WM_DESTROY:
      // Reached when the popup is destroyed by something other than CloseUp, for instance along
      // with its owner; the box must not keep the dead handle.
      if (c->drop == hwnd) {
        c->drop = 0;
        c->list.window = 0;
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBoxClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = ComboProc;
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "combobox";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
  // The popup's own class, which DropDown needs to be registered before it can create the list's
  // window.
  WNDCLASS drop;
  drop.lpfnWndProc = DropProc;
  drop.lpszClassName = kDropClass;
  drop.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(drop);
}

}  // namespace plat::controls
