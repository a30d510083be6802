/*
 * Keeps the table of open sockets and turns their readiness into window messages. In each cycle
 * the current watcher, either the window thread or a poll thread, calls Collect for the
 * descriptors to wait on, waits, and hands the results to Ready, which updates states through
 * Notify and posts the messages. mutex_ guards the table and counters; lifecycle_ serialises
 * starting and stopping and is taken before mutex_. Changes to the table raise generation_, so
 * that Collect rebuilds its list.
 */
#include "platform/net/socket_service.h"

#include <algorithm>

#include "platform/net/posix_calls.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"

namespace plat::detail {
namespace {

// A message gathered under mutex_ and sent after it is released.
struct Post {
  HWND window;
  uint32_t message;
  SOCKET socket;
  uint32_t event;
  int error;
};

// What the poll should watch for one socket, from its state and armed events.
bool Interest(const SocketEntry& e, WaitDescriptor* item) {
  if (!e.window || !e.armed) return false;
  item->fd = e.fd;
  switch (e.state) {
    case SocketState::kListening:
      item->wantRead = e.armed & FD_ACCEPT;
      break;
    case SocketState::kConnecting:
      // A connect shows its end, good or bad, by becoming writable, so this is watched whichever
      // events are armed.
      item->wantWrite = true;
      break;
    case SocketState::kConnected:
      if (e.events & FD_READ) {
        // While FD_READ is disarmed the hang-up is not watched either; otherwise a closed peer
        // would end each wait at once until the owner had read. A close is therefore noticed after
        // reading is armed again.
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
void Notify(SOCKET s, SocketEntry& e, const WaitDescriptor& r, std::vector<Post>& posts) {
  // Disarms even an event the owner did not ask for, so one arming gives at most one message.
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
      // Reading the pending error clears it, so it is read once and serves both the new state and
      // the message.
      int error = posix::PendingError(e.fd);
      e.state = error ? SocketState::kEnded : SocketState::kConnected;
      post(FD_CONNECT, error);
      // The connect message goes first, and FD_WRITE follows in the same cycle because the socket
      // is already writable.
      if (!error && (e.armed & FD_WRITE)) post(FD_WRITE, 0);
      return;
    }
    case SocketState::kConnected: {
      bool ended = false;
      if (r.readable || r.hungUp) {
        // Waiting bytes win over a close. If the peer sent 10 bytes and closed, the owner gets
        // FD_READ now and FD_CLOSE in a later cycle, once they are read.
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
        // An ended socket is not watched again, which also keeps FD_CLOSE from being posted twice.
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
  if (watcher_ != SocketWatcher::kNone) StopWatching();
}

int SocketService::Startup() {
  std::lock_guard life(lifecycle_);
  std::lock_guard lock(mutex_);
  // Startups are counted, and each needs its own Cleanup; the first one picks the watcher.
  if (users_ > 0) {
    ++users_;
    return 0;
  }
  stopping_ = false;
  ++generation_;
  // The window thread is preferred, and a poll thread serves when no wait source can be set.
  if (SetWaitSource(WaitSource{this, WindowCollect, WindowReady, WindowDetached})) {
    watcher_ = SocketWatcher::kWindowThread;
  } else if (!StartPollThreadLocked()) {
    return WSAENOBUFS;
  }
  users_ = 1;
  return 0;
}

bool SocketService::StartPollThreadLocked() {
  wakeFd_ = MakeWakeDescriptor();
  if (wakeFd_ < 0) return false;
  // Set before the thread starts, because PollLoop returns as soon as it finds another watcher.
  // The caller holds mutex_, so the loop's first check waits until the state is complete.
  watcher_ = SocketWatcher::kPollThread;
  poller_ = std::thread([this] { PollLoop(); });
  return true;
}

void SocketService::Cleanup() {
  std::lock_guard life(lifecycle_);
  {
    std::lock_guard lock(mutex_);
    // A Cleanup without a Startup does nothing. mutex_ is released before StopWatching, which
    // takes it again itself.
    if (users_ == 0 || --users_ > 0) return;
  }
  StopWatching();
}

// Expects lifecycle_ to be held. The order matters: stop the watcher, wait until it is out of its
// wait, then close the descriptors.
void SocketService::StopWatching() {
  SocketWatcher was;
  {
    std::unique_lock lock(mutex_);
    users_ = 0;
    stopping_ = true;
    ++generation_;
    was = watcher_;
    watcher_ = SocketWatcher::kNone;
    if (was == SocketWatcher::kPollThread) SignalWakeDescriptor(wakeFd_);
    // The window thread may be waiting on the descriptors closed below.
    if (was == SocketWatcher::kWindowThread && inWait_ && !IsWindowThread()) {
      WaitSourceChanged();
      AwaitWatcherLocked(lock);
    }
  }
  if (was == SocketWatcher::kWindowThread) ClearWaitSource(this);
  if (was == SocketWatcher::kPollThread) {
    // Joined without mutex_, which the loop needs in order to finish its cycle and see stopping_.
    // The wake descriptor stays open until the thread has gone.
    poller_.join();
    posix::Close(wakeFd_);
    wakeFd_ = -1;
  }
  std::lock_guard lock(mutex_);
  for (auto& [handle, entry] : sockets_) posix::Close(entry.fd);
  sockets_.clear();
}

bool SocketService::Started() {
  std::lock_guard lock(mutex_);
  return users_ > 0;
}

SocketWatcher SocketService::Watcher() {
  std::lock_guard lock(mutex_);
  return watcher_;
}

SOCKET SocketService::Add(const SocketEntry& entry) {
  std::lock_guard lock(mutex_);
  SOCKET s;
  do {
    s = nextHandle_++;
  } while (s == 0 || s == INVALID_SOCKET || sockets_.count(s));
  sockets_[s] = entry;
  ++generation_;
  return s;
}

// Hands out a copy, so changes to it do not reach the table.
int SocketService::Find(SOCKET s, SocketEntry* out) {
  std::lock_guard lock(mutex_);
  if (users_ == 0) return WSANOTINITIALISED;
  auto it = sockets_.find(s);
  if (it == sockets_.end()) return WSAENOTSOCK;
  *out = it->second;
  return 0;
}

// Returns the descriptor still open, for the caller to close, or -1 for an unknown handle. The
// entry is erased before the wait below, so a result arriving meanwhile finds no socket and posts
// nothing.
int SocketService::Remove(SOCKET s) {
  std::unique_lock lock(mutex_);
  auto it = sockets_.find(s);
  if (it == sockets_.end()) return -1;
  int fd = it->second.fd;
  sockets_.erase(it);
  ++generation_;
  // A watcher may be waiting on the descriptor: let it come out first, so
  // that the number is never reused under it. (The window thread itself is
  // never inside its wait here.)
  const bool watcherElsewhere = watcher_ == SocketWatcher::kPollThread || !IsWindowThread();
  if (inWait_ && watcherElsewhere && std::find(watched_.begin(), watched_.end(), fd) != watched_.end()) {
    WakeWatcherLocked();
    AwaitWatcherLocked(lock);
  }
  return fd;
}

uint64_t SocketService::Cycles() {
  std::lock_guard lock(mutex_);
  return readyCycles_;
}

void SocketService::WakeWatcherLocked() {
  if (watcher_ == SocketWatcher::kPollThread) {
    SignalWakeDescriptor(wakeFd_);
  } else if (watcher_ == SocketWatcher::kWindowThread) {
    WaitSourceChanged();
  }
}

void SocketService::AwaitWatcherLocked(std::unique_lock<std::mutex>& lock) {
  // The caller must wake the watcher first, or this could block for as long as the sockets stay
  // quiet. Waiting releases mutex_, which Ready needs to raise cycle_.
  const uint64_t cycle = cycle_;
  cycleDone_.wait(lock, [&] { return cycle_ != cycle; });
}

bool SocketService::Collect(DescriptorWait& wait, SocketWatcher by) {
  std::lock_guard lock(mutex_);
  if (watcher_ != by || stopping_) {
    // A wait that began before the service changed hands watches nothing.
    const bool had = !wait.items.empty();
    wait.items.clear();
    wait.generation = 0;
    return had;
  }
  // Set even when the list is unchanged, because a wait follows either way and Remove and
  // StopWatching must know of it.
  inWait_ = true;
  if (wait.generation == generation_) return false;
  wait.generation = generation_;
  wait.items.clear();
  watched_.clear();
  for (auto& [handle, entry] : sockets_) {
    WaitDescriptor item;
    // The handle travels with the descriptor, so Ready can look the socket up again rather than
    // keep a pointer that may go stale.
    item.tag = handle;
    if (!Interest(entry, &item)) continue;
    wait.items.push_back(item);
    watched_.push_back(entry.fd);
  }
  return true;
}

void SocketService::Ready(const DescriptorWait& wait, SocketWatcher by, bool woken) {
  // Kept per thread so that its storage is reused from cycle to cycle.
  thread_local std::vector<Post> posts;
  posts.clear();
  {
    std::lock_guard lock(mutex_);
    // A result without a matching Collect is dropped. kNone is let through because StopWatching
    // sets it and then waits for this very cycle to end.
    if (!inWait_ || (watcher_ != by && watcher_ != SocketWatcher::kNone)) return;
    inWait_ = false;
    ++cycle_;
    bool found = woken;
    for (const WaitDescriptor& item : wait.items) {
      if (!item.readable && !item.writable && !item.hungUp) continue;
      found = true;
      auto it = sockets_.find(static_cast<SOCKET>(item.tag));
      // The socket may have been removed during the wait, so both handle and descriptor must still
      // match.
      if (stopping_ || it == sockets_.end() || it->second.fd != item.fd) continue;
      SocketEntry& entry = it->second;
      const SocketState state = entry.state;
      const uint32_t armed = entry.armed;
      Notify(it->first, entry, item, posts);
      // Different armed events or another state change what to watch, so the next Collect must
      // rebuild.
      if (entry.state != state || entry.armed != armed) ++generation_;
    }
    if (found) ++readyCycles_;
  }
  cycleDone_.notify_all();
  for (const Post& p : posts) {
    // Sent with mutex_ released, so posting does not hold up threads that need the table. The low
    // word carries the event and the high word the error.
    PostMessage(p.window, p.message, p.socket,
                MAKELPARAM(static_cast<uint16_t>(p.event), static_cast<uint16_t>(p.error)));
  }
}

bool SocketService::WindowCollect(void* self, DescriptorWait& wait) {
  return static_cast<SocketService*>(self)->Collect(wait, SocketWatcher::kWindowThread);
}

void SocketService::WindowReady(void* self, const DescriptorWait& wait) {
  static_cast<SocketService*>(self)->Ready(wait, SocketWatcher::kWindowThread, false);
}

void SocketService::WindowDetached(void* self) {
  // The window system ended under live sockets: the poll thread takes over.
  auto* service = static_cast<SocketService*>(self);
  std::lock_guard life(service->lifecycle_);
  std::lock_guard lock(service->mutex_);
  // Nothing to take over if the service has stopped or already uses the poll thread.
  if (service->watcher_ != SocketWatcher::kWindowThread) return;
  service->watcher_ = SocketWatcher::kNone;
  ++service->generation_;
  if (!service->stopping_ && service->users_ > 0) service->StartPollThreadLocked();
}

void SocketService::PollLoop() {
  DescriptorWait wait;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || watcher_ != SocketWatcher::kPollThread) return;
    }
    Collect(wait, SocketWatcher::kPollThread);
    // There is no timeout, so without socket activity only the wake descriptor ends the wait. A
    // stop signalled after the check above is still pending in it, so the poll returns at once.
    const bool woken = PollDescriptors(wait.items, wakeFd_, -1);
    if (woken) DrainWakeDescriptor(wakeFd_);
    Ready(wait, SocketWatcher::kPollThread, woken);
  }
}

}  // namespace plat::detail
