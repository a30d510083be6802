// Numbered messages: sent (a direct call on the window thread, a blocking
// request from any other thread), posted (queued, from any thread), and taken
// from the queue by the pump and the modal loops.
//
// Order in which the queue hands out messages: sends from other threads (served
// at once, never returned), posted and input messages in arrival order, WM_QUIT,
// WM_PAINT of invalid windows, then WM_TIMER of due timers.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;

// On the window thread: calls the window's procedure now (re-entrant).
// From another thread: queues the request and blocks until the window thread
// has handled it, passing the caller's wait gate while it waits and once more
// before it returns; 0 at once when the window does not exist or the message
// service has ended.
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// Runs work(hwnd) on the window thread while the window exists, as a send
// does its message: at once on the window thread; from another thread the
// caller waits until the window thread has run it (a waiting point, like a
// send). Nothing when the window is gone or the service has ended. For the
// window work that only the window thread may do (painting, window state)
// and that another thread needs done before it goes on.
void CallOnWindowThread(HWND hwnd, void (*work)(HWND));
// Any thread: queues the message; false when the window does not exist (hwnd 0
// queues a message for the window thread itself) or the service has ended.
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// Window thread: WM_QUIT with the code is delivered once the posted messages are gone.
void PostQuitMessage(int exitCode);

// Window thread. `hwnd` 0 takes messages for any window; a window also takes
// those of its children. `first`..`last` (both 0: all) filters by number.
bool PeekMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t remove);
// Waits for a message; false when it is WM_QUIT.
bool GetMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last);
// Blocks until a message may be waiting (runs the wait hooks around the block).
bool WaitMessage();
// Character messages come from the input translation itself, so there is
// nothing to add here; true for key messages, as the platform reports.
bool TranslateMessage(const MSG* msg);
// Hands the message to its window's procedure (or the timer callback).
LRESULT DispatchMessage(const MSG* msg);

// Window thread, for tests and loops that must not block: dispatches every
// message that is waiting. Returns false once WM_QUIT has been taken; its code
// is then in *exitCode.
bool PumpWaiting(int* exitCode = nullptr);

}  // namespace plat
