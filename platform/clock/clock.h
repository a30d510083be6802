// The millisecond clock of the system: a 32-bit count that wraps, sleeps and a
// busy wait. Everything that paces or times itself reads the process's active
// clock, which tests replace with a ManualClock so that no test waits on the
// wall clock. Sleeps and busy waits are waiting points: they pass the calling
// thread's wait gate (platform/clock/wait_gate.h).
#pragma once

#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (timeGetTime).
  virtual uint32_t Now() = 0;
  // Gives up the processor for about `ms` milliseconds (0: yield once), passing
  // the calling thread's gate before and after.
  void Sleep(uint32_t ms);
  // Gives up the processor until Now() reaches `deadline` (compared in
  // wrapping arithmetic; returns at once when it has), passing the gate
  // before and after.
  void SleepUntil(uint32_t deadline);

  // Spins until Now() has reached `deadline`, comparing in wrapping arithmetic so
  // a deadline just past the wrap point is still reached; passes the gate on
  // every turn.
  void BusyWaitUntil(uint32_t deadline);

 protected:
  // The sleep itself, between the two gate passes.
  virtual void SleepFor(uint32_t ms) = 0;
  // The time a sleep until a deadline measures from: Now(), for a clock whose
  // reads do not move it.
  virtual uint32_t NowForSleep() { return Now(); }
};

// True when `a` lies at or after `b` on the wrapping millisecond circle (within
// half its range).
constexpr bool TimeReached(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) >= 0; }

// The process's active clock: the steady clock unless a test installed another.
Clock& ActiveClock();
// Installs `clock` as the active clock (nullptr restores the steady clock) and
// returns the previous one.
Clock* SetActiveClock(Clock* clock);

// The real clock over std::chrono::steady_clock.
class SteadyClock final : public Clock {
 public:
  uint32_t Now() override;

 protected:
  // A real sleep; on a thread with a gate it is cut short when the thread must end.
  void SleepFor(uint32_t ms) override;
};

}  // namespace plat
