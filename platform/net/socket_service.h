// Internal to platform/net: the table of sockets by handle and the watcher
// of their descriptors that posts their notifications: the window thread's
// own waits when a window system serves messages, else a poll thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/winsock.h"
#include "platform/win/wait_source.h"

namespace plat::detail {

enum class SocketState {
  kFresh,       // a stream socket neither connected nor listening
  kDatagram,
  kListening,
  kConnecting,  // connect started, FD_CONNECT not posted yet
  kConnected,
  kEnded,       // the connection closed or failed: nothing more to notify
};

struct SocketEntry {
  int fd = -1;
  bool stream = false;
  bool nonBlocking = false;
  SocketState state = SocketState::kFresh;
  HWND window = 0;
  uint32_t message = 0;
  uint32_t events = 0;  // selected
  uint32_t armed = 0;   // selected events that may be posted now
};

// Who watches the sockets' descriptors now.
enum class SocketWatcher {
  kNone,
  kPollThread,    // the service's own thread (no window system serves messages)
  kWindowThread,  // the window system's waits, through its wait source
};

class SocketService {
 public:
  static SocketService& Get();
  ~SocketService();

  // Start-up and clean-up count their callers; either may race the other
  // from any thread. The first start-up registers the service as the window
  // system's wait source when one serves messages, and starts the poll thread
  // otherwise (or when the window system ends first); the last clean-up stops
  // watching and closes what is left, and so does the end of the process
  // when clean-up never came.
  int Startup();
  void Cleanup();
  bool Started();
  SocketWatcher Watcher();

  SOCKET Add(const SocketEntry& entry);
  // A copy of the entry: 0, or WSANOTINITIALISED or WSAENOTSOCK.
  int Find(SOCKET s, SocketEntry* out);
  // Runs `change` on the entry under the lock; when it returns true, the
  // watcher looks again. False when the handle names no socket.
  template <typename F>
  bool Update(SOCKET s, F change) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(s);
    if (it == sockets_.end()) return false;
    if (change(it->second)) {
      ++generation_;
      WakeWatcherLocked();
    }
    return true;
  }
  // Removes the socket and returns its descriptor once no watcher waits on
  // it; -1 when the handle names no socket.
  int Remove(SOCKET s);
  // How many times the watcher has come out of a wait with something to look
  // at (a descriptor ready, or the poll thread woken): it stays in its wait
  // while nothing watched is ready and nobody changed what it watches.
  uint64_t Cycles();

 private:
  // The watcher's two steps around each wait: the list brought up to date
  // (true when it changed), then the results turned into notifications.
  bool Collect(DescriptorWait& wait, SocketWatcher by);
  void Ready(const DescriptorWait& wait, SocketWatcher by, bool woken);
  void WakeWatcherLocked();
  // Waits, lock held, until the watcher is out of a wait it may be in.
  void AwaitWatcherLocked(std::unique_lock<std::mutex>& lock);
  bool StartPollThreadLocked();
  void PollLoop();
  void StopWatching();

  static bool WindowCollect(void* self, DescriptorWait& wait);
  static void WindowReady(void* self, const DescriptorWait& wait);
  static void WindowDetached(void* self);

  std::mutex lifecycle_;  // held across starting and stopping a watcher
  std::mutex mutex_;
  std::condition_variable cycleDone_;
  std::unordered_map<SOCKET, SocketEntry> sockets_;
  SOCKET nextHandle_ = 1;
  int users_ = 0;
  SocketWatcher watcher_ = SocketWatcher::kNone;
  bool stopping_ = false;
  int wakeFd_ = -1;  // the poll thread's
  std::thread poller_;
  uint64_t cycle_ = 0;
  uint64_t readyCycles_ = 0;
  // Raised whenever a socket comes, goes or changes what it waits for: the
  // watcher keeps its list between waits and builds it again only then.
  uint64_t generation_ = 1;
  std::vector<int> watched_;  // the descriptors of the watcher's list
  bool inWait_ = false;       // the watcher is between Collect and Ready
};

}  // namespace plat::detail
