/*
 * Owns the process's desktop and carries news of its changes to the presenter. A change is noted
 * under the desktop's lock, which marks a frame pending; the first change since the last taken
 * frame then triggers the repaint request after the lock is released. The presenter reads through
 * PrimaryFrame and clears the mark, while window painting goes through DesktopPaint, which notes a
 * change when it ends. The repaint request and the placement provider have a mutex each and are
 * copied out before they are called, so neither callback runs under its own mutex.
 */
#include "platform/display/display_device.h"

#include <thread>
#include <utility>

#include "platform/display/desktop.h"

namespace plat {
namespace detail {

namespace {
std::mutex gRequestLock;
std::function<void()> gRepaintRequest;

std::mutex gPlacementLock;
WindowPlacementProvider gPlacementProvider;
}  // namespace

// Built on first use with 800 x 600 = 480000 zeroed pixels and never deleted, so surfaces
// destroyed during program exit still find it.
Desktop& TheDesktop() {
  static Desktop* desktop = [] {
    auto* d = new Desktop;
    d->pixels.assign(static_cast<size_t>(d->width) * d->height, 0);
    return d;
  }();
  return *desktop;
}

// Call with the desktop locked. Three changes before the presenter takes the frame return true,
// false, false, so a single repaint is asked for.
bool NoteDesktopChanged(Desktop& desktop) {
  ++desktop.updates;
  const bool wasPending = desktop.framePending;
  desktop.framePending = true;
  return !wasPending;
}

void RequestRepaint() {
  std::function<void()> request;
  {
    std::lock_guard<std::mutex> guard(gRequestLock);
    // Calling a copy lets the request itself install another one without waiting on gRequestLock.
    // A request replaced meanwhile may still run once.
    request = gRepaintRequest;
  }
  if (request) request();
}

Faults& TheFaults() {
  static Faults faults;
  return faults;
}

// Counts down without a lock, so that concurrent calls each use up one count. With the countdown
// at 3, two calls return false and the third stores createResult and returns true; after that
// nothing is armed.
bool CreateSurfaceShouldFail(HRESULT* result) {
  Faults& faults = TheFaults();
  int left = faults.createCountdown.load();
  while (left > 0) {
    // When the exchange fails, left is reloaded with the current count and the loop tests it
    // again.
    if (faults.createCountdown.compare_exchange_weak(left, left - 1)) {
      if (left == 1) {
        *result = faults.createResult.load();
        return true;
      }
      return false;
    }
  }
  return false;
}

void SetRepaintRequestLocked(std::function<void()> request) {
  std::lock_guard<std::mutex> guard(gRequestLock);
  gRepaintRequest = std::move(request);
}

void SetPlacementProviderLocked(WindowPlacementProvider provider) {
  std::lock_guard<std::mutex> guard(gPlacementLock);
  gPlacementProvider = std::move(provider);
}

WindowPlacementProvider CurrentPlacementProvider() {
  std::lock_guard<std::mutex> guard(gPlacementLock);
  return gPlacementProvider;
}

}  // namespace detail

void DisplaySelectPixelLayout(PixelLayout layout) {
  detail::Desktop& desktop = detail::TheDesktop();
  bool ask;
  {
    detail::DesktopGuard guard(desktop);
    if (desktop.layout == layout) return;
    // The stored pixel values are not converted; they are read in the new layout from here on, so
    // the picture has changed.
    desktop.layout = layout;
    ask = detail::NoteDesktopChanged(desktop);
  }
  if (ask) detail::RequestRepaint();
}

PixelLayout DisplayPixelLayout() {
  detail::Desktop& desktop = detail::TheDesktop();
  detail::DesktopGuard guard(desktop);
  return desktop.layout;
}

void DisplaySetRepaintRequest(std::function<void()> request) {
  // Taken before the move below, which leaves request in an unspecified state.
  const bool installed = static_cast<bool>(request);
  detail::SetRepaintRequestLocked(std::move(request));
  if (!installed) return;
  // A frame that was already waiting is asked for now; later changes ask for
  // themselves.
  bool pending;
  {
    detail::Desktop& desktop = detail::TheDesktop();
    detail::DesktopGuard guard(desktop);
    pending = desktop.framePending;
  }
  if (pending) detail::RequestRepaint();
}

// Locks the mutex directly rather than through DesktopGuard, so it must not be made on a thread
// that holds the primary's Lock: that thread would wait on itself.
PrimaryFrame::PrimaryFrame() { detail::TheDesktop().lock.lock(); }
PrimaryFrame::~PrimaryFrame() { detail::TheDesktop().lock.unlock(); }

// These readers take no lock of their own; the one held since construction keeps size, layout and
// buffer consistent with each other.
const uint16_t* PrimaryFrame::pixels() const { return detail::TheDesktop().pixels.data(); }
int PrimaryFrame::width() const { return detail::TheDesktop().width; }
int PrimaryFrame::height() const { return detail::TheDesktop().height; }
int PrimaryFrame::pitchPixels() const { return detail::TheDesktop().width; }
PixelLayout PrimaryFrame::layout() const { return detail::TheDesktop().layout; }

bool PrimaryFrame::TakeFramePending() {
  detail::Desktop& desktop = detail::TheDesktop();
  const bool pending = desktop.framePending;
  desktop.framePending = false;
  return pending;
}

DesktopPaint::DesktopPaint() {
  detail::Desktop& desktop = detail::TheDesktop();
  // held_ stays false, so the destructor neither unlocks nor notes a change; the Unlock of the
  // primary does that later.
  if (desktop.lockedBy.load() == std::this_thread::get_id()) return;
  desktop.lock.lock();
  held_ = true;
  pixels_ = desktop.pixels.data();
  width_ = desktop.width;
  height_ = desktop.height;
  layout_ = desktop.layout;
}

DesktopPaint::~DesktopPaint() {
  if (!held_) return;
  detail::Desktop& desktop = detail::TheDesktop();
  // The change is noted while the lock is still held, since framePending is guarded by it; the
  // request waits until after the unlock.
  const bool ask = detail::NoteDesktopChanged(desktop);
  desktop.lock.unlock();
  if (ask) detail::RequestRepaint();
}

void DisplaySetWindowPlacementProvider(WindowPlacementProvider provider) {
  detail::SetPlacementProviderLocked(std::move(provider));
}

bool DisplayGetWindowPlacement(HWND window, WindowPlacement* placement) {
  if (placement == nullptr) return false;
  // The provider runs with neither the placement mutex nor the desktop's lock taken here, so it
  // may query the display itself.
  if (WindowPlacementProvider provider = detail::CurrentPlacementProvider()) return provider(window, placement);
  detail::Desktop& desktop = detail::TheDesktop();
  detail::DesktopGuard guard(desktop);
  placement->client = Rect{0, 0, desktop.width, desktop.height};
  placement->clientOrigin = Point{0, 0};
  return true;
}

}  // namespace plat
