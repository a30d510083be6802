/*
 * Shows one notice box at a time, with all its state in gNoticePopup. NoticePopupShow fills that
 * state, then creates the window and its buttons. A click or the Return key ends in Answer, which
 * posts the result to the owner and destroys the box; WM_DESTROY then releases the buttons and the
 * picture. The buttons are subclassed so that keys pressed while they have the focus still reach
 * the popup or the main window.
 */
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/cursor.h"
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

#include <cstring>
#include <string_view>
#include <vector>

using namespace plat;

NoticePopupState gNoticePopup;

namespace {

constexpr char kPopupClass[] = "SkinNoticePopup";

NoticeReturnToConnectHook gReturnToConnect = nullptr;

// The answer is posted, not sent, so this call goes on to close the popup without waiting for the
// owner to handle it.
void Answer(uint32_t message) {
  const HWND popup = gNoticePopup.window;
  PostMessage(gNoticePopup.owner, message, gNoticePopup.value1, gNoticePopup.value2);
  if (popup != 0) DestroyWindow(popup);
}

LRESULT PopupButtonProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  if (message == WM_KEYDOWN && wParam == VK_RETURN && gNoticePopup.window != 0) {
    // Return answers OK even when the cancel button has the focus. The popup and this button are
    // destroyed during the call, so the message must not go on to the class procedure.
    return SendMessage(gNoticePopup.window, message, wParam, lParam);
  }
  // While the cancel button is being destroyed its stored handle is already 0, so its last
  // messages take ok's procedure; both windows are of the "button" class.
  const WNDPROC proc = hwnd == gNoticePopup.cancel.GetHwnd() ? gNoticePopup.cancel.classProc()
                                                               : gNoticePopup.ok.classProc();
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

// For the WM_CTLCOLOR messages wParam is the control's device context, and the returned brush
// paints its background. Stock brushes need no deleting.
LRESULT Colours(WPARAM wParam, COLORREF text, int brush) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, text);
  SetBkColor(dc, RGB(0, 0, 0));
  return reinterpret_cast<LRESULT>(GetStockObject(brush));
}

