#include "platform/win/qt/descriptor_notifier.h"

#include <sys/epoll.h>
#include <unistd.h>

namespace plat {

DescriptorNotifier::DescriptorNotifier() : epollFd_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (epollFd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(epollFd_, QSocketNotifier::Read);
  notifier_->setEnabled(false);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    fired_ = true;
    // Level-triggered: off until the next wait, or it would fire again at once.
    notifier_->setEnabled(false);
  });
}

DescriptorNotifier::~DescriptorNotifier() {
  notifier_.reset();
  if (epollFd_ >= 0) ::close(epollFd_);
}

void DescriptorNotifier::Arm(const DescriptorWait& wait) {
  fired_ = false;
  if (!notifier_) return;
  if (!registeredAny_ || wait.changes != registeredChanges_) {
    // A descriptor closed since may have been removed from the set by the
    // system already, and its number reused: the set is made anew.
    for (int fd : registered_) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    registered_.clear();
    for (const WaitDescriptor& item : wait.items) {
      epoll_event event{};
      if (item.wantRead) event.events |= EPOLLIN;
      if (item.wantWrite) event.events |= EPOLLOUT;
      if (item.wantHangup) event.events |= EPOLLRDHUP;
      event.data.fd = item.fd;
      if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, item.fd, &event) == 0) registered_.push_back(item.fd);
    }
    registeredChanges_ = wait.changes;
    registeredAny_ = true;
  }
  notifier_->setEnabled(true);
}

void DescriptorNotifier::Disarm(DescriptorWait& wait) {
  if (notifier_) notifier_->setEnabled(false);
  if (fired_ || !notifier_) {
    // The set says only that something is ready: poll says what, with the
    // same conditions. Without a set, only a look without waiting is left.
    PollDescriptors(wait.items, -1, 0);
  } else {
    for (WaitDescriptor& item : wait.items) item.readable = item.writable = item.hungUp = false;
  }
  fired_ = false;
}

}  // namespace plat
