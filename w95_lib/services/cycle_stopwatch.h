// Processor-cycle stopwatches: an array of slots, each accumulating the cycles
// between Start and Stop. The map editor times its drawing with them.
#pragma once

#include <cstdint>
#include <memory>

class CycleStopwatch {
 public:
  struct Slot {
    uint64_t cycles;  // accumulated
    uint64_t start;   // counter reading of the last Start
    uint32_t stops;   // number of Stop calls
  };

  explicit CycleStopwatch(uint32_t count);
  ~CycleStopwatch();
  CycleStopwatch(const CycleStopwatch&) = delete;
  CycleStopwatch& operator=(const CycleStopwatch&) = delete;

  // Slot indexes are below Count(); callers guarantee it.
  void Start(uint32_t i);
  // Adds the cycles since slot i's start and returns its new stop count.
  uint32_t Stop(uint32_t i);
  uint32_t Count() const { return count_; }
  Slot* Slots() { return slots_.get(); }
  void Reset();

  // The processor's cycle counter (RDTSC where there is one).
  static uint64_t ReadCounter();

 private:
  uint32_t count_;
  std::unique_ptr<Slot[]> slots_;
};
