#include "w95_lib/services/timer.h"

#include "platform/clock/clock.h"

std::atomic<uint32_t> gTimerNow{0};
std::atomic<uint32_t> gTimerInterval{0};

uint32_t TimerNow() {
  const uint32_t now = plat::ActiveClock().Now();
  gTimerNow.store(now, std::memory_order_release);
  return now;
}

void TimerWait() {
  plat::Clock& clock = plat::ActiveClock();
  const uint32_t start = clock.Now();
  // "More than the interval" is reached at start + interval + 1. The clock's
  // own busy wait is used so that the game thread's suspension gate applies.
  clock.BusyWaitUntil(start + gTimerInterval.load(std::memory_order_acquire) + 1);
  TimerNow();
}

void TimerReset() {
  gTimerNow.store(0, std::memory_order_release);
  gTimerInterval.store(0, std::memory_order_release);
}
