// Inside the display stand-in: the desktop record that primary surfaces view,
// and the fault switches that tests set. Not for use outside platform/display.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/clock/wait_gate.h"
#include "platform/display/dd_results.h"
#include "platform/display/dd_types.h"

namespace plat::detail {

// The desktop's mutex. Other threads wait on it (the presenter, the cursor, the
// game thread's copies), so whoever holds it is noted as holding a lock that
// must not reach a wait gate; debug builds stop a thread that does.
class NotedMutex {
 public:
  void lock() {
    mutex_.lock();
    note_.emplace();
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    note_.emplace();
    return true;
  }
  void unlock() {
    note_.reset();
    mutex_.unlock();
  }

 private:
  std::mutex mutex_;
  // Made and dropped by the holder, on the holder's thread.
  std::optional<GateLockNote> note_;
};

struct Desktop {
  NotedMutex lock;
  // Everything below is guarded by `lock`, except where said otherwise.
  std::vector<uint16_t> pixels;
  int width = 800;
  int height = 600;
  PixelLayout layout = PixelLayout::Rgb565;
  bool framePending = false;
  uint64_t updates = 0;  // changes of the pixels, for tests
  int livePrimaries = 0;
  // The thread that holds `lock` through a primary surface's Lock, so that
  // its own blits report busy instead of waiting on themselves. Atomic: other
  // threads read it before they take the lock.
  std::atomic<std::thread::id> lockedBy{};
};

Desktop& TheDesktop();

// Holds the desktop's lock for a scope, unless this thread already holds it
// through a primary surface's Lock.
class DesktopGuard {
 public:
  explicit DesktopGuard(Desktop& desktop)
      : desktop_(desktop), owns_(desktop.lockedBy.load() != std::this_thread::get_id()) {
    if (owns_) desktop_.lock.lock();
  }
  ~DesktopGuard() { Release(); }
  DesktopGuard(const DesktopGuard&) = delete;
  DesktopGuard& operator=(const DesktopGuard&) = delete;
  void Release() {
    if (owns_) desktop_.lock.unlock();
    owns_ = false;
  }

 private:
  Desktop& desktop_;
  bool owns_;
};

// With the desktop locked, after its pixels or size changed: marks a frame
// pending. True when none was pending, i.e. the presenter must be asked.
bool NoteDesktopChanged(Desktop& desktop);

// Calls the presenter's repaint request; never with the desktop locked.
void RequestRepaint();

// Test switches (test_hooks.h sets them).
struct Faults {
  std::atomic<int> stillDrawing{0};     // blits left to report DDERR_WASSTILLDRAWING
  std::atomic<int> createCountdown{0};  // CreateSurface calls until one fails (0: none armed)
  std::atomic<HRESULT> createResult{DD_OK};
};
Faults& TheFaults();

// Consumes one armed CreateSurface failure when its turn has come.
bool CreateSurfaceShouldFail(HRESULT* result);

}  // namespace plat::detail
