/*
 * Keeps each thread's gate and its count of noted locks in thread-local variables, and gives waits
 * a plain gate when the thread has none.
 */
#include "platform/clock/wait_gate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {

namespace {
thread_local WaitGate* tGate = nullptr;
thread_local int tHeldLocks = 0;
}  // namespace

WaitGate* ThisThreadWaitGate() { return tGate; }

WaitGate* SetThisThreadWaitGate(WaitGate* gate) {
  WaitGate* previous = tGate;
  tGate = gate;
  return previous;
}

void WaitPoint() {
  if (WaitGate* gate = tGate) gate->Pass();
}

void SpinWait() {
  WaitPoint();
  std::this_thread::yield();
}

// The gate of a thread that nobody holds or stops: a condition variable only.
class WaitSlot::PlainGate final : public WaitGate {
 public:
  void Pass() override {}
  void WaitUntil(const std::function<bool()>& ready) override {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first block, so one that already holds returns at once.
    changed_.wait(lock, ready);
  }
  void Wake() override {
    // Taking the mutex keeps the signal from falling between a waiter's test and its sleep, where
    // it would be lost.
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }
  void Pause(uint32_t ms) override {
    if (ms == 0) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// The gate is that of the constructing thread, so the same thread should do the waiting.
WaitSlot::WaitSlot() : plain_(nullptr), waker_(tGate) {
  if (!waker_) {
    plain_ = new PlainGate;
    waker_ = plain_;
  }
}

WaitSlot::~WaitSlot() { delete plain_; }

int HeldGateLocks() { return tHeldLocks; }
GateLockNote::GateLockNote() { ++tHeldLocks; }
GateLockNote::~GateLockNote() { --tHeldLocks; }

}  // namespace plat
