// The waiting points of a thread. Every primitive that waits (the clock's sleeps
// and busy waits, spin-wait yields, cross-thread sends, waits on the input ring,
// the present, movie frame waits) passes the calling thread's wait gate, so that
// another thread can hold this one at its next waiting point, or make it stop
// there, without ever interrupting it in the middle of its work.
//
// A thread without a gate (the window thread, tools, most tests) waits plainly.
// No lock may be held at a gate: a thread held there would keep the lock from
// every other thread. Locks that other threads wait on are taken through
// GateLockNote so that debug builds can check this.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

class WaitGate {
 public:
  virtual ~WaitGate() = default;

  // A waiting point: returns at once unless the thread is held, in which case it
  // blocks until released. May end the thread (by throwing its stop exception).
  virtual void Pass() = 0;

  // Blocks until `ready()` returns true, then passes the gate. `ready` is
  // evaluated under the gate's lock; whoever makes it true calls Wake() after.
  // May end the thread like Pass().
  virtual void WaitUntil(const std::function<bool()>& ready) = 0;

  // Makes a WaitUntil re-evaluate its condition. Any thread.
  virtual void Wake() = 0;

  // Sleeps about `ms` milliseconds of real time (0: yield), cut short when the
  // thread must end; then passes the gate.
  virtual void Pause(uint32_t ms) = 0;
};

// The calling thread's gate, or nullptr.
WaitGate* ThisThreadWaitGate();
// Installs `gate` as the calling thread's gate (nullptr removes it); returns the
// previous one.
WaitGate* SetThisThreadWaitGate(WaitGate* gate);

// Installs a gate on the calling thread for the lifetime of the object.
class ScopedWaitGate {
 public:
  explicit ScopedWaitGate(WaitGate* gate) : previous_(SetThisThreadWaitGate(gate)) {}
  ~ScopedWaitGate() { SetThisThreadWaitGate(previous_); }
  ScopedWaitGate(const ScopedWaitGate&) = delete;
  ScopedWaitGate& operator=(const ScopedWaitGate&) = delete;

 private:
  WaitGate* previous_;
};

// A waiting point of the calling thread: passes its gate when it has one.
void WaitPoint();

// One turn of a spin wait: passes the gate, then yields the processor.
void SpinWait();

// Blocks the calling thread until `ready()` is true: through its gate when it
// has one, else on a private condition that `wake` is given to signal. Used by
// waits whose condition another thread makes true.
class WaitSlot {
 public:
  WaitSlot();
  ~WaitSlot();
  WaitSlot(const WaitSlot&) = delete;
  WaitSlot& operator=(const WaitSlot&) = delete;

  // The gate to wake once the condition may have changed (valid while the slot lives).
  WaitGate& waker() { return *waker_; }
  void Wait(const std::function<bool()>& ready) { waker_->WaitUntil(ready); }

 private:
  class PlainGate;
  PlainGate* plain_;  // owned; used when the thread has no gate
  WaitGate* waker_;
};

// Counts, per thread, the locks held that other threads may wait on; a gate in
// a debug build refuses to hold a thread that still has one.
int HeldGateLocks();
class GateLockNote {
 public:
  GateLockNote();
  ~GateLockNote();
  GateLockNote(const GateLockNote&) = delete;
  GateLockNote& operator=(const GateLockNote&) = delete;
};

}  // namespace plat
