// The backend for tests: no screen and no Qt. The window thread blocks in
// poll() on a wake descriptor and the wait source's descriptors; repaints are composed into a captured frame on the
// window thread; message boxes are recorded and answered from a script; input
// is scripted through the desktop's Deliver* calls.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/frame_source.h"

namespace plat {

class NullBackend final : public Backend {
 public:
  struct Box {
    std::string text;     // CP949, as asked for
    std::string caption;  // CP949
    uint32_t type = 0;
  };

  NullBackend();
  ~NullBackend() override;
  NullBackend(const NullBackend&) = delete;
  NullBackend& operator=(const NullBackend&) = delete;

  void Wake() override;
  void RequestRepaint() override;
  int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type) override;
  void SetDesktopShown(bool shown) override { shown_ = shown; }
  void SetDesktopMinimized(bool minimized) override { minimized_ = minimized; }
  void DesktopResized(int32_t width, int32_t height) override;
  void WarpPointer(Point desktop) override { pointer_ = desktop; }
  void SetPointerShape(HCURSOR cursor) override { pointerShape_ = cursor; }

  // Window thread: composes the desktop into the captured frame when a
  // repaint was asked for; true when it painted.
  bool ServeRepaint();
  // The last painted frame (window thread), or a copy of it (any thread).
  const DesktopFrame& frame() const { return frame_; }
  DesktopFrame LastFrameCopy() const;
  uint64_t framesPainted() const;
  uint64_t repaintRequests() const;
  // Any thread: blocks until at least `count` frames have been painted.
  void WaitForFramesPainted(uint64_t count);

  // The boxes shown so far, and the answers given to the next ones (IDOK
  // when none is scripted).
  const std::vector<Box>& boxes() const { return boxes_; }
  void AnswerNextBox(int answer) { answers_.push_back(answer); }
  // Runs on the window thread while a box is "open", before it is answered.
  void SetWhileBoxOpen(std::function<void()> action) { whileBoxOpen_ = std::move(action); }

  // Any thread: blocks until the window thread is blocked waiting for events.
  void WaitUntilWindowThreadWaits();

  bool desktopShown() const { return shown_; }
  bool desktopMinimized() const { return minimized_; }
  Point pointer() const { return pointer_; }
  HCURSOR pointerShape() const { return pointerShape_; }
  int32_t resizedWidth() const { return resizedWidth_; }
  int32_t resizedHeight() const { return resizedHeight_; }

 protected:
  void BlockUntilEvent(int32_t timeoutMs, DescriptorWait* descriptors) override;

 private:
  // Under mutex_: a wake or a repaint is pending; signals the wake
  // descriptor when the window thread sits in its poll.
  void SignalLocked();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int wakeFd_ = -1;
  bool signalled_ = false;  // the wake descriptor holds a signal not yet drained
  bool wakePending_ = false;
  bool waiting_ = false;
  bool repaintPending_ = false;
  uint64_t repaintRequests_ = 0;

  DesktopFrame frame_;    // written under mutex_
  DesktopFrame scratch_;  // window thread
  uint64_t painted_ = 0;
  std::vector<Box> boxes_;
  std::deque<int> answers_;
  std::function<void()> whileBoxOpen_;
  bool shown_ = false;
  bool minimized_ = false;
  Point pointer_;
  HCURSOR pointerShape_ = 0;
  int32_t resizedWidth_ = 0;
  int32_t resizedHeight_ = 0;
  std::vector<WaitDescriptor> noDescriptors_;
};

}  // namespace plat
