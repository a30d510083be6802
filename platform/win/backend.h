// What the window system needs from the thing that puts its desktop on a
// screen: a way to block the window thread until something happens, a way to
// wake it from any thread, repaints of the desktop, native message boxes, and
// the desktop's own state. The Qt backend (platform/win/qt) and the null
// backend for tests (platform/win/null_backend.h) implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/wait_source.h"
#include "platform/win/win_types.h"

namespace plat {

class Backend {
 public:
  virtual ~Backend() = default;

  // Window thread: blocks until Wake() is called or input arrives (delivered
  // through the desktop's Deliver* calls before it returns), a descriptor of
  // the registered wait source is ready (handed to the source before it
  // returns), or until `timeoutMs` milliseconds have passed (negative: no
  // limit).
  void WaitForEvents(int32_t timeoutMs);
  // Any thread: makes the current or the next WaitForEvents return.
  virtual void Wake() = 0;
  // Any thread: the desktop's picture changed; at most one repaint is
  // outstanding at a time.
  virtual void RequestRepaint() = 0;

  // Window thread: a native, modal message box over everything. `text` and
  // `caption` are CP949; `type` holds the MB_ flags. Returns the ID of the
  // button chosen.
  virtual int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type) = 0;

  // Window thread: the desktop has a visible top-level window (shown) or none.
  virtual void SetDesktopShown(bool shown) = 0;
  // Window thread: the window that fills the desktop was minimised or restored.
  virtual void SetDesktopMinimized(bool minimized) = 0;
  // Window thread: the desktop's size changed (a display mode set).
  virtual void DesktopResized(int32_t width, int32_t height) = 0;
  // Window thread: moves the pointer to a desktop position (best effort).
  virtual void WarpPointer(Point desktop) = 0;
  // Window thread: the pointer's shape over the desktop changed
  // (IDC_ARROW, or 0 for none: the program draws its own).
  virtual void SetPointerShape(HCURSOR cursor) = 0;

  // Whether an input method serves the desktop, and (any thread) whether
  // typed text goes through it: composition on, or plain keys.
  virtual bool InputMethodAvailable() const { return false; }
  virtual void InputMethodSetNative(bool /*native*/) {}

  // Window thread: the clipboard's text, CP949. A backend without a
  // clipboard of its own keeps the text in memory.
  virtual void SetClipboardText(std::string_view text) { clipboard_ = std::string(text); }
  virtual std::string ClipboardText() { return clipboard_; }

 protected:
  // Window thread: the backend's own wait, as WaitForEvents describes it,
  // also ending when one of `descriptors` (nullptr: none) is ready; fills in
  // every item's results (nothing found: all clear).
  virtual void BlockUntilEvent(int32_t timeoutMs, DescriptorWait* descriptors) = 0;

 private:
  std::string clipboard_;
};

}  // namespace plat
