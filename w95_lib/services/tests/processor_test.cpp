/*
 * Checks the MMX query on the running processor and how CycleStopwatch keeps cycles, stops and
 * start for each slot.
 */
#include <gtest/gtest.h>

#include "w95_lib/services/cpu_features.h"
#include "w95_lib/services/cycle_stopwatch.h"

namespace {

TEST(CpuHasMmx, TrueOnThisProcessor) { EXPECT_TRUE(CpuHasMmx()); }

TEST(CycleStopwatch, StopsAddIntervalsFromTheSameStart) {
  CycleStopwatch watch(3);
  EXPECT_EQ(watch.Count(), 3u);
  watch.Start(1);
  // volatile keeps the compiler from removing the loop, so the interval has real work in it.
  volatile uint64_t spin = 0;
  for (int i = 0; i < 1000; ++i) spin = spin + i;
  EXPECT_EQ(watch.Stop(1), 1u);
  const uint64_t first = watch.Slots()[1].cycles;
  EXPECT_EQ(watch.Stop(1), 2u);
  // The second interval runs from the same start, so it is at least as long.
  EXPECT_GE(watch.Slots()[1].cycles, 2 * first);
  // Stops on slot 1 must leave its neighbours untouched.
  EXPECT_EQ(watch.Slots()[0].stops, 0u);
  EXPECT_EQ(watch.Slots()[0].cycles, 0u);

  watch.Reset();
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(watch.Slots()[i].cycles, 0u);
    EXPECT_EQ(watch.Slots()[i].stops, 0u);
    EXPECT_EQ(watch.Slots()[i].start, 0u);
  }
}

}  // namespace
