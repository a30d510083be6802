/*
 * Runs a small modal dialog that shows one text over a picture, with drawn buttons that give an
 * answer. The show calls go through Show, which fills the one global state and then stays in
 * DialogBoxIndirectParam until the box ends; meanwhile BoxProc draws from that state. A button
 * click posts a message to the owner and ends the box through SkinMessageBoxEnd, which other code
 * may also call. The state's window handle tells whether a box is open, so the order of setting
 * and clearing it matters.
 */
#include "multiplayer/skin/skin_message_box.h"

#include <cstring>
#include <vector>

#include "platform/win/controls/dialog.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

using namespace plat;

SkinMessageBoxState gSkinMessageBox;

namespace {

// The order is fixed by WM_DRAWITEM, which picks by index: 0 the background, 1 and 2 OK normal and
// pressed, 3 and 4 Cancel likewise.
constexpr uint16_t kBoxPictures[5] = {173, 174, 175, 176, 177};

// One saved procedure serves both buttons, since both are of the "button" class and so share its
// class procedure.
WNDPROC gButtonClassProc = nullptr;

// The box's buttons: keys go to the main window, except Space, which
// neither presses the button nor reaches the main window; characters do
// nothing.
LRESULT BoxButtonProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam != VK_SPACE) SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    case WM_CHAR:
      return 0;
    default:
      return CallWindowProc(gButtonClassProc, hwnd, message, wParam, lParam);
  }
}

void DrawText939(const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  HFONT font = reinterpret_cast<HFONT>(SendMessage(item->hwndItem, WM_GETFONT, 0, 0));
  if (font != nullptr) SelectObject(dc, font);
  SetTextColor(dc, gSkinMessageBox.colour);
  SetBkMode(dc, TRANSPARENT);
  const std::string& text = gSkinMessageBox.text;
  SIZE size;
  GetTextExtentPoint32A(dc, text.data(), static_cast<int32_t>(text.size()), &size);
  Rect r = item->rcItem;
  // A text that fits is centred on one line; a wider one wraps from the top left. In a rectangle
  // 200 wide, 180 is centred and 240 wraps.
  if (size.cx <= r.width()) {
    DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    DrawTextA(dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
  }
}

// Draws the window and then its children over it.
void RedrawWithChildren(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, true);
  UpdateWindow(hwnd);
  SkinChildrenInvalidate(hwnd);
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
}

intptr_t BoxProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The handle is stored here because DialogBoxIndirectParam returns only after the box has
      // ended, while SkinMessageBoxEnd and SkinMessageBoxSetText need it before.
      gSkinMessageBox.window = hwnd;
      LOGFONTA lf;
      lf.lfHeight = -12;
      lf.lfCharSet = DEFAULT_CHARSET;
      // The text control does not own the font it is given, so WM_DESTROY must delete it.
      if (HWND text = GetDlgItem(hwnd, kSkinBoxText)) {
        SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&lf)), 0);
      }
      for (int id : {kSkinBoxOkButton, kSkinBoxCancelButton}) {
        if (HWND button = GetDlgItem(hwnd, id)) {
          WNDPROC previous = SubclassWindow(button, BoxButtonProc);
          // Saving BoxButtonProc as its own predecessor would make its default case call itself
          // without end.
          if (previous != BoxButtonProc) gButtonClassProc = previous;
        }
      }
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DibPictureDraw(gSkinMessageBox.pictures[0], dc, 0, 0);
      EndPaint(hwnd, &ps);
      SkinChildrenInvalidate(hwnd);
      return 1;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      // A press on a focused button arrives as ODA_SELECT with ODS_SELECTED and ODS_FOCUS (0x11);
      // its release leaves ODS_FOCUS alone (0x10) and shows the normal picture. A plain repaint
      // carries ODA_DRAWENTIRE and shows the normal one too.
      const bool pressed = (item->itemAction & ODA_SELECT) && item->itemState != ODS_FOCUS;
      switch (item->CtlID) {
        case kSkinBoxText: DrawText939(item); break;
        case kSkinBoxOkButton: DibPictureDraw(gSkinMessageBox.pictures[pressed ? 2 : 1], item->hDC, 0, 0); break;
        case kSkinBoxCancelButton: DibPictureDraw(gSkinMessageBox.pictures[pressed ? 4 : 3], item->hDC, 0, 0); break;
        default: return 0;
      }
      return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // The null brush leaves the background picture standing behind the controls instead of
      // filling it.
      return reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
    case WM_COMMAND:
      if (LOWORD(wParam) == kSkinBoxOkButton) {
        PostMessage(gSkinMessageBox.owner, WM_SKIN_OK, 0, 0);
        SkinMessageBoxEnd(1);
        return 1;
      }
      // A disabled Cancel button is ignored even if a command with its id arrives. Other ids, such
      // as IDCANCEL (2), are swallowed and leave the box open.
      if (LOWORD(wParam) == kSkinBoxCancelButton && IsWindowEnabled(GetDlgItem(hwnd, kSkinBoxCancelButton))) {
        PostMessage(gSkinMessageBox.owner, WM_SKIN_CANCEL, 0, 0);
        SkinMessageBoxEnd(2);
        return 1;
      }
      return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam != VK_SPACE) SkinPassToMainWindow(message, wParam, lParam);
      return 1;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 1;
    case WM_CHAR:
      return 1;
    case WM_DESTROY: {
      if (HWND text = GetDlgItem(hwnd, kSkinBoxText)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0));
        SendMessage(text, WM_SETFONT, 0, 0);
        if (font != nullptr) DeleteObject(font);
      }
      // A box that was ended by a newer one goes after it; it frees
      // nothing of the newer box's.
      if (gSkinMessageBox.window == hwnd || gSkinMessageBox.window == 0) {
        // The handle is already 0 after SkinMessageBoxEnd, so 0 counts as this box's own end; only
        // another box's handle blocks the cleanup.
        for (DibPicture& p : gSkinMessageBox.pictures) DibPictureFree(p);
        gSkinMessageBox.window = 0;
      }
      return 0;
    }
    default:
      return 0;
  }
}