LRESULT PopupProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DibPictureDraw(gNoticePopup.background, dc, 0, 0);
      SetTextColor(dc, gNoticePopup.colour);
      SetBkMode(dc, TRANSPARENT);
      Rect r;
      GetClientRect(hwnd, &r);
      // The text keeps 20 pixels free at each side, 30 above and 50 below: a client area of 240 x
      // 160 leaves 200 x 80.
      r = Rect{r.left + 20, r.top + 30, r.right - 20, r.bottom - 50};
      SIZE size;
      GetTextExtentPoint32A(dc, gNoticePopup.text, static_cast<int32_t>(std::strlen(gNoticePopup.text)), &size);
      // DT_VCENTER works only together with DT_SINGLELINE, so a text too wide for one line is
      // wrapped from the top left instead.
      DrawTextA(dc, gNoticePopup.text, -1, &r,
                size.cx <= r.width() ? (DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX)
                                     : (DT_WORDBREAK | DT_NOPREFIX));
      EndPaint(hwnd, &ps);
      // The window has no WS_CLIPCHILDREN, so the background was painted over the buttons as well
      // and they have to be drawn again.
      SkinChildrenInvalidate(hwnd);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlID == kNoticeOkButton) gNoticePopup.ok.Draw(item);
      if (item && item->CtlID == kNoticeCancelButton) gNoticePopup.cancel.Draw(item);
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kNoticeOkButton) Answer(WM_SKIN_OK);
      else if (LOWORD(wParam) == kNoticeCancelButton) Answer(WM_SKIN_CANCEL);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) Answer(WM_SKIN_OK);
      return 0;
    case WM_SKIN_CANCEL: {
      // The owner is read before the window goes, and the hook runs last, when the popup's state
      // is free for another one.
      const HWND owner = gNoticePopup.owner;
      DestroyWindow(hwnd);
      if (gReturnToConnect != nullptr) gReturnToConnect(owner);
      return 0;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC: return Colours(wParam, RGB(255, 255, 0), BLACK_BRUSH);
    case WM_CTLCOLORBTN: return Colours(wParam, 0xFAFAFA, NULL_BRUSH);
    case WM_CTLCOLOREDIT: return Colours(wParam, RGB(255, 255, 255), BLACK_BRUSH);
    case WM_CTLCOLORLISTBOX: return Colours(wParam, 0xFAFAFA, BLACK_BRUSH);
    case WM_DESTROY:
      // Only the window recorded in the state may release the shared buttons and picture.
      if (gNoticePopup.window == hwnd) {
        gNoticePopup.ok.Destroy();
        gNoticePopup.cancel.Destroy();
        DibPictureFree(gNoticePopup.background);
        gNoticePopup.window = 0;
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void SetNoticeReturnToConnectHook(NoticeReturnToConnectHook hook) { gReturnToConnect = hook; }

bool NoticePopupShow(HWND owner, uintptr_t instance, const char* text, COLORREF colour, bool twoButtons,
                     WPARAM value1, LPARAM value2) {
  // Closing the old popup runs its WM_DESTROY, which frees the shared picture and buttons before
  // they are filled again.
  if (gNoticePopup.window != 0) DestroyWindow(gNoticePopup.window);
  const std::string_view view = text ? std::string_view(text) : std::string_view();
  // One byte stays free for the NUL, and a null text counts as empty.
  const size_t n = WholeCharPrefix(view, kNoticeTextBytes - 1);
  view.copy(gNoticePopup.text, n);
  gNoticePopup.text[n] = '\0';
  gNoticePopup.colour = colour;
  gNoticePopup.owner = owner;
  gNoticePopup.twoButtons = twoButtons;
  gNoticePopup.value1 = value1;
  gNoticePopup.value2 = value2;
  SkinLoadPicture(gNoticePopup.background, 173);

  WNDCLASS wc;
  wc.lpfnWndProc = PopupProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = instance;
  wc.lpszClassName = kPopupClass;
  RegisterClass(wc);  // already registered: the class stays as it is
  const int32_t w = DibPictureWidth(gNoticePopup.background), h = DibPictureHeight(gNoticePopup.background);
  // Centred on the point (400, 300): a picture of 240 x 160 puts the corner at (280, 220).
  const HWND popup = CreateWindowEx(0, kPopupClass, "MyModeless", WS_POPUP | WS_VISIBLE, 400 - w / 2, 300 - h / 2, w,
                                    h, owner, 0, instance, nullptr);
  if (popup == 0) {
    // The window was never recorded, so WM_DESTROY cannot free the picture for this case.
    DibPictureFree(gNoticePopup.background);
    return false;
  }
  // Must be set before the buttons are made: if one fails, DestroyWindow below cleans up through
  // WM_DESTROY, which checks this handle.
  gNoticePopup.window = popup;
  struct Spec {
    SkinButton* button;
    int id;
    int32_t x;
    uint16_t normal, pressed;
  };
  std::vector<Spec> buttons;
  if (twoButtons) {
    buttons = {{&gNoticePopup.ok, kNoticeOkButton, 50, 174, 175}, {&gNoticePopup.cancel, kNoticeCancelButton, 150, 176, 177}};
  } else {
    buttons = {{&gNoticePopup.ok, kNoticeOkButton, 105, 174, 175}};
  }
  for (const Spec& s : buttons) {
    if (s.button->Create(popup, "sel", s.id, s.x, 96, 76, 60) == 0) {
      DestroyWindow(popup);
      return false;
    }
    // Images come after Create, which frees the button's pictures. The subclassing comes after it
    // too, because Create stores the window procedure it finds as classProc, and PopupButtonProc
    // would otherwise call itself.
    s.button->LoadImages(s.normal, s.pressed);
    SubclassWindow(s.button->GetHwnd(), PopupButtonProc);
  }
  return true;
}
