/*
 * Implements the sleeps and waits common to the clocks, the steady clock, and the process-wide
 * pointer to the active one.
 */
#include "platform/clock/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock/wait_gate.h"

namespace plat {

void Clock::Sleep(uint32_t ms) {
  WaitPoint();
  SleepFor(ms);
  WaitPoint();
}

void Clock::SleepUntil(uint32_t deadline) {
  WaitPoint();
  const uint32_t now = NowForSleep();
  // The unsigned difference is right across the wrap too: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
  if (!TimeReached(now, deadline)) SleepFor(deadline - now);
  WaitPoint();
}

void Clock::BusyWaitUntil(uint32_t deadline) {
  while (!TimeReached(Now(), deadline)) SpinWait();
}

uint32_t SteadyClock::Now() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // The cast keeps the low 32 bits, which makes the count wrap.
  return static_cast<uint32_t>(ms);
}

void SteadyClock::SleepFor(uint32_t ms) {
  if (WaitGate* gate = ThisThreadWaitGate()) {
    gate->Pause(ms);
  } else if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

namespace {
SteadyClock gSteadyClock;
std::atomic<Clock*> gActive{&gSteadyClock};
}  // namespace

Clock& ActiveClock() { return *gActive.load(std::memory_order_acquire); }

// The pointer is not owned, so an installed clock must outlive its use by other threads.
Clock* SetActiveClock(Clock* clock) {
  return gActive.exchange(clock ? clock : &gSteadyClock, std::memory_order_acq_rel);
}

}  // namespace plat
