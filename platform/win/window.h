// Windows: classes, creation and destruction, geometry on the desktop, z-order,
// visibility, focus, capture and activation, window data and subclassing, and
// the default procedure. Window thread only, except IsWindow, GetCursorPos and
// SetCursorPos.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

namespace plat {

struct WNDCLASS {
  uint32_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  uintptr_t hInstance = 0;
  HCURSOR hCursor = 0;  // the shape over the class's windows (LoadCursor); 0: left as it is
  std::string lpszClassName;
};

// What WM_CREATE's lParam points at.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  uintptr_t hInstance = 0;
  intptr_t hMenu = 0;  // a child's control id
  HWND hwndParent = 0;
  int32_t cy = 0, cx = 0, y = 0, x = 0;
  uint32_t style = 0;
  const char* lpszName = "";
  const char* lpszClass = "";
  uint32_t dwExStyle = 0;
};

// Registers a window class; false when the name is taken or the procedure is
// missing. Names compare without regard to ASCII case.
bool RegisterClass(const WNDCLASS& wc);
bool UnregisterClass(std::string_view className);

// Creates a window. With WS_CHILD, `parent` is its parent and `menuOrId` its
// control id; otherwise it is a top-level window on the desktop and `parent`
// its owner. Sends WM_CREATE (-1 refuses the window); WS_VISIBLE shows it.
// Returns 0 on failure.
HWND CreateWindowEx(uint32_t exStyle, std::string_view className, std::string_view windowName, uint32_t style,
                    int32_t x, int32_t y, int32_t width, int32_t height, HWND parent, intptr_t menuOrId,
                    uintptr_t instance, void* param);
// Destroys the window, the windows it owns and its children: WM_DESTROY from
// the window down, then WM_NCDESTROY from the children up.
bool DestroyWindow(HWND hwnd);
// Any thread.
bool IsWindow(HWND hwnd);

bool ShowWindow(HWND hwnd, int command);  // returns whether it was visible before
bool UpdateWindow(HWND hwnd);             // sends WM_PAINT now when invalid
bool IsWindowVisible(HWND hwnd);          // the window and all its parents
bool EnableWindow(HWND hwnd, bool enable);  // returns whether it was disabled before
bool IsWindowEnabled(HWND hwnd);
// Minimises a top-level window (CloseWindow does not close).
bool CloseWindow(HWND hwnd);
bool IsIconic(HWND hwnd);

bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool BringWindowToTop(HWND hwnd);
// The window's rectangle on the desktop; the client rectangle (0, 0, w, h):
// windows here have no frame of their own.
bool GetWindowRect(HWND hwnd, Rect* rect);
bool GetClientRect(HWND hwnd, Rect* rect);
bool ClientToScreen(HWND hwnd, Point* point);
bool ScreenToClient(HWND hwnd, Point* point);
// The deepest visible window under a desktop point, or 0.
HWND WindowFromPoint(Point desktop);

HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
HWND GetWindow(HWND hwnd, uint32_t relation);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetTopWindow(HWND parent);  // front child, or the front top-level window for 0

intptr_t GetWindowLongPtr(HWND hwnd, int index);
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
// Subclassing: replaces the window's procedure and returns the previous one,
// which the new one passes messages on to with CallWindowProc.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Window texts are CP949 bytes.
bool SetWindowText(HWND hwnd, std::string_view text);
std::string GetWindowText(HWND hwnd);

HWND SetFocus(HWND hwnd);  // returns the previous focus
HWND GetFocus();
HWND SetCapture(HWND hwnd);  // returns the previous capture
bool ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND hwnd);  // top-level windows; returns the previous one
HWND GetActiveWindow();
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Marks (part of) the window for a WM_PAINT, which the queue delivers when it
// has nothing else to deliver. `rect` nullptr means all of it.
bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase);
bool ValidateRect(HWND hwnd, const Rect* rect);
bool GetUpdateRect(HWND hwnd, Rect* rect);

// The pointer's desktop position as the window system last saw it.
bool GetCursorPos(Point* point);
// Moves the pointer to a desktop position. The position is stored at once; the
// pointer moves on the window thread: at once there, and from another thread
// by a request the window thread serves when it next takes messages.
bool SetCursorPos(int32_t x, int32_t y);
// Key state by virtual key: high bit (negative) while down, low bit toggled on
// every press. GetKeyState follows the messages taken from the queue,
// GetAsyncKeyState the input as it arrives.
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);

}  // namespace plat
