/*
 * Builds dialog windows from templates, keeps a small record beside each one, and gives them
 * default message handling, keyboard navigation and a modal run. Make creates the window, its
 * record and its controls, then sends WM_INITDIALOG. From then on DialogProc offers messages to
 * the dialog's own procedure first and handles what that leaves. A modal dialog also points at a
 * ModalLoop on its caller's stack; EndDialog stores the result and stops that loop, and the caller
 * then destroys the window. Handlers can destroy the dialog, so its record is looked up again
 * after calls into them.
 */
#include "platform/win/controls/dialog.h"

#include <algorithm>

#include "platform/win/controls/control_common.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/modal_loop.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat {

namespace {

struct Dialog {
  DLGPROC proc = nullptr;
  // Null for a modeless dialog, and again once a modal loop has returned.
  ModalLoop* loop = nullptr;
  // Set by EndDialog. It lets a modal dialog that ended during WM_INITDIALOG skip its loop.
  bool ended = false;
  intptr_t result = 0;
  uint16_t defId = IDOK;
  // The focus when the dialog was deactivated, given back on activation if that window still
  // exists.
  HWND lastFocus = 0;
};

// Having an entry here is what makes a window a dialog for EndDialog, MapDialogRect and
// IsDialogMessage.
controls::Store<Dialog> gDialogs;

// The dialog's controls in the order the template made them.
std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> all;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) all.push_back(h);
  std::reverse(all.begin(), all.end());
  return all;
}

