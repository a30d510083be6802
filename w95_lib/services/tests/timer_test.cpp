#include "w95_lib/services/timer.h"

#include <gtest/gtest.h>

#include "platform/clock/manual_clock.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  ~TimerTest() override { TimerReset(); }
};

TEST_F(TimerTest, TimerNowStoresTheReading) {
  plat::ScopedManualClock clock(5000);
  EXPECT_EQ(TimerNow(), 5000u);
  EXPECT_EQ(gTimerNow.load(), 5000u);
  clock->Advance(33);
  EXPECT_EQ(TimerNow(), 5033u);
  EXPECT_EQ(gTimerNow.load(), 5033u);
}

TEST_F(TimerTest, TimerWaitLastsMoreThanTheInterval) {
  // The clock steps on every read, so the busy wait ends; starts near the wrap
  // point show the wait is measured in wrapping arithmetic.
  struct Case {
    uint32_t start, step, interval;
  };
  for (const Case& c : {Case{1000, 1, 200}, Case{0xFFFFFF80u, 1, 200}, Case{0, 7, 200}, Case{10, 1, 0}}) {
    SCOPED_TRACE(c.start);
    plat::ScopedManualClock clock(c.start, c.step);
    gTimerInterval = c.interval;
    TimerWait();
    const uint32_t elapsed = clock->Peek() - c.start;
    EXPECT_GE(elapsed, c.interval + 1);
    EXPECT_LE(elapsed, c.interval + 1 + 3 * c.step);  // ends at the first reading past the interval
    // gTimerNow holds the last reading, which is past the interval too.
    EXPECT_GE(gTimerNow.load() - c.start, c.interval + 1);
    EXPECT_EQ(gTimerNow.load(), clock->Peek() - c.step);
  }
}

}  // namespace
