// Descriptors watched by the window thread's own waits. A source (the socket
// service) registers itself while a window system runs; then every wait of
// the window thread (the pump's, the modal loops', a backend wait called
// directly) and every look into the queue also watches the source's
// descriptors, and hands their readiness to the source on the window thread,
// so that what the source posts is taken by the same thread without a hand-off
// from a thread of its own.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// One descriptor to watch, and what the wait found.
struct WaitDescriptor {
  int fd = -1;
  uintptr_t tag = 0;  // the source's own name for what the descriptor belongs to
  bool wantRead = false;
  bool wantWrite = false;
  bool wantHangup = false;  // the peer's end of the stream, without its data
  bool readable = false;
  bool writable = false;
  bool hungUp = false;  // the peer closed, or the descriptor failed
};

// The descriptors one watcher waits on, kept between its waits.
struct DescriptorWait {
  std::vector<WaitDescriptor> items;
  // The source's own count of changes that `items` reflects (0: none yet).
  uint64_t generation = 0;
  // Raised by the window system each time `items` changes, whoever changed
  // it: a backend that registers the descriptors with the system keeps them
  // until this moves.
  uint64_t changes = 0;
};

struct WaitSource {
  void* context = nullptr;
  // Window thread, before each wait and each look into the queue: brings
  // `wait` up to date, leaving it alone when its generation is current; true
  // when it changed the items.
  bool (*collect)(void* context, DescriptorWait& wait) = nullptr;
  // Window thread, after each wait or look that `collect` began: the items
  // with what was found (maybe nothing).
  void (*ready)(void* context, const DescriptorWait& wait) = nullptr;
  // The window system's message service ended with the source registered;
  // from now on the source watches its descriptors itself. Called with no
  // lock held, on the thread that ended the service.
  void (*detached)(void* context) = nullptr;
};

// Any thread. Registers the source; false when no window system serves
// messages now, or another source is registered.
bool SetWaitSource(const WaitSource& source);
// Any thread: the source with this context leaves (no call to `detached`).
// A wait that began with it may still call `ready` once.
void ClearWaitSource(void* context);
// Any thread: what the registered source watches changed. Wakes the window
// thread's wait, which collects again; nothing on the window thread itself,
// which collects before its next wait anyway.
void WaitSourceChanged();

// Polls the items (and `wakeFd`, when 0 or more, for reading) for up to
// `timeoutMs` milliseconds (negative: no limit) and fills in their results.
// True when `wakeFd` is readable.
bool PollDescriptors(std::vector<WaitDescriptor>& items, int wakeFd, int32_t timeoutMs);

// A descriptor that one thread signals to end another's poll: made
// non-blocking (-1 on failure), signalled from any thread, drained by the
// poller after its wait.
int MakeWakeDescriptor();
void SignalWakeDescriptor(int fd);
void DrainWakeDescriptor(int fd);

}  // namespace plat