bool IsPushButton(HWND h) {
  const LRESULT code = SendMessage(h, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The focused push button looks like the default one while it has the focus;
// otherwise the dialog's default button does.
void ShowDefault(HWND dialog, HWND focus) {
  Dialog* d = gDialogs.Get(dialog);
  if (d == nullptr) return;
  const HWND focusButton = (focus && IsPushButton(focus)) ? focus : 0;
  const HWND def = focusButton ? focusButton : GetDlgItem(dialog, d->defId);
  for (HWND h : ControlsOf(dialog)) {
    if (!IsPushButton(h)) continue;
    const uint32_t type = static_cast<uint32_t>(GetWindowLongPtr(h, GWL_STYLE)) & BS_TYPEMASK;
    // The type bits hold a single value, so a push style would replace BS_OWNERDRAW and end the
    // owner drawing.
    if (type == BS_OWNERDRAW) continue;
    const uint32_t want = h == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (type != want) SendMessage(h, BM_SETSTYLE, want, 1);
  }
}

void FocusControl(HWND dialog, HWND control) {
  if (control == 0) return;
  SetFocus(control);
  // Controls that report DLGC_HASSETSEL get their whole text selected (0 to -1), so typing
  // replaces it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  ShowDefault(dialog, control);
}

LRESULT DialogProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  Dialog* d = gDialogs.Get(hwnd);
  if (message == WM_NCDESTROY) {
    gDialogs.Drop(hwnd);
    return 0;
  }
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  if (d->proc != nullptr) {
    const intptr_t handled = d->proc(hwnd, message, wParam, lParam);
    if (handled != 0) return handled;
    // The procedure may have destroyed the dialog, which drops the record and leaves the old
    // pointer dangling.
    if ((d = gDialogs.Get(hwnd)) == nullptr) return 0;
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      // The procedure is asked directly and after the default colours are set, so it can change
      // them; zero selects the button-face brush.
      LRESULT brush = d->proc ? d->proc(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(hwnd)) : 0;
      Rect r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_BTNFACE));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      // Closing only reports IDCANCEL; the window stays until the dialog's procedure ends or
      // destroys it.
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        d->lastFocus = GetFocus();
      } else if (d->lastFocus && IsWindow(d->lastFocus)) {
        SetFocus(d->lastFocus);
      }
      return 0;
    case DM_GETDEFID:
      // The id is in the low word and the marker in the high one: id 1 gives 0x534B0001.
      return static_cast<LRESULT>(MAKELPARAM(d->defId, DC_HASDEFID));
    case DM_SETDEFID:
      d->defId = static_cast<uint16_t>(wParam);
      ShowDefault(hwnd, GetFocus());
      return 1;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORDLG:
      // Zero means no brush from the parent, so the control falls back to its class's default.
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HWND Make(uintptr_t instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init, ModalLoop* loop) {
  Rect frame = DialogUnitsToPixels(Rect{t.x, t.y, t.x + t.cx, t.y + t.cy});
  if (t.style & DS_CENTER) {
    // Centring ignores the template's x and y. A frame 300 wide on a desktop 800 wide runs from
    // 250 to 550.
    frame = Rect{(DesktopWidth() - frame.width()) / 2, (DesktopHeight() - frame.height()) / 2,
                 (DesktopWidth() + frame.width()) / 2, (DesktopHeight() + frame.height()) / 2};
  } else if (owner) {
    Point origin{0, 0};
    ClientToScreen(owner, &origin);
    frame = Rect{frame.left + origin.x, frame.top + origin.y, frame.right + origin.x, frame.bottom + origin.y};
  }
  // Visibility is held back so that the controls exist and WM_INITDIALOG has run before the window
  // is shown.
  const uint32_t style = (t.style | WS_POPUP) & ~(WS_VISIBLE | WS_CHILD);
  HWND hwnd = CreateWindowEx(t.exStyle, "dialog", t.caption, style, frame.left, frame.top, frame.width(),
                             frame.height(), owner, 0, instance, nullptr);
  if (hwnd == 0) return 0;
  // The record is made only after creation, so messages sent during CreateWindowEx go to
  // DefWindowProc and the dialog's procedure doesn't see them.
  Dialog& d = gDialogs.Create(hwnd);
  d.proc = proc;
  d.loop = loop;
  for (const DialogItemTemplate& item : t.items) {
    const Rect r = DialogUnitsToPixels(Rect{item.x, item.y, item.x + item.cx, item.y + item.cy});
    HWND control = CreateWindowEx(item.exStyle, item.className, item.text, (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP,
                                  r.left, r.top, r.width(), r.height(), hwnd, item.id, instance, nullptr);
    // The procedure already receives messages here and may destroy the dialog while its controls
    // are being made.
    if (control == 0 || !IsWindow(hwnd)) {
      DestroyWindow(hwnd);
      return 0;
    }
  }
  const HWND first = GetNextDlgTabItem(hwnd, 0, false);
  // A zero answer leaves the focus where the procedure put it; without a procedure the first tab
  // stop gets it.
  const intptr_t focus = proc ? proc(hwnd, WM_INITDIALOG, static_cast<WPARAM>(first), init) : 1;
  if (!IsWindow(hwnd)) return 0;
  if (t.style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  if (focus && first && IsWindow(first)) FocusControl(hwnd, first);
  else ShowDefault(hwnd, GetFocus());
  return hwnd;
}

}  // namespace

namespace controls {
void RegisterDialogClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = "dialog";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}
}  // namespace controls

Rect DialogUnitsToPixels(const Rect& u) {
  // Multiplying before dividing keeps the precision of the integer division: 50 units across
  // become 50 * 8 / 4 = 100 pixels.
  auto x = [](int32_t v) { return v * kSystemFontAverageWidth / 4; };
  auto y = [](int32_t v) { return v * kSystemFontHeight / 8; };
  return Rect{x(u.left), y(u.top), x(u.right), y(u.bottom)};
}

bool MapDialogRect(HWND dialog, Rect* rect) {
  if (rect == nullptr || gDialogs.Get(dialog) == nullptr) return false;
  *rect = DialogUnitsToPixels(*rect);
  return true;
}

HWND CreateDialogIndirectParam(uintptr_t instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM init) {
  return Make(instance, dialog, owner, proc, init, nullptr);
}

