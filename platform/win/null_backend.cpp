/*
 * Runs the window thread's waits and repaints without a screen, with one mutex over the wake,
 * repaint and frame state that threads share. Wake and RequestRepaint set a pending flag, and
 * write to the descriptor only while the window thread is in its wait. BlockUntilEvent clears the
 * wake state when the wait is over, then composes a pending repaint on the window thread.
 */
#include "platform/win/null_backend.h"

#include <unistd.h>

#include "platform/win/desktop.h"
#include "platform/win/message_box.h"

namespace plat {

NullBackend::NullBackend() : wakeFd_(MakeWakeDescriptor()) {}

NullBackend::~NullBackend() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void NullBackend::BlockUntilEvent(int32_t timeoutMs, DescriptorWait* descriptors) {
  bool block;
  {
    std::lock_guard lock(mutex_);
    block = !wakePending_ && !repaintPending_;
    // Set under the lock, so a wake that comes between the unlock and the poll finds waiting_ true
    // and signals the descriptor; the poll then returns at once.
    waiting_ = block;
    if (block) changed_.notify_all();
  }
  std::vector<WaitDescriptor>& items = descriptors ? descriptors->items : noDescriptors_;
  // With a wake already pending the descriptors are still looked at, so
  // that their results are never stale.
  if (block || !items.empty()) PollDescriptors(items, block ? wakeFd_ : -1, block ? timeoutMs : 0);
  {
    std::lock_guard lock(mutex_);
    waiting_ = false;
    wakePending_ = false;
    if (signalled_) {
      DrainWakeDescriptor(wakeFd_);
      signalled_ = false;
    }
  }
  ServeRepaint();
}

void NullBackend::SignalLocked() {
  if (waiting_ && !signalled_) {
    SignalWakeDescriptor(wakeFd_);
    signalled_ = true;
  }
}

void NullBackend::Wake() {
  std::lock_guard lock(mutex_);
  wakePending_ = true;
  SignalLocked();
}

void NullBackend::RequestRepaint() {
  std::lock_guard lock(mutex_);
  if (repaintPending_) return;
  repaintPending_ = true;
  ++repaintRequests_;
  SignalLocked();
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
  // Composed outside the mutex, so other threads can go on calling Wake and RequestRepaint; a
  // request made meanwhile sets the flag again and gets a frame of its own.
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
  // The box is recorded first, so the action already finds it in boxes() and can still script its
  // answer.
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
