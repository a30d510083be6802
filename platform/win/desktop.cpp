/*
 * Holds the window system's one state record, starts and ends it, and turns a backend's reports of
 * input into window messages. WindowSystemInit resets the record, opens the message service and
 * installs the sender; WindowSystemShutdown closes the service before it drops the windows. Posts,
 * sends, the wait source and the serving flag are shared with other threads and are touched here
 * only under the shared mutex. Mouse, key, activation and close input is posted, so it is handled
 * when the pump reaches it; just the question for the pointer's shape is sent at once.
 */
#include "platform/win/desktop.h"

#include <algorithm>
#include <cstring>

#include "platform/win/messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_sender.h"
#include "platform/win/window_system_state.h"

namespace plat {

namespace detail {

// Built on the first call and kept until the process ends, so the record outlives a shutdown and
// the next start has to reset it.
State& S() {
  static State state;
  return state;
}

// One top-level window with WS_VISIBLE is enough to show the desktop. The backend hears of changes
// only, so this may be called after any change to a window.
void UpdateDesktopShown() {
  State& s = S();
  bool shown = false;
  for (HWND h : s.topLevel) {
    WindowRecord* w = Find(h);
    if (w && (w->style & WS_VISIBLE)) {
      shown = true;
      break;
    }
  }
  if (shown != s.desktopShown) {
    s.desktopShown = shown;
    if (s.backend) s.backend->SetDesktopShown(shown);
  }
}

}  // namespace detail

using detail::S;

namespace {
// The sender that was installed before the window system's own.
WindowSender* gPreviousSender = nullptr;
}  // namespace

void WindowSystemInit(Backend& backend) {
  detail::State& s = S();
  s.backend = &backend;
  s.windowThread = std::this_thread::get_id();
  s.classes.clear();
  s.windows.clear();
  s.topLevel.clear();
  s.invalidWindows = 0;
  // A handle of 0 means that no window has the role.
  s.focus = s.capture = s.active = s.primary = 0;
  s.quitPending = false;
  s.quitCode = 0;
  s.desktopShown = false;
  s.timers.clear();
  s.accelerators.clear();
  std::memset(s.keyState, 0, sizeof s.keyState);
  for (auto& k : s.asyncKeyState) k.store(0, std::memory_order_relaxed);
  s.cursorX = 0;
  s.cursorY = 0;
  s.cursor = 0;
  s.pointerOver = 0;
  s.pointerKnown = false;
  s.pointerStale = false;
  s.hooks = {};
  s.frameSource = nullptr;
  s.desktopWidth = 800;
  s.desktopHeight = 600;
  s.modalDepth = 0;
  {
    std::lock_guard lock(s.shared.mutex);
    s.shared.posted.clear();
    s.shared.sends.clear();
    s.shared.live.clear();
    s.shared.warpPending = false;
    s.shared.serving = true;
  }
  s.running = true;
  // The sender goes in last, when the state is reset and serving is already true. The one it
  // replaces is kept for WindowSystemShutdown to put back.
  gPreviousSender = SetWindowSender(&WindowSystemSender());
}

void WindowSystemShutdown() {
  detail::State& s = S();
  // A second shutdown, or one without a start, must stop here: it would otherwise install the
  // empty gPreviousSender.
  if (!s.running) return;
  // Threads that wait in a send are released first, while the windows still exist; from then on
  // serving is false.
  EndMessageService();
  SetWindowSender(gPreviousSender);
  gPreviousSender = nullptr;
  {
    std::lock_guard lock(s.shared.mutex);
    s.shared.posted.clear();
    s.shared.live.clear();
  }
  s.windows.clear();
  s.topLevel.clear();
  s.invalidWindows = 0;
  s.classes.clear();
  s.timers.clear();
  s.accelerators.clear();
  s.hooks = {};
  s.frameSource = nullptr;
  s.running = false;
  s.backend = nullptr;
  s.windowThread = std::thread::id();
}

bool WindowSystemRunning() { return S().running; }

bool IsWindowThread() { return S().running && std::this_thread::get_id() == S().windowThread; }

Backend* ActiveBackend() { return S().backend; }

// Takes the waiting sends and the wait source out under the lock, then completes and detaches them
// after it is released, so neither call runs with the mutex held. A repeated call finds both empty
// and does nothing more, which lets WindowSystemShutdown call it after the pump has done so.
void EndMessageService() {
  detail::State& s = S();
  std::deque<std::shared_ptr<detail::SendRequest>> abandoned;
  WaitSource source;
  {
    std::lock_guard lock(s.shared.mutex);
    s.shared.serving = false;
    abandoned.swap(s.shared.sends);
    // No wait of this thread watches the source's descriptors any more.
    if (s.shared.waitSource.collect) {
      source = s.shared.waitSource;
      s.shared.waitSource = WaitSource{};
      ++s.shared.waitSourceSerial;
    }
  }
  for (auto& request : abandoned) detail::CompleteSend(*request, 0);
  if (source.detached) source.detached(source.context);
}

size_t PendingSends() {
  detail::State& s = S();
  std::lock_guard lock(s.shared.mutex);
  return s.shared.sends.size();
}

bool MessageServiceRunning() {
  detail::State& s = S();
  std::lock_guard lock(s.shared.mutex);
  return s.shared.serving;
}

// Replaces both hooks. WindowSystemInit clears them, so they have to be set after it.
void SetWaitHooks(WaitHooks hooks) { S().hooks = std::move(hooks); }

void SetPrimaryWindow(HWND hwnd) { S().primary = hwnd; }
HWND PrimaryWindow() { return S().primary; }

void SetDesktopSize(int32_t width, int32_t height) {
  detail::State& s = S();
  if (width == s.desktopWidth && height == s.desktopHeight) return;
  // The new size is stored before the backend is told, so a backend that asks for DesktopWidth or
  // DesktopRect in DesktopResized gets the new values.
  s.desktopWidth = width;
  s.desktopHeight = height;
  if (s.backend) s.backend->DesktopResized(width, height);
}

int32_t DesktopWidth() { return S().desktopWidth; }
int32_t DesktopHeight() { return S().desktopHeight; }
Rect DesktopRect() { return Rect{0, 0, S().desktopWidth, S().desktopHeight}; }

void SetFrameSource(FrameSource* source) {
  // Release here pairs with acquire in ActiveFrameSource: a thread that sees the pointer also sees
  // what was written to the source before it was set.
  S().frameSource.store(source, std::memory_order_release);
  RequestDesktopRepaint();
}

FrameSource* ActiveFrameSource() { return S().frameSource.load(std::memory_order_acquire); }

void RequestDesktopRepaint() {
  if (Backend* backend = S().backend) backend->RequestRepaint();
}

void ComposeDesktop(DesktopFrame& frame) {
  detail::State& s = S();
  if (FrameSource* source = ActiveFrameSource()) source->CopyFrame(frame);
  // Without a source the frame still holds whatever the caller passed in, perhaps an old picture
  // of a valid size, so testing the size alone would not turn it black.
  if (frame.width <= 0 || frame.height <= 0 || !ActiveFrameSource()) {
    // No picture: the desktop is black.
    if (frame.width != s.desktopWidth || frame.height != s.desktopHeight) {
      frame.Resize(s.desktopWidth, s.desktopHeight);
    } else {
      std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
    }
  } else if (frame.width != s.desktopWidth || frame.height != s.desktopHeight) {
    // A mode set changed the picture's size: the desktop follows.
    SetDesktopSize(frame.width, frame.height);
  }
  // The windows over the picture draw themselves through their device
  // contexts, which come with the standard controls.
}

void DeliverMouseInput(uint32_t message, Point desktop, WPARAM keys) {
  detail::State& s = S();
  s.cursorX = desktop.x;
  s.cursorY = desktop.y;
  const HWND target = detail::PointerTarget(desktop);
  s.pointerKnown = true;
  // Remembering the target keeps ServePointerShape from asking the same window again.
  s.pointerOver = target;
  if (!target) return;
  // The window chooses the pointer's shape before it hears of the event; a
  // disabled one hears nothing else.
  const bool enabled = IsWindowEnabled(target);
  SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(enabled ? HTCLIENT : HTERROR, static_cast<uint16_t>(message)));
  // The window procedure ran during the send and may have destroyed its window, so the handle is
  // looked up again before it is used.
  if (!enabled || !detail::Find(target)) return;
  Point client = desktop;
  ScreenToClient(target, &client);
  // Each coordinate travels as 16 bits. With the capture the pointer can be left of or above the
  // client area: x = -5 is packed as 0xFFFB, and the receiver has to sign-extend it.
  PostMessage(target, message, keys,
              MAKELPARAM(static_cast<uint16_t>(client.x & 0xFFFF), static_cast<uint16_t>(client.y & 0xFFFF)));
}

