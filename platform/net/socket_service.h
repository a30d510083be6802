// Internal to platform/net: the table of sockets by handle and the poll thread
// that posts their notifications.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/winsock.h"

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

class SocketService {
 public:
  static SocketService& Get();
  ~SocketService();

  // Start-up and clean-up count their callers; either may race the other
  // from any thread. The first start-up starts the poll thread, the last
  // clean-up joins it and closes what is left, and so does the end of the
  // process when clean-up never came.
  int Startup();
  void Cleanup();
  bool Started();

  SOCKET Add(const SocketEntry& entry);
  // A copy of the entry: 0, or WSANOTINITIALISED or WSAENOTSOCK.
  int Find(SOCKET s, SocketEntry* out);
  // Runs `change` on the entry under the lock; when it returns true, the poll
  // thread looks again. False when the handle names no socket.
  template <typename F>
  bool Update(SOCKET s, F change) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(s);
    if (it == sockets_.end()) return false;
    if (change(it->second)) {
      watchChanged_ = true;
      if (wakeFd_ >= 0) WakeLocked();
    }
    return true;
  }
  // Removes the socket and returns its descriptor once the poll thread no
  // longer waits on it; -1 when the handle names no socket.
  int Remove(SOCKET s);
  // How many times the poll thread has come out of its wait: it stays in it
  // while nothing watched is ready and nobody changed what it watches.
  uint64_t Cycles();

 private:
  void WakePoller();
  void WakeLocked();
  void PollLoop();
  void StopPoller();

  std::mutex lifecycle_;  // held across starting and joining the poll thread
  std::mutex mutex_;
  std::condition_variable cycleDone_;
  std::unordered_map<SOCKET, SocketEntry> sockets_;
  SOCKET nextHandle_ = 1;
  int users_ = 0;
  bool stopping_ = false;
  int wakeFd_ = -1;
  std::thread poller_;
  uint64_t cycle_ = 0;
  // The poll thread keeps its list of descriptors between cycles and sets it
  // again only after this is raised: a socket came, went, or changed what it
  // waits for.
  bool watchChanged_ = true;
  std::vector<int> watched_;  // the descriptors of that list
  bool inPoll_ = false;       // the poll thread waits on them now
};

}  // namespace plat::detail
