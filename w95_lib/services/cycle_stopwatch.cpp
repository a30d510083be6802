/*
 * Times code per slot: Start stores a counter reading, and Stop adds the difference since then to
 * the slot's total.
 */
#include "w95_lib/services/cycle_stopwatch.h"

#include <cassert>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

CycleStopwatch::CycleStopwatch(uint32_t count) : count_(count), slots_(new Slot[count]) { Reset(); }

CycleStopwatch::~CycleStopwatch() = default;

uint64_t CycleStopwatch::ReadCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  // Without a cycle counter, nanoseconds of the steady clock stand in.
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

void CycleStopwatch::Start(uint32_t i) {
  assert(i < count_);
  slots_[i].start = ReadCounter();
}

uint32_t CycleStopwatch::Stop(uint32_t i) {
  assert(i < count_);
  Slot& slot = slots_[i];
  // The start reading stays, so a second Stop counts from it again: start 100 with stops at 150
  // and 180 totals 50 + 80 = 130.
  slot.cycles += ReadCounter() - slot.start;
  return ++slot.stops;
}

void CycleStopwatch::Reset() {
  for (uint32_t i = 0; i < count_; ++i) slots_[i] = Slot{0, 0, 0};
}