void DeliverKeyInput(uint32_t message, WPARAM wParam, LPARAM lParam) {
  detail::State& s = S();
  // Character messages are left out because their wParam is a character, not a key code.
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP) {
    uint8_t vk = static_cast<uint8_t>(wParam);
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    uint8_t old = s.asyncKeyState[vk].load(std::memory_order_relaxed);
    // Bit 0x80 says the key is down and the lowest bit is carried over: 0x01 becomes 0x81 on a
    // press and 0x01 again on release. This happens on delivery, before the posted message is
    // handled.
    s.asyncKeyState[vk].store(down ? static_cast<uint8_t>(0x80 | (old & 1)) : static_cast<uint8_t>(old & 1),
                              std::memory_order_relaxed);
  }
  // Each candidate is looked up because a stored handle may name a window that is gone. If the
  // primary window is 0 too, the input is dropped.
  HWND target = s.focus;
  if (!target || !detail::Find(target)) target = s.active;
  if (!target || !detail::Find(target)) target = s.primary;
  if (!target) return;
  PostMessage(target, message, wParam, lParam);
}

void DeliverActivation(bool active) {
  // Posting runs no window procedure inside the loop, so the list of top-level windows cannot
  // change while it is walked.
  for (HWND h : S().topLevel) PostMessage(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void DeliverCloseRequest() {
  if (HWND primary = S().primary) PostMessage(primary, WM_CLOSE, 0, 0);
}

}  // namespace plat
