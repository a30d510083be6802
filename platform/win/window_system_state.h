// Internal to platform/win: the state shared by the window system's source files.
// Everything except the `shared` part belongs to the window thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clock/wait_gate.h"
#include "platform/win/accelerators.h"
#include "platform/win/desktop.h"
#include "platform/win/wait_source.h"
#include "platform/win/win_types.h"

namespace plat::detail {

struct ClassRecord {
  uint32_t style = 0;
  WNDPROC proc = nullptr;
  uintptr_t instance = 0;
  HCURSOR cursor = 0;
  std::string name;
};

struct WindowRecord {
  HWND handle = 0;
  std::string className;
  uint32_t classStyle = 0;
  HCURSOR classCursor = 0;
  WNDPROC proc = nullptr;
  uintptr_t instance = 0;
  HWND parent = 0;  // children only
  HWND owner = 0;   // top-level windows only
  uint32_t style = 0;
  uint32_t exStyle = 0;
  Rect rect;  // in the parent's client area, or on the desktop
  std::string text;
  intptr_t id = 0;
  intptr_t userData = 0;
  std::vector<HWND> children;  // front first
  bool minimized = false;
  bool invalid = false;
  bool erase = false;
  Rect invalidRect;
  bool destroying = false;
};

// A send from another thread waiting for the window thread.
struct SendRequest {
  HWND hwnd = 0;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  void (*work)(HWND) = nullptr;  // set: run work(hwnd) instead of the procedure
  LRESULT result = 0;            // written before `done`
  std::atomic<bool> done{false};
  std::mutex wakerMutex;         // guards `waker`, which the sender clears when it leaves
  WaitGate* waker = nullptr;
};

struct TimerRecord {
  HWND hwnd = 0;
  uintptr_t id = 0;
  uint32_t elapse = 1;
  uint32_t due = 0;
  TIMERPROC proc = nullptr;
};

struct Shared {
  std::mutex mutex;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SendRequest>> sends;
  // A pointer warp asked for by another thread, for the window thread to do;
  // a later request replaces one not yet done.
  bool warpPending = false;
  Point warp;
  std::unordered_set<HWND> live;
  bool serving = false;
  // The registered wait source, and a count of its comings and goings.
  WaitSource waitSource;
  uint64_t waitSourceSerial = 0;
};

struct State {
  Backend* backend = nullptr;
  std::thread::id windowThread;
  bool running = false;

  std::map<std::string, ClassRecord> classes;  // by lower-case name
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  std::vector<HWND> topLevel;  // front first
  // How many windows wait for a paint (visible or not): with none, the
  // looks into the queue skip their search for one.
  int invalidWindows = 0;
  HWND nextHandle = 0x100;
  HWND focus = 0;
  HWND capture = 0;
  HWND active = 0;
  HWND primary = 0;
  bool quitPending = false;
  int quitCode = 0;
  bool desktopShown = false;

  std::vector<TimerRecord> timers;
  std::map<HACCEL, std::vector<ACCEL>> accelerators;
  HACCEL nextAccelerator = 1;

  uint8_t keyState[256] = {};
  std::atomic<uint8_t> asyncKeyState[256] = {};
  std::atomic<int32_t> cursorX{0};
  std::atomic<int32_t> cursorY{0};
  HCURSOR cursor = 0;  // the shape the desktop shows over the windows
  // The window that last chose the pointer's shape (0: none), whether the
  // pointer has been over the desktop at all, and whether a window came,
  // went or moved since (the one under the pointer may have changed).
  HWND pointerOver = 0;
  bool pointerKnown = false;
  bool pointerStale = false;

  WaitHooks hooks;
  std::atomic<FrameSource*> frameSource{nullptr};
  int32_t desktopWidth = 800;
  int32_t desktopHeight = 600;
  int modalDepth = 0;
  // The window thread's list of the wait source's descriptors, and the
  // source (by its serial) the list came from.
  DescriptorWait descriptors;
  uint64_t descriptorSerial = 0;
  // The source is handed what its descriptors said: what it posts now is
  // taken by the look into the queue that follows, without a wake.
  bool handingOver = false;

  Shared shared;
};

State& S();
// The record of a live window, or nullptr (window thread).
WindowRecord* Find(HWND hwnd);
// Marks the window as waiting for a paint or not, keeping the count.
void SetInvalid(WindowRecord& w, bool invalid);
// Serves every send that other threads queued (window thread); returns how many.
int ServeIncomingSends();
// Moves the pointer where another thread asked it to go, if it did (window thread).
void ServePointerWarp();
// The window under the pointer may have changed without the pointer moving:
// a window came, went, moved or took or gave up the capture (window thread).
void PointerTargetMayChange();
// When the window under the pointer (or the one with the capture) is another
// than the one that last chose the pointer's shape, lets it choose now, as a
// move of the pointer would (window thread).
void ServePointerShape();
// The window that hears of the pointer at `desktop`: the one with the
// capture, else the one under it (0: none).
HWND PointerTarget(Point desktop);
// Completes a queued send with `result` and wakes its sender.
void CompleteSend(SendRequest& request, LRESULT result);
// Window thread: collects the registered wait source's descriptors into
// `descriptors`; false when no source is registered. When true, the caller
// fills in the items' results and hands them to `source->ready`.
bool BeginDescriptorWait(WaitSource* source);
// Window thread: looks at the wait source's descriptors without waiting and
// hands what is ready to the source.
void PollWaitSource();
// Window thread: hands the wait's results to the source.
void HandOver(const WaitSource& source, const DescriptorWait& wait);
// Forgets the timers of a window (window thread).
void KillWindowTimers(HWND hwnd);
// The earliest due time of the timers, in milliseconds from now (-1 none).
int32_t NextTimerDelay();
// Finds a due timer that matches the filter and makes its WM_TIMER.
bool TakeDueTimer(MSG* msg, HWND filter, uint32_t first, uint32_t last, bool remove);
// True when `hwnd` is `filter` or lies below it.
bool MatchesWindowFilter(HWND hwnd, HWND filter);
bool MatchesRange(uint32_t message, uint32_t first, uint32_t last);
// Tells the backend whether a visible top-level window exists now.
void UpdateDesktopShown();
// The part of the window that shows on the desktop (clipped by its parents and
// the desktop), in desktop coordinates; empty when it does not show.
Rect ShownDesktopRect(HWND hwnd);
// Invalidates `area` (desktop coordinates) in every visible window that shows
// there, from `from` on in paint order (its own tree and the windows in front
// of it; 0: every window). What a child uncovers lies inside its parent, so
// the windows behind the parent keep their pictures: pass the parent.
void InvalidateDesktopArea(const Rect& area, HWND from = 0);
// Invalidates `area` (desktop coordinates) in the windows whose top-level
// window stands in front of `hwnd`'s: a window about to paint there would
// cover them, so they paint again after it.
void InvalidateInFront(HWND hwnd, const Rect& area);
// The bounds of what `before` covers and `after` does not.
Rect UncoveredBounds(const Rect& before, const Rect& after);

}  // namespace plat::detail
