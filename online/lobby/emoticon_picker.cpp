// The picker: a pop-up showing the sheet with a frame over the cell under
// the pointer. It holds the mouse, so the button's release anywhere closes
// it; the lobby then inserts the selected cell (none when the pointer left
// the sheet).
#include <cstdio>

#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/lobby_calls.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

namespace {

constexpr char kPickerName[] = "Emo";

// The single picker's state, shared by both window procedures. The lobby handle outlasts the
// window and is set before the window is created.
struct PickerState {
  HWND window = 0;
  HWND lobby = 0;
  SkinButton frame;
  WNDPROC frameProc = nullptr;   // the frame's own procedure
};
PickerState gPicker;

LRESULT FrameProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  // Null until the first SubclassWindow call has returned, so a message arriving during that call
  // gets the default handling.
  const WNDPROC own = gPicker.frameProc;
  return own ? CallWindowProc(own, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

void Close() {
  gLobbyCalls.playButtonSound();
  const HWND lobby = gPicker.lobby;
  // Posted rather than sent, so the lobby's window procedure is not entered from inside this
  // function.
  PostMessage(lobby, kEmoticonPicked, 0, 0);
  gLobbyCalls.setSocketWindow(lobby);
  // Sends WM_DESTROY before it returns, so the mouse is released and gPicker.window is 0 by the
  // time the focus moves.
  DestroyWindow(gPicker.window);
  if (HWND chat = GetDlgItem(lobby, 3005)) SetFocus(chat);
}

void FillWhite(HDC dc, int32_t width, int32_t height) {
  const Rect all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

LRESULT PickerProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      Rect client;
      GetClientRect(hwnd, &client);
      FillWhite(dc, client.right, client.bottom);
      // Leaves a white border of one pixel, for which the window is made two pixels larger than
      // the picture each way.
      DibPictureDraw(gEmoticonSheet.picture, dc, 1, 1);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // Read unsigned: a point left of or above the window lies far off the sheet.
      const int32_t x = static_cast<uint16_t>(lParam & 0xFFFF), y = static_cast<uint16_t>((lParam >> 16) & 0xFFFF);
      // Takes the border off again: client point (1, 1) is pixel (0, 0) of the sheet.
      if (gEmoticonSheet.Hover(x - 1, y - 1)) {
        const HWND frame = gPicker.frame.GetHwnd();
        SetWindowPos(frame, 0, gEmoticonSheet.selectedX, gEmoticonSheet.selectedY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        InvalidateRect(frame, nullptr, false);
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The frame button is drawn by this window. Without a valid selection nothing is painted,
      // but the message still counts as handled.
      if (item != nullptr && gEmoticonSheet.SelectionValid()) {
        FillWhite(item->hDC, item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top);
        gEmoticonSheet.DrawSelected(item->hDC);
      }
      return 1;
    }
    case WM_LBUTTONUP:
    case WM_COMMAND:
      Close();
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      // Done here rather than in Close, so that a picker destroyed by EmoticonPickerCreate also
      // gives back the mouse and its frame.
      ReleaseCapture();
      gPicker.frame.Destroy();
      gPicker.window = 0;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND EmoticonPicker() { return gPicker.window; }

bool EmoticonPickerCreate(HWND parent, uintptr_t instance, int32_t screenX, int32_t screenY) {
  // gPicker holds one picker, so the old one must finish its WM_DESTROY before the fields are
  // filled again; later it would clear the new window's handle.
  if (gPicker.window != 0) DestroyWindow(gPicker.window);
  WNDCLASS wc;
  wc.lpfnWndProc = PickerProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = instance;
  wc.lpszClassName = kPickerName;
  RegisterClass(wc);
  const int32_t width = DibPictureWidth(gEmoticonSheet.picture), height = DibPictureHeight(gEmoticonSheet.picture);
  gPicker.lobby = parent;
  // The window opens up and to the left of the given point: a 200 by 100 picture at (500, 400)
  // gives a window at (300, 300) of 202 by 102.
  gPicker.window = CreateWindowEx(WS_EX_TOPMOST, kPickerName, kPickerName, WS_POPUP | WS_VISIBLE, screenX - width,
                                  screenY - height, width + 2, height + 2, parent, 0, instance, nullptr);
  if (gPicker.window == 0) return false;
  if (gPicker.frame.Create(gPicker.window, "sel", kEmoticonFrameId, 0, 0, 30, 16) == 0) {
    // WM_DESTROY sets gPicker.window back to 0, so EmoticonPicker reports no picker after this
    // failure.
    DestroyWindow(gPicker.window);
    return false;
  }
  // Needs the frame's window to exist, and keeps its former procedure for FrameProc to call.
  gPicker.frameProc = SubclassWindow(gPicker.frame.GetHwnd(), FrameProc);
  // With the capture, moves and the button's release outside the window reach PickerProc too.
  SetCapture(gPicker.window);
  return true;
}