intptr_t Show(int templateId, HWND owner, const char* text, COLORREF colour) {
  if (gSkinMessageBox.window != 0) SkinMessageBoxEnd(0);
  gSkinMessageBox.owner = owner;
  gSkinMessageBox.text = text ? text : "";
  gSkinMessageBox.colour = colour;
  // The pictures must be in place before the dialog runs, since its first WM_PAINT already draws
  // from them.
  for (int i = 0; i < 5; ++i) SkinLoadPicture(gSkinMessageBox.pictures[i], kBoxPictures[i]);
  const uintptr_t instance = owner ? static_cast<uintptr_t>(GetWindowLongPtr(owner, GWLP_HINSTANCE)) : 0;
  const intptr_t result = DialogBoxIndirectParam(instance, SkinMessageBoxTemplate(templateId), owner, BoxProc, 0);
  return result == -1 ? gSkinMessageBox.result : result;
}

}  // namespace

DialogTemplate SkinMessageBoxTemplate(int templateId) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER | DS_SETFONT;
  t.cx = 140;
  t.cy = 76;
  t.fontName = "System";
  t.pointSize = 10;
  auto text = [](int16_t height) {
    return DialogItemTemplate{"button", "", kSkinBoxText, BS_OWNERDRAW | WS_DISABLED, 0, 10, 10, 120, height};
  };
  const DialogItemTemplate ok{"button", "&OK", kSkinBoxOkButton, BS_OWNERDRAW | WS_TABSTOP, 0, 0, 48, 36, 24};
  const DialogItemTemplate cancel{"button", "&Cancel", kSkinBoxCancelButton, BS_OWNERDRAW | WS_TABSTOP, 0, 0, 48,
                                  44, 24};
  // Positions are in dialog units on a box 140 wide: OK alone sits at (140 - 36) / 2 = 52, Cancel
  // alone at (140 - 44) / 2 = 48. As a pair they cover 24 to 60 and 72 to 116, leaving 24 on both
  // sides.
  switch (templateId) {
    case kSkinBoxOk:
      t.items = {text(35), ok};
      t.items[1].x = 52;
      break;
    case kSkinBoxCancel:
      t.items = {text(35), cancel};
      t.items[1].x = 48;
      break;
    case kSkinBoxOkCancel:
      t.items = {text(30), ok, cancel};
      t.items[1].x = 24;
      t.items[2].x = 72;
      break;
    default:
      t.items = {text(55)};
      break;
  }
  return t;
}

intptr_t SkinMessageBoxShowText(HWND owner, const char* text, COLORREF colour) {
  return Show(kSkinBoxTextOnly, owner, text, colour);
}
intptr_t SkinMessageBoxShowOk(HWND owner, const char* text, COLORREF colour) {
  return Show(kSkinBoxOk, owner, text, colour);
}
intptr_t SkinMessageBoxShowCancel(HWND owner, const char* text, COLORREF colour) {
  return Show(kSkinBoxCancel, owner, text, colour);
}
intptr_t SkinMessageBoxShowOkCancel(HWND owner, const char* text, COLORREF colour) {
  return Show(kSkinBoxOkCancel, owner, text, colour);
}

intptr_t SkinMessageBoxEnd(intptr_t result) {
  gSkinMessageBox.result = result;
  if (gSkinMessageBox.window != 0) {
    const HWND box = gSkinMessageBox.window;
    // Cleared before EndDialog, so a second call during the closing only stores its result and
    // ends nothing twice.
    gSkinMessageBox.window = 0;
    EndDialog(box, result);
  }
  return result;
}

void SkinMessageBoxSetText(const char* text) {
  if (gSkinMessageBox.window == 0) return;
  gSkinMessageBox.text = text ? text : "";
  RedrawWithChildren(gSkinMessageBox.window);
}

bool SkinMessageBoxRequest(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(wParam);
  const COLORREF colour = static_cast<COLORREF>(lParam);
  switch (message) {
    // The call returns only after the box has closed, and its result is dropped: the owner learns
    // of a click from the posted WM_SKIN_OK or WM_SKIN_CANCEL. The text pointer is read when the
    // request is handled, so it must still be valid then.
    case WM_SKIN_SHOW_TEXT: SkinMessageBoxShowText(window, text, colour); return true;
    case WM_SKIN_SHOW_OK: SkinMessageBoxShowOk(window, text, colour); return true;
    case WM_SKIN_SHOW_CANCEL: SkinMessageBoxShowCancel(window, text, colour); return true;
    case WM_SKIN_SHOW_OK_CANCEL: SkinMessageBoxShowOkCancel(window, text, colour); return true;
    case WM_SKIN_END: SkinMessageBoxEnd(static_cast<intptr_t>(wParam)); return true;
    default: return false;
  }
}
