/*
 * Hands whole pictures from a producer to the presenter through one copy guarded by mutex_.
 * Publish overwrites that copy and requests a repaint; CopyFrame takes whatever was published
 * last, so a picture replaced before the next repaint is not shown.
 */
#include "platform/win/frame_source.h"

#include <algorithm>
#include <cstring>

#include "platform/clock/wait_gate.h"
#include "platform/win/desktop.h"

namespace plat {

void BufferFrameSource::Publish(const uint16_t* pixels, int32_t width, int32_t height, bool rgb555) {
  WaitPoint();
  {
    std::lock_guard lock(mutex_);
    GateLockNote note;
    if (picture_.width != width || picture_.height != height) picture_.Resize(width, height);
    std::memcpy(picture_.pixels.data(), pixels, picture_.pixels.size() * sizeof(uint16_t));
    picture_.rgb555 = rgb555;
    ++published_;
  }
  // Requested after the lock is released, so that a repaint starting at once need not wait for
  // mutex_.
  RequestDesktopRepaint();
}

void BufferFrameSource::CopyFrame(DesktopFrame& frame) {
  std::lock_guard lock(mutex_);
  if (frame.width != picture_.width || frame.height != picture_.height) frame.Resize(picture_.width, picture_.height);
  frame.rgb555 = picture_.rgb555;
  std::copy(picture_.pixels.begin(), picture_.pixels.end(), frame.pixels.begin());
}

uint64_t BufferFrameSource::Published() const {
  std::lock_guard lock(mutex_);
  return published_;
}

}  // namespace plat
