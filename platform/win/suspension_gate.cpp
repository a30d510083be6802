/*
 * Lets other threads hold or end one thread, but only where that thread calls in. A single mutex
 * guards the suspend count and the stop and held flags, and one condition variable announces their
 * changes, so each waiter re-checks its own condition. Pass, WaitUntil and Pause all finish in
 * HoldWhileSuspended, which returns, blocks or throws.
 */
#include "platform/win/suspension_gate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace plat {

namespace {
// A thread held with a lock that others wait on would stall them all.
void CheckNoLocksHeld() {
#ifndef NDEBUG
  if (HeldGateLocks() != 0) {
    std::fprintf(stderr, "wait gate reached with %d lock(s) held\n", HeldGateLocks());
    std::abort();
  }
#endif
}
}  // namespace

int SuspensionGate::Suspend() {
  std::lock_guard lock(mutex_);
  int previous = suspendCount_;
  ++suspendCount_;
  changed_.notify_all();
  return previous;
}

// Suspensions nest: after two calls of Suspend, the first Resume returns 2 and leaves the thread
// held, and the second returns 1 and frees it.
int SuspensionGate::Resume() {
  std::lock_guard lock(mutex_);
  int previous = suspendCount_;
  if (suspendCount_ > 0) --suspendCount_;
  changed_.notify_all();
  return previous;
}

void SuspensionGate::RequestStop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  changed_.notify_all();
}

bool SuspensionGate::StopRequested() const {
  std::lock_guard lock(mutex_);
  return stop_;
}

int SuspensionGate::SuspendCount() const {
  std::lock_guard lock(mutex_);
  return suspendCount_;
}

bool SuspensionGate::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void SuspensionGate::WaitUntilHeld() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return held_ || stop_; });
}

// stop_ stays set, so a thread that caught the exception would meet it again at its next gate.
void SuspensionGate::Stop(std::unique_lock<std::mutex>& lock) {
  held_ = false;
  changed_.notify_all();
  lock.unlock();
  throw GameThreadStop{};
}

void SuspensionGate::HoldWhileSuspended(std::unique_lock<std::mutex>& lock) {
  if (stop_) Stop(lock);
  if (suspendCount_ == 0) return;
  held_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return suspendCount_ == 0 || stop_; });
  held_ = false;
  changed_.notify_all();
  if (stop_) Stop(lock);
}

void SuspensionGate::Pass() {
  CheckNoLocksHeld();
  std::unique_lock lock(mutex_);
  HoldWhileSuspended(lock);
}

// ready runs with mutex_ locked, so it must not call back into this gate. Whoever changes what it
// reads must call Wake afterwards.
void SuspensionGate::WaitUntil(const std::function<bool()>& ready) {
  CheckNoLocksHeld();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stop_ || ready(); });
  HoldWhileSuspended(lock);
}

void SuspensionGate::Wake() {
  // Taking the mutex keeps the notification from falling between a waiter's check of ready and its
  // sleep.
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

void SuspensionGate::Pause(uint32_t ms) {
  CheckNoLocksHeld();
  std::unique_lock lock(mutex_);
  HoldWhileSuspended(lock);
  if (ms == 0) {
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  } else {
    // A suspension does not cut the pause short: suspended 10 ms into a 50 ms pause, the thread
    // sleeps out the rest and is held by the call below.
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop_; });
  }
  HoldWhileSuspended(lock);
}

}  // namespace plat
