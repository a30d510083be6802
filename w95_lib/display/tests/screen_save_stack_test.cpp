/*
 * Fills the back surface with numbered pictures, pushes copies of them, and checks that pops bring
 * them back last in, first out. Depth and errors are read from gDisplayState. Popping an empty
 * stack or failing to create a copy must leave what was there before.
 */
#include <gtest/gtest.h>

#include "w95_lib/display/tests/display_layer_fixture.h"

namespace {

using displaylayertest::DisplayLayerFixture;

class ScreenSaveStackTest : public DisplayLayerFixture {
 protected:
  // Picture n: a different pattern for every n.
  static void PaintPicture(int n) {
    // 1009 is odd, so even after the cut to 16 bits two different picture numbers below 65536
    // differ at every pixel.
    PaintBack([n](int32_t x, int32_t y) { return static_cast<uint16_t>(n * 1009 + x * 3 + y * 800); });
  }
  static std::vector<uint16_t> Picture(int n) {
    PaintPicture(n);
    return BackPixels();
  }
};

TEST_F(ScreenSaveStackTest, PopsRestoreThePushedScreensInReverseOrderDeeperThanSeven) {
  constexpr int kDepth = 12;
  Start(false);
  for (int n = 1; n <= kDepth; ++n) {
    PaintPicture(n);
    ScreenPushCopy();
    EXPECT_EQ(gDisplayState.saveDepth(), static_cast<size_t>(n));
  }
  PaintPicture(0);  // what the deepest screen drew
  for (int n = kDepth; n >= 1; --n) {
    const std::vector<uint16_t> want = Picture(n);
    // Picture(n) has just left the expected image on the back surface; without this repaint a pop
    // that did nothing would pass.
    PaintPicture(0);
    ScreenPopCopy();
    ASSERT_TRUE(testsupport::Pixels16Equal("pop " + std::to_string(n), BackPixels(), want, 800, 600)) << n;
    EXPECT_EQ(gDisplayState.saveDepth(), static_cast<size_t>(n - 1));
  }
  // Popping an empty stack leaves the picture alone.
  PaintPicture(99);
  const auto before = BackPixels();
  ScreenPopCopy();
  EXPECT_EQ(BackPixels(), before);
}

TEST_F(ScreenSaveStackTest, APushThatCannotMakeItsCopyPushesNothing) {
  Start(true);
  const auto first = Picture(1);
  ScreenPushCopy();
  PaintPicture(2);
  plat::display_test::InjectCreateSurfaceFailure(1, plat::DDERR_OUTOFMEMORY);
  ScreenPushCopy();
  EXPECT_EQ(gDisplayState.lastResult.load(), plat::DDERR_OUTOFMEMORY);
  EXPECT_EQ(gDisplayState.saveDepth(), 1u);
  ScreenPopCopy();
  EXPECT_EQ(BackPixels(), first);
}

}  // namespace
