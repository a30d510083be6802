#include <gtest/gtest.h>

#include "landwright/editor/mapdata/tests/brush_fixture.h"

namespace {

// Every hill point of the far corner of the largest map (a sixteenth of it),
// where the lattice meets the end of its table on two sides, raised a level
// and lowered again: the spreading between neighbours comes to an end. Each
// stroke's spreading stays within a few brush widths of it, so the rest of the
// map would only repeat the same strokes; the near edges are those of every map
// size.
TEST(BrushScripts, RaisingAndLoweringTheFarCornerOfALargeMapEnds) {
  BrushWorld world(256, 2);
  const int w = world.hill.GridWidth(), h = world.hill.GridHeight();
  // Strokes sit on a staggered lattice 16 points apart; the corner starts on
  // it and the strokes start one lattice step before, so the corner's points
  // are covered exactly as on a whole map.
  const int x0 = w * 3 / 4 / 16 * 16, y0 = h * 3 / 4 / 16 * 16;
  auto everyArea = [&](auto edit) {
    for (int y = y0 - 16; y < h + 8; y += 16)
      for (int x = x0 - 16 + (y / 16) % 2 * 8; x < w + 8; x += 16)
        edit(x, y);
  };
  auto expectLevel = [&](int level) {
    for (int y = y0; y < h; ++y)
      for (int x = x0 + y % 2; x < w; x += 2)
        ASSERT_EQ(HillPointLevel(*world.hill.HillPointAt(x, y)), level)
            << x << "," << y;
  };
  everyArea(
      [&](int x, int y) { world.hill.PaintHillLevel(x, y, 1, 19, true); });
  expectLevel(1);
  everyArea([&](int x, int y) { world.hill.LowerHillArea(x, y, 19); });
  expectLevel(0);
}

} // namespace
