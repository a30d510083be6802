/*
 * Checks ApproxDistance against hand-worked cases, each under all four sign pairs and with the
 * axes swapped.
 */
#include <gtest/gtest.h>

#include "world/targeting/approx_distance.h"

TEST(ApproxDistanceTest, LargerAxisPlusAQuarterOfTheSmallerInEveryDirection) {
  struct Case {
    int32_t dx, dy, distance;
  };
  // The quarter is cut to an integer: 5,4 gives 5 + 1 = 6, but 3,4 stays 4.
  for (const Case& c : {Case{0, 0, 0}, Case{3, 4, 4}, Case{100, 100, 125}, Case{7, 0, 7}, Case{1, 3, 3},
                        Case{5, 4, 6}}) {
    for (int32_t sx : {1, -1})
      for (int32_t sy : {1, -1}) {
        EXPECT_EQ(ApproxDistance(sx * c.dx, sy * c.dy), c.distance) << c.dx << "," << c.dy;
        EXPECT_EQ(ApproxDistance(sy * c.dy, sx * c.dx), c.distance) << c.dy << "," << c.dx;
      }
  }
}
