// An auto-reset event that threads can wait on, alone or two at a time: set
// from any thread, cleared by the wait that it ends.
#pragma once

namespace plat {

class WaitEvent {
 public:
  WaitEvent();
  ~WaitEvent();
  WaitEvent(const WaitEvent&) = delete;
  WaitEvent& operator=(const WaitEvent&) = delete;

  bool valid() const { return fd_ >= 0; }
  void Set();
  // Waits up to `timeoutMs` (negative: no limit); true when the event was set.
  bool Wait(int timeoutMs);

  // Waits without limit until one of the two is set and clears it: 0 for
  // `first`, 1 for `second` (when both are set, `first`), -1 when the wait failed.
  static int WaitEither(WaitEvent& first, WaitEvent& second);

 private:
  bool Take();
  int fd_ = -1;
};

}  // namespace plat
