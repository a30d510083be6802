/*
 * Lets one outside source have its descriptors watched by the window thread's waits. Registration
 * may come from another thread and is guarded by the shared mutex, while the descriptor list
 * belongs to the window thread. A wait copies the source under the lock, lets it update the list,
 * polls, and then hands back the results.
 */
#include "platform/win/wait_source.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/backend.h"
#include "platform/win/window_system_state.h"

namespace plat {

using detail::S;

bool SetWaitSource(const WaitSource& source) {
  detail::Shared& shared = S().shared;
  std::lock_guard lock(shared.mutex);
  // A set collect function is what marks a source as registered, so one without it could not be
  // told from none.
  if (!shared.serving || shared.waitSource.collect || !source.collect || !source.ready) return false;
  shared.waitSource = source;
  // The serial tells the window thread that its list is outdated, even when the same source leaves
  // and registers again.
  ++shared.waitSourceSerial;
  return true;
}

void ClearWaitSource(void* context) {
  detail::Shared& shared = S().shared;
  std::lock_guard lock(shared.mutex);
  if (!shared.waitSource.collect || shared.waitSource.context != context) return;
  shared.waitSource = WaitSource{};
  ++shared.waitSourceSerial;
}

void WaitSourceChanged() {
  if (IsWindowThread()) return;
  detail::State& s = S();
  Backend* backend = nullptr;
  {
    std::lock_guard lock(s.shared.mutex);
    if (s.shared.serving && s.shared.waitSource.collect) backend = s.backend;
  }
  // Called after the lock is released, so the backend never runs under the shared mutex.
  if (backend) backend->Wake();
}

bool PollDescriptors(std::vector<WaitDescriptor>& items, int wakeFd, int32_t timeoutMs) {
  // Kept per thread so that a wait costs no allocation.
  thread_local std::vector<pollfd> fds;
  fds.resize(items.size() + 1);
  fds[0] = {wakeFd, POLLIN, 0};  // a negative descriptor is skipped
  for (size_t i = 0; i < items.size(); ++i) {
    short events = 0;
    if (items[i].wantRead) events |= POLLIN;
    if (items[i].wantWrite) events |= POLLOUT;
    if (items[i].wantHangup) events |= POLLRDHUP;
    fds[i + 1] = {items[i].fd, events, 0};
  }
  int n;
  while ((n = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs)) < 0 && errno == EINTR) {
  }
  if (n < 0) {
    // After a failed poll nothing counts as ready.
    for (pollfd& f : fds) f.revents = 0;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const short r = fds[i + 1].revents;
    items[i].readable = r & POLLIN;
    items[i].writable = r & POLLOUT;
    // The system reports POLLHUP and POLLERR even when no event was asked for.
    items[i].hungUp = r & (POLLRDHUP | POLLHUP | POLLERR);
  }
  return fds[0].revents & POLLIN;
}

int MakeWakeDescriptor() { return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

void SignalWakeDescriptor(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void DrainWakeDescriptor(int fd) {
  uint64_t value;
  // One read resets the counter to 0, however many signals it holds. With none it returns at once,
  // as the descriptor does not block.
  [[maybe_unused]] ssize_t n = ::read(fd, &value, sizeof value);
}

namespace detail {

bool BeginDescriptorWait(WaitSource* source) {
  State& s = S();
  if (!IsWindowThread()) return false;
  uint64_t serial;
  {
    std::lock_guard lock(s.shared.mutex);
    *source = s.shared.waitSource;
    serial = s.shared.waitSourceSerial;
  }
  if (!source->collect) return false;
  DescriptorWait& wait = s.descriptors;
  if (serial != s.descriptorSerial) {
    // Another source: nothing of the last one's list holds.
    s.descriptorSerial = serial;
    wait.items.clear();
    wait.generation = 0;
    ++wait.changes;
  }
  // Runs without the lock, on the copy taken above.
  if (source->collect(source->context, wait)) ++wait.changes;
  return true;
}

void PollWaitSource() {
  WaitSource source;
  if (!BeginDescriptorWait(&source)) return;
  DescriptorWait& wait = S().descriptors;
  // A zero timeout and no wake descriptor make this a look that never blocks.
  if (!wait.items.empty()) PollDescriptors(wait.items, -1, 0);
  source.ready(source.context, wait);
}

}  // namespace detail

void Backend::WaitForEvents(int32_t timeoutMs) {
  WaitSource source;
  if (!detail::BeginDescriptorWait(&source)) {
    BlockUntilEvent(timeoutMs, nullptr);
    return;
  }
  DescriptorWait& wait = S().descriptors;
  BlockUntilEvent(timeoutMs, wait.items.empty() ? nullptr : &wait);
  source.ready(source.context, wait);
}

}  // namespace plat
