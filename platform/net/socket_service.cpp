#include "platform/net/socket_service.h"

#include <algorithm>

#include "platform/net/posix_calls.h"
#include "platform/win/message_pump.h"

namespace plat::detail {
namespace {

struct Post {
  HWND window;
  uint32_t message;
  SOCKET socket;
  uint32_t event;
  int error;
};

// What the poll should watch for one socket, from its state and armed events.
bool Interest(const SocketEntry& e, posix::PollItem* item) {
  if (!e.window || !e.armed) return false;
  item->fd = e.fd;
  switch (e.state) {
    case SocketState::kListening:
      item->wantRead = e.armed & FD_ACCEPT;
      break;
    case SocketState::kConnecting:
      item->wantWrite = true;
      break;
    case SocketState::kConnected:
      if (e.events & FD_READ) {
        item->wantRead = item->wantHangup = e.armed & FD_READ;
      } else {
        item->wantHangup = e.armed & FD_CLOSE;
      }
      item->wantWrite = e.armed & FD_WRITE;
      break;
    case SocketState::kDatagram:
      item->wantRead = e.armed & FD_READ;
      item->wantWrite = e.armed & FD_WRITE;
      break;
    case SocketState::kFresh:
    case SocketState::kEnded:
      return false;
  }
  return item->wantRead || item->wantWrite || item->wantHangup;
}

// Turns one poll result into notifications, disarming what it posts.
void Notify(SOCKET s, SocketEntry& e, const posix::PollItem& r, std::vector<Post>& posts) {
  auto post = [&](uint32_t event, int error) {
    e.armed &= ~event;
    if (e.events & event) posts.push_back({e.window, e.message, s, event, error});
  };
  switch (e.state) {
    case SocketState::kListening:
      if (r.readable) post(FD_ACCEPT, 0);
      return;
    case SocketState::kConnecting: {
      if (!r.writable && !r.hungUp) return;
      int error = posix::PendingError(e.fd);
      e.state = error ? SocketState::kEnded : SocketState::kConnected;
      post(FD_CONNECT, error);
      if (!error && (e.armed & FD_WRITE)) post(FD_WRITE, 0);
      return;
    }
    case SocketState::kConnected: {
      bool ended = false;
      if (r.readable || r.hungUp) {
        if ((e.events & FD_READ) && posix::BytesAvailable(e.fd) > 0) {
          post(FD_READ, 0);
        } else if (posix::ReadEnded(e.fd)) {
          // Nothing left to read and the peer has closed or the connection
          // failed. (Readable with nothing waiting also happens when the
          // owner's own receive took the bytes first: no close then.)
          int error = posix::PendingError(e.fd);
          ended = true;
          post(FD_CLOSE, error);
        }
      }
      if (!ended && r.writable && (e.armed & FD_WRITE)) post(FD_WRITE, 0);
      if (ended) {
        e.state = SocketState::kEnded;
        e.armed = 0;
      }
      return;
    }
    case SocketState::kDatagram:
      if (r.readable && (e.armed & FD_READ)) post(FD_READ, 0);
      if (r.writable && (e.armed & FD_WRITE)) post(FD_WRITE, 0);
      return;
    case SocketState::kFresh:
    case SocketState::kEnded:
      return;
  }
}

}  // namespace

SocketService& SocketService::Get() {
  static SocketService service;
  return service;
}

SocketService::~SocketService() {
  std::lock_guard life(lifecycle_);
  if (poller_.joinable()) StopPoller();
}

int SocketService::Startup() {
  std::lock_guard life(lifecycle_);
  std::lock_guard lock(mutex_);
  if (users_ > 0) {
    ++users_;
    return 0;
  }
  wakeFd_ = posix::MakeWakeFd();
  if (wakeFd_ < 0) return WSAENOBUFS;
  stopping_ = false;
  watchChanged_ = true;
  poller_ = std::thread([this] { PollLoop(); });
  users_ = 1;
  return 0;
}

void SocketService::Cleanup() {
  std::lock_guard life(lifecycle_);
  {
    std::lock_guard lock(mutex_);
    if (users_ == 0 || --users_ > 0) return;
  }
  StopPoller();
}

void SocketService::StopPoller() {
  {
    std::lock_guard lock(mutex_);
    users_ = 0;
    stopping_ = true;
  }
  WakePoller();
  poller_.join();
  std::lock_guard lock(mutex_);
  for (auto& [handle, entry] : sockets_) posix::Close(entry.fd);
  sockets_.clear();
  posix::Close(wakeFd_);
  wakeFd_ = -1;
}

bool SocketService::Started() {
  std::lock_guard lock(mutex_);
  return users_ > 0;
}

SOCKET SocketService::Add(const SocketEntry& entry) {
  std::lock_guard lock(mutex_);
  SOCKET s;
  do {
    s = nextHandle_++;
  } while (s == 0 || s == INVALID_SOCKET || sockets_.count(s));
  sockets_[s] = entry;
  watchChanged_ = true;
  return s;
}

int SocketService::Find(SOCKET s, SocketEntry* out) {
  std::lock_guard lock(mutex_);
  if (users_ == 0) return WSANOTINITIALISED;
  auto it = sockets_.find(s);
  if (it == sockets_.end()) return WSAENOTSOCK;
  *out = it->second;
  return 0;
}

int SocketService::Remove(SOCKET s) {
  std::unique_lock lock(mutex_);
  auto it = sockets_.find(s);
  if (it == sockets_.end()) return -1;
  int fd = it->second.fd;
  sockets_.erase(it);
  watchChanged_ = true;
  if (inPoll_ && std::find(watched_.begin(), watched_.end(), fd) != watched_.end()) {
    // The poll thread may be waiting on the descriptor: let it come out first,
    // so that the number is never reused under it.
    uint64_t cycle = cycle_;
    WakeLocked();
    cycleDone_.wait(lock, [&] { return cycle_ != cycle; });
  }
  return fd;
}

uint64_t SocketService::Cycles() {
  std::lock_guard lock(mutex_);
  return cycle_;
}

void SocketService::WakePoller() {
  std::lock_guard lock(mutex_);
  if (wakeFd_ >= 0) WakeLocked();
}

void SocketService::WakeLocked() { posix::Wake(wakeFd_); }

void SocketService::PollLoop() {
  std::vector<posix::PollItem> items;
  std::vector<SOCKET> handles;
  std::vector<Post> posts;
  posix::PollList list;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (watchChanged_) {
        watchChanged_ = false;
        items.clear();
        handles.clear();
        watched_.clear();
        for (auto& [handle, entry] : sockets_) {
          posix::PollItem item;
          if (!Interest(entry, &item)) continue;
          items.push_back(item);
          handles.push_back(handle);
          watched_.push_back(entry.fd);
        }
        list.Watch(wakeFd_, items);
      }
      inPoll_ = true;
    }
    bool woken = list.Wait(items);
    posts.clear();
    {
      std::lock_guard lock(mutex_);
      if (woken) posix::DrainWake(wakeFd_);
      for (size_t i = 0; i < items.size(); ++i) {
        auto it = sockets_.find(handles[i]);
        if (it == sockets_.end() || it->second.fd != items[i].fd) continue;
        SocketEntry& entry = it->second;
        SocketState state = entry.state;
        uint32_t armed = entry.armed;
        Notify(handles[i], entry, items[i], posts);
        if (entry.state != state || entry.armed != armed) watchChanged_ = true;
      }
      inPoll_ = false;
      ++cycle_;
    }
    cycleDone_.notify_all();
    for (const Post& p : posts) {
      PostMessage(p.window, p.message, p.socket,
                  MAKELPARAM(static_cast<uint16_t>(p.event), static_cast<uint16_t>(p.error)));
    }
  }
}

}  // namespace plat::detail
