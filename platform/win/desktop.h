// The window system's one desktop and its window thread: start and end of the
// system, the message service for other threads, the hooks around the pump's
// waits, the desktop's size and picture, and the entry points through which a
// backend hands over input.
//
// The thread that calls WindowSystemInit is the window thread: it creates and
// destroys every window and runs every window procedure. Other threads may only
// post and send messages (and ask for repaints).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/win/backend.h"
#include "platform/win/frame_source.h"
#include "platform/win/win_types.h"

namespace plat {

// Starts the window system on the calling thread with `backend` (which must
// outlive it and every thread that sends or posts). The desktop is 800 x 600.
// Installs the window system as the library's window sender.
void WindowSystemInit(Backend& backend);
// Ends the message service, then forgets every window (without messages),
// class, timer and accelerator table. Window thread.
void WindowSystemShutdown();
bool WindowSystemRunning();
bool IsWindowThread();
Backend* ActiveBackend();

// Stops serving other threads: every send waiting for the window thread, and
// every later one, returns 0 at once. Called when the pump has ended.
void EndMessageService();
bool MessageServiceRunning();
// How many sends from other threads wait for the window thread now (tests).
size_t PendingSends();

// Run around every wait of the window thread for more messages (the pump and
// the modal loops), e.g. to hold another thread while this one sleeps.
struct WaitHooks {
  std::function<void()> beforeWait;
  std::function<void()> afterWait;
};
void SetWaitHooks(WaitHooks hooks);

// The window that receives the desktop's close request (the main window).
void SetPrimaryWindow(HWND hwnd);
HWND PrimaryWindow();

// The desktop's size: the size of the current display mode (the picture's).
void SetDesktopSize(int32_t width, int32_t height);
int32_t DesktopWidth();
int32_t DesktopHeight();
Rect DesktopRect();

// The picture behind the windows (the game's primary surface); nullptr shows black.
void SetFrameSource(FrameSource* source);
FrameSource* ActiveFrameSource();
// Any thread: the desktop's picture changed.
void RequestDesktopRepaint();
// Window thread: the desktop as it is now: the picture, then the windows over
// it. A picture of another size than the desktop's (a display mode set)
// resizes the desktop.
void ComposeDesktop(DesktopFrame& frame);

// Input from the backend, window thread. Positions are desktop pixels.
// A mouse message goes to the window that has the capture, else to the
// top-most enabled visible window under the pointer, in its client coordinates.
// That window is first sent WM_SETCURSOR (wParam itself, lParam the hit code
// HTCLIENT, or HTERROR when it is disabled, and the message) to set the
// pointer's shape.
void DeliverMouseInput(uint32_t message, Point desktop, WPARAM keys);
// A keyboard or character message goes to the focus window, else the active
// window, else the primary window.
void DeliverKeyInput(uint32_t message, WPARAM wParam, LPARAM lParam);
// The program became the active application or stopped being it: every
// top-level window is told with WM_ACTIVATEAPP.
void DeliverActivation(bool active);
// The user asked to close the program's window: WM_CLOSE to the primary window.
void DeliverCloseRequest();

}  // namespace plat
