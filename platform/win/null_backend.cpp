#include "platform/win/null_backend.h"

#include <chrono>

#include "platform/win/desktop.h"
#include "platform/win/message_box.h"

namespace plat {

void NullBackend::WaitForEvents(int32_t timeoutMs) {
  {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return wakePending_ || repaintPending_; };
    waiting_ = true;
    changed_.notify_all();
    if (timeoutMs < 0) {
      changed_.wait(lock, ready);
    } else {
      changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    waiting_ = false;
    wakePending_ = false;
  }
  ServeRepaint();
}

void NullBackend::Wake() {
  std::lock_guard lock(mutex_);
  wakePending_ = true;
  changed_.notify_all();
}

void NullBackend::RequestRepaint() {
  std::lock_guard lock(mutex_);
  if (repaintPending_) return;
  repaintPending_ = true;
  ++repaintRequests_;
  changed_.notify_all();
}

void NullBackend::WaitUntilWindowThreadWaits() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_; });
}

uint64_t NullBackend::repaintRequests() const {
  std::lock_guard lock(mutex_);
  return repaintRequests_;
}

bool NullBackend::ServeRepaint() {
  {
    std::lock_guard lock(mutex_);
    if (!repaintPending_) return false;
    repaintPending_ = false;
  }
  ComposeDesktop(scratch_);
  std::lock_guard lock(mutex_);
  std::swap(scratch_, frame_);
  ++painted_;
  changed_.notify_all();
  return true;
}

DesktopFrame NullBackend::LastFrameCopy() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

uint64_t NullBackend::framesPainted() const {
  std::lock_guard lock(mutex_);
  return painted_;
}

void NullBackend::WaitForFramesPainted(uint64_t count) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return painted_ >= count; });
}

int NullBackend::ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type) {
  boxes_.push_back(Box{std::string(text), std::string(caption), type});
  if (whileBoxOpen_) whileBoxOpen_();
  if (answers_.empty()) return IDOK;
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void NullBackend::DesktopResized(int32_t width, int32_t height) {
  resizedWidth_ = width;
  resizedHeight_ = height;
  RequestRepaint();
}

}  // namespace plat