intptr_t DialogBoxIndirectParam(uintptr_t instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                                LPARAM init) {
  ModalLoop loop;
  DialogTemplate shown = dialog;
  shown.style |= WS_VISIBLE;
  // An owner that was already disabled, perhaps by another modal dialog, must stay disabled
  // afterwards.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  HWND hwnd = Make(instance, shown, owner, proc, init, &loop);
  intptr_t result = -1;
  if (hwnd != 0) {
    Dialog* d = gDialogs.Get(hwnd);
    if (d != nullptr && d->ended) {
      result = d->result;
    } else {
      loop.SetPreTranslate([hwnd](MSG& msg) { return IsDialogMessage(hwnd, &msg); });
      result = loop.Run();
    }
    if ((d = gDialogs.Get(hwnd)) != nullptr) {
      // The loop is a local of this function, so an EndDialog call made while the window is being
      // destroyed must not reach it.
      d->loop = nullptr;
      if (d->ended) result = d->result;
    }
  }
  // The owner is enabled before the dialog goes away, so that it can take the activation.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, true);
  if (hwnd != 0 && IsWindow(hwnd)) {
    if (owner && IsWindow(owner) && GetActiveWindow() == hwnd) SetActiveWindow(owner);
    DestroyWindow(hwnd);
  }
  return result;
}

bool EndDialog(HWND dialog, intptr_t result) {
  Dialog* d = gDialogs.Get(dialog);
  if (d == nullptr) return false;
  d->ended = true;
  d->result = result;
  // The window is only hidden here: DialogBoxIndirectParam destroys a modal dialog, while a
  // modeless one remains for its owner to destroy.
  if (d->loop != nullptr) d->loop->End(result);
  ShowWindow(dialog, SW_HIDE);
  return true;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
  std::vector<HWND> all = ControlsOf(dialog);
  if (previous) std::reverse(all.begin(), all.end());
  auto eligible = [](HWND h) {
    const intptr_t style = GetWindowLongPtr(h, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(h);
  };
  auto at = std::find(all.begin(), all.end(), control);
  // An unknown control, or 0, starts at the last index so that the first step lands on index 0.
  // With no controls the subtraction wraps, but the loop below doesn't run.
  const size_t start = at == all.end() ? all.size() - 1 : static_cast<size_t>(at - all.begin());
  // The starting control is tried last: from index 2 of 4 the order is 3, 0, 1, 2.
  for (size_t n = 1; n <= all.size(); ++n) {
    const HWND h = all[(start + n) % all.size()];
    if (eligible(h)) return h;
  }
  return 0;
}

bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || gDialogs.Get(dialog) == nullptr) return false;
  // The climb follows parents only through WS_CHILD windows, so messages of a popup owned by the
  // dialog are left to the caller.
  if (msg->hwnd != dialog && !(IsWindow(msg->hwnd) && [&] {
        for (HWND h = msg->hwnd; h; h = (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : 0)
          if (h == dialog) return true;
        return false;
      }())) {
    return false;
  }
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
  if (key) {
    const LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    const bool all = (code & DLGC_WANTALLKEYS) != 0;
    const WPARAM k = msg->wParam;
    if (msg->message == WM_CHAR) {
      // The key-down branches below act on these keys, so their characters are swallowed unless
      // the control asked for them.
      if ((k == '\t' && !(code & DLGC_WANTTAB) && !all) || ((k == '\r' || k == 0x1B) && !all)) return true;
    } else if (k == VK_TAB && !(code & DLGC_WANTTAB) && !all) {
      FocusControl(dialog, GetNextDlgTabItem(dialog, GetFocus(), controls::ShiftDown()));
      return true;
    } else if (k == VK_RETURN && !all) {
      HWND focus = GetFocus();
      uint16_t id;
      if (focus && focus != dialog && IsPushButton(focus)) {
        id = static_cast<uint16_t>(GetDlgCtrlID(focus));
      } else {
        id = LOWORD(static_cast<uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
      }
      HWND button = GetDlgItem(dialog, id);
      // A disabled button blocks the command but the key still counts as taken; an id without a
      // control is sent with a null lParam.
      if (button == 0 || IsWindowEnabled(button)) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(button));
      }
      return true;
    } else if (k == VK_ESCAPE && !all) {
      HWND button = GetDlgItem(dialog, IDCANCEL);
      if (button == 0 || IsWindowEnabled(button)) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(button));
      }
      return true;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

}  // namespace plat
