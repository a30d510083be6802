#include "platform/clock/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {

void Clock::BusyWaitUntil(uint32_t deadline) {
  while (!TimeReached(Now(), deadline)) std::this_thread::yield();
}

uint32_t SteadyClock::Now() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);
}

void SteadyClock::Sleep(uint32_t ms) {
  if (ms == 0) {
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

Clock* SetActiveClock(Clock* clock) {
  return gActive.exchange(clock ? clock : &gSteadyClock, std::memory_order_acq_rel);
}

}  // namespace plat
