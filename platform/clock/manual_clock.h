// A clock for tests: time moves only when the test (or the code under test)
// advances it. A sleep advances it by its length (a sleep until a deadline to
// the deadline), and an optional step is added on every read so that busy
// waits and polling loops end.
#pragma once

#include <atomic>

#include "platform/clock/clock.h"

namespace plat {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint32_t start = 0, uint32_t stepOnRead = 0) : now_(start), step_(stepOnRead) {}

  uint32_t Now() override { return now_.fetch_add(step_.load(std::memory_order_relaxed), std::memory_order_acq_rel); }

  void Advance(uint32_t ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }
  void Set(uint32_t ms) { now_.store(ms, std::memory_order_release); }
  void SetStepOnRead(uint32_t ms) { step_.store(ms, std::memory_order_relaxed); }
  uint32_t Peek() const { return now_.load(std::memory_order_acquire); }

 protected:
  // A sleep only moves the clock on.
  void SleepFor(uint32_t ms) override { Advance(ms); }
  // A sleep until a deadline does not take the read's step.
  uint32_t NowForSleep() override { return Peek(); }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<uint32_t> step_;
};

// Installs a manual clock for the lifetime of the object (one test).
class ScopedManualClock {
 public:
  explicit ScopedManualClock(uint32_t start = 0, uint32_t stepOnRead = 0)
      : clock_(start, stepOnRead), previous_(SetActiveClock(&clock_)) {}
  ~ScopedManualClock() { SetActiveClock(previous_); }
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;

  ManualClock& clock() { return clock_; }
  ManualClock* operator->() { return &clock_; }

 private:
  ManualClock clock_;
  Clock* previous_;
};

}  // namespace plat
