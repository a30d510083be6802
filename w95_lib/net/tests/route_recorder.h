// Consumers of the receive thread's routes that record what reaches them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/net/net_play.h"

namespace nettest {

// One message as a consumer received it, with its bytes copied so that it can be examined after
// the hook has returned.
struct Routed {
  uint32_t route;  // which consumer took it
  plat::DPID from;
  std::vector<uint8_t> bytes;
  // Needs at least four bytes. The matchers test the sender first and ask for the type only of
  // system messages.
  uint32_t type() const {
    uint32_t t = 0;
    std::memcpy(&t, bytes.data(), 4);
    return t;
  }
  plat::DPID systemPlayer() const {
    plat::DPID id = 0;
    // The player id is the third 32-bit field, at bytes 8 to 11; a shorter message gives 0.
    if (bytes.size() >= 12) std::memcpy(&id, bytes.data() + 8, 4);
    return id;
  }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The hooks capture nothing and find the recorder through Instance(), so only one may exist at a
// time.
class RouteRecorder {
 public:
  RouteRecorder() {
    Instance() = this;
    gLibHooks.NetDirectPlayDispatch = [](NetPlayState*, const uint8_t* m, uint32_t n, uint32_t from, uint32_t) {
      Instance()->Add(kNetRouteGame, m, n, from);
    };
    gLibHooks.RoomReceive = [](NetPlayState*, const uint8_t* m, uint32_t n, uint32_t from, uint32_t) {
      Instance()->Add(kNetRouteRoom, m, n, from);
    };
    gLibHooks.IpxGameReceive = [](NetPlayState*, const uint8_t* m, uint32_t n, uint32_t from, uint32_t) {
      Instance()->Add(kNetRouteLanList, m, n, from);
    };
  }
  ~RouteRecorder() {
    // The hooks go first, so that none of these lambdas is still installed when the pointer
    // becomes null.
    LibHooksReset();
    Instance() = nullptr;
  }

  // Waits until a recorded message matches.
  bool Await(const std::function<bool(const Routed&)>& match, int ms = 5000) {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait and after each wake-up, with the mutex held. A
    // matcher must therefore not call Seen() or Count(), which lock it again.
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
      for (const Routed& r : seen_) {
        if (match(r)) return true;
      }
      return false;
    });
  }
  std::vector<Routed> Seen() {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can walk through it while further messages are added.
    return seen_;
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  static RouteRecorder*& Instance() {
    static RouteRecorder* instance = nullptr;
    return instance;
  }
  void Add(uint32_t route, const uint8_t* m, uint32_t n, uint32_t from) {
    std::lock_guard lock(mutex_);
    seen_.push_back({route, from, std::vector<uint8_t>(m, m + n)});
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Routed> seen_;
};

}  // namespace nettest
