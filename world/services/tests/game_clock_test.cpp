/*
 * Drives the game clock by setting the header block's tick by hand, and checks the seconds counted
 * and their text form.
 */
#include <gtest/gtest.h>

#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"

TEST(GameClockTest, SecondsCountOnEvery22ndTickUpOrDown) {
  MapHeaderBlockReset();
  gMapHeaderBlock.clockSeconds = 10;
  // Ticks 22, 44 and 66 take the clock from 10 to 13; counting down, ticks 88 and 110 then bring
  // it to 11.
  for (uint32_t tick = 1; tick <= 66; ++tick) {
    gMapHeaderBlock.tick = tick;
    GameClockTick();
  }
  EXPECT_EQ(gMapHeaderBlock.clockSeconds, 13);
  gMapHeaderBlock.clockCountdown = 1;
  for (uint32_t tick = 67; tick <= 110; ++tick) {
    gMapHeaderBlock.tick = tick;
    GameClockTick();
  }
  EXPECT_EQ(gMapHeaderBlock.clockSeconds, 11);
}

TEST(GameClockTest, TextShowsHoursOnlyWhenThereAreAny) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  for (const Case& c : {Case{3605, "1 : 0 : 5"}, Case{3599, "59 : 59"}, Case{0, "0 : 0"}, Case{61, "1 : 1"},
                        Case{36000 + 754, "10 : 12 : 34"}})
    EXPECT_EQ(GameClockFormat(c.seconds), c.text) << c.seconds;
}
