#include <gtest/gtest.h>

#include "landwright/editor/mapdata/tests/brush_fixture.h"

namespace {

// Every hill point of the largest map raised a level and lowered again: the
// spreading between neighbours comes to an end.
TEST(BrushScripts, RaisingAndLoweringAWholeLargeMapEnds) {
  BrushWorld world(256, 2);
  const int w = world.hill.GridWidth(), h = world.hill.GridHeight();
  auto everyArea = [&](auto edit) {
    for (int y = 0; y < h + 8; y += 16)
      for (int x = (y / 16) % 2 * 8; x < w + 8; x += 16) edit(x, y);
  };
  everyArea([&](int x, int y) { world.hill.PaintHillLevel(x, y, 1, 19, true); });
  for (int y = 0; y < h; ++y)
    for (int x = y % 2; x < w; x += 2) ASSERT_EQ(HillPointLevel(*world.hill.HillPointAt(x, y)), 1) << x << "," << y;
  everyArea([&](int x, int y) { world.hill.LowerHillArea(x, y, 19); });
  for (int y = 0; y < h; ++y)
    for (int x = y % 2; x < w; x += 2) ASSERT_EQ(HillPointLevel(*world.hill.HillPointAt(x, y)), 0) << x << "," << y;
}

}  // namespace
