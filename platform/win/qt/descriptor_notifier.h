// The wait source's descriptors in Qt's event loop: one epoll set holds them
// with exactly the conditions asked for (the peer's hang-up included, which
// Qt's own notifiers cannot ask for), and one socket notifier on that set
// ends the loop's wait when any of them is ready. The notifier is on only
// during the window system's own waits, so that no other event loop (a native
// message box's) sees a descriptor that its owner may close meanwhile.
#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/wait_source.h"

namespace plat {

class DescriptorNotifier {
 public:
  DescriptorNotifier();
  ~DescriptorNotifier();
  DescriptorNotifier(const DescriptorNotifier&) = delete;
  DescriptorNotifier& operator=(const DescriptorNotifier&) = delete;

  // Before the wait: watches the items (registered again only when the list
  // changed) and turns the notifier on.
  void Arm(const DescriptorWait& wait);
  // After the wait: turns the notifier off and fills in the items' results.
  void Disarm(DescriptorWait& wait);

 private:
  int epollFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<int> registered_;  // the descriptors in the epoll set
  uint64_t registeredChanges_ = 0;
  bool registeredAny_ = false;
  bool fired_ = false;
};

}  // namespace plat
