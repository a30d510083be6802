/*
 * Keeps the event as the counter of a non-blocking eventfd. Set adds one and Take reads it back to
 * zero, so several sets before a wait end just one. Both waits poll first and report success only
 * after their own Take.
 */
#include "platform/netplay/wait_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat {

WaitEvent::WaitEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitEvent::~WaitEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void WaitEvent::Set() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

bool WaitEvent::Take() {
  uint64_t value;
  return ::read(fd_, &value, sizeof value) == sizeof value;
}

bool WaitEvent::Wait(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // Another thread may have read the counter since poll returned; the read then fails at once
    // instead of blocking, and the loop polls again.
    if (Take()) return true;
  }
}

int WaitEvent::WaitEither(WaitEvent& first, WaitEvent& second) {
  pollfd p[2] = {{first.fd_, POLLIN, 0}, {second.fd_, POLLIN, 0}};
  for (;;) {
    int n = ::poll(p, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if ((p[0].revents & POLLIN) && first.Take()) return 0;
    if ((p[1].revents & POLLIN) && second.Take()) return 1;
    if ((p[0].revents | p[1].revents) & (POLLERR | POLLNVAL)) return -1;
  }
}

}  // namespace plat
