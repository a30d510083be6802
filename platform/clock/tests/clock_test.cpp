#include <gtest/gtest.h>

#include <thread>

#include "platform/clock/clock.h"
#include "platform/clock/manual_clock.h"

namespace {

TEST(Clock, TimeReachedAcrossTheWrap) {
  struct Case {
    uint32_t now, deadline;
    bool reached;
  };
  const Case cases[] = {
      {100, 100, true},          {99, 100, false},
      {0xFFFFFFF0u, 5, false},   // deadline just past the wrap
      {3, 0xFFFFFFF0u, true},    // now just past the wrap
      {0x80000000u, 0, false},   // half the circle away counts as before
      {0x7FFFFFFFu, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::TimeReached(c.now, c.deadline), c.reached) << c.now << " vs " << c.deadline;
}

TEST(ManualClock, AdvancesOnlyWhenTold) {
  plat::ManualClock clock(0xFFFFFFFEu);
  EXPECT_EQ(clock.Now(), 0xFFFFFFFEu);
  EXPECT_EQ(clock.Now(), 0xFFFFFFFEu);
  clock.Advance(3);
  EXPECT_EQ(clock.Now(), 1u);  // wrapped
  clock.Sleep(10);
  EXPECT_EQ(clock.Now(), 11u);
}

TEST(ManualClock, StepOnReadEndsBusyWaits) {
  plat::ManualClock clock(0xFFFFFFF0u, 7);
  clock.BusyWaitUntil(0x20);  // crosses the wrap point
  EXPECT_TRUE(plat::TimeReached(clock.Peek(), 0x20));
}

TEST(ManualClock, SleepUntilEndsAtTheDeadlineOrReturnsWhenPast) {
  struct Case {
    uint32_t start, stepOnRead, deadline, after;
  } cases[] = {
      {100, 0, 130, 130},
      {0xFFFFFFF0u, 0, 0x10, 0x10},  // across the wrap
      {100, 0, 100, 100},            // reached: no sleep
      {100, 0, 60, 100},             // past: the clock does not go back
      {100, 45, 130, 130},           // the read's step is not taken
  };
  for (const Case& c : cases) {
    plat::ManualClock clock(c.start, c.stepOnRead);
    clock.SleepUntil(c.deadline);
    EXPECT_EQ(clock.Peek(), c.after) << c.start << " until " << c.deadline;
  }
}

TEST(ManualClock, ScopedInstallRestoresPrevious) {
  plat::Clock* steady = &plat::ActiveClock();
  {
    plat::ScopedManualClock manual(500);
    EXPECT_EQ(plat::ActiveClock().Now(), 500u);
    manual->Advance(20);
    EXPECT_EQ(plat::ActiveClock().Now(), 520u);
  }
  EXPECT_EQ(&plat::ActiveClock(), steady);
}

TEST(ManualClock, ReadersOnOtherThreadsSeeAdvances) {
  plat::ManualClock clock(0);
  std::thread waiter([&] { clock.BusyWaitUntil(1000); });
  for (int i = 0; i < 100; ++i) clock.Advance(10);
  waiter.join();
  EXPECT_EQ(clock.Peek(), 1000u);
}

}  // namespace
