// The game's millisecond clock word and the busy wait on it, over the
// process's active plat::Clock (timeGetTime).
#pragma once

#include <atomic>
#include <cstdint>

// The last clock reading. Pacing, animations, blinking and the alerts read
// this word; TimerNow refreshes it. Read from several threads without a lock.
extern std::atomic<uint32_t> gTimerNow;
// The length of TimerWait's busy wait in milliseconds; callers set it (200)
// before waiting. Intervals are below 2^31.
extern std::atomic<uint32_t> gTimerInterval;

// Reads the clock into gTimerNow and returns the reading.
uint32_t TimerNow();

// Busy-waits (no sleep) until more than gTimerInterval milliseconds have
// passed since the clock reading taken on entry; gTimerNow then holds the
// last reading.
void TimerWait();

// Puts both words back to 0 (tests).
void TimerReset();
