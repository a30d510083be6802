#include <gtest/gtest.h>

#include <algorithm>

#include "w95_lib/display/tests/display_layer_fixture.h"

namespace {

using displaylayertest::DisplayLayerFixture;

class ScreenFadeTest : public DisplayLayerFixture {};

// A pixel after k fade steps, from the channel levels: each level drops by one
// a step and stops at 0. In 5-6-5 green counts in its upper five bits (its
// lowest bit is gone after the first step); in 5-5-5 the unused top bit is
// gone after the first step.
uint16_t AfterSteps(uint16_t p, int k, bool is555) {
  auto down = [k](int level) { return std::max(level - k, 0); };
  if (is555) {
    const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    return static_cast<uint16_t>(down(r) << 10 | down(g) << 5 | down(b));
  }
  const int r = (p >> 11) & 31, g5 = (p >> 6) & 31, b = p & 31;
  return static_cast<uint16_t>(down(r) << 11 | down(g5) << 6 | down(b));
}

TEST_F(ScreenFadeTest, EveryPixelValueReachesBlackInThirtyTwoPresentedSteps) {
  for (plat::PixelLayout layout : {plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555}) {
    const bool is555 = layout == plat::PixelLayout::Rgb555;
    SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
    ResetAll();
    Start(false, 800, 600, layout);
    // Every 16-bit value appears on the back surface.
    uint16_t* back = Back();
    for (size_t i = 0; i < PixelCount(); ++i) back[i] = static_cast<uint16_t>(i * 40503u);
    const std::vector<uint16_t> start = BackPixels();

    // Each present asks the presenter for a repaint; the test takes every
    // presented frame at once.
    static std::vector<std::vector<uint16_t>>* frames;
    std::vector<std::vector<uint16_t>> shown;
    frames = &shown;
    plat::PrimaryFrame().TakeFramePending();  // the mode set's black screen
    plat::DisplaySetRepaintRequest([] {
      plat::PrimaryFrame frame;
      frame.TakeFramePending();
      frames->emplace_back(frame.pixels(), frame.pixels() + frame.width() * frame.height());
    });
    ScreenFadeOut();
    plat::DisplaySetRepaintRequest({});

    ASSERT_EQ(shown.size(), 32u);
    std::vector<uint16_t> want(start.size());
    for (int k = 1; k <= 32; ++k) {
      std::transform(start.begin(), start.end(), want.begin(), [&](uint16_t p) { return AfterSteps(p, k, is555); });
      ASSERT_TRUE(testsupport::Pixels16Equal("fade step " + std::to_string(k), shown[k - 1], want, 800, 600, Layout()))
          << "step " << k;
    }
    EXPECT_EQ(BackPixels(), std::vector<uint16_t>(PixelCount(), 0));
  }
}

TEST_F(ScreenFadeTest, TheFirstStepOfTheGreenRule) {
  struct Case {
    plat::PixelLayout layout;
    uint16_t before, after;
  };
  const Case cases[] = {
      {plat::PixelLayout::Rgb565, 0xFFFF, 0xF79E},  // red 0xF000, green 0x0780, blue 0x1E
      {plat::PixelLayout::Rgb565, 0x0020, 0x0000},  // the lowest green bit alone goes at once
      {plat::PixelLayout::Rgb565, 0x0060, 0x0000},  // green 0x40 steps to 0
      {plat::PixelLayout::Rgb565, 0x0801, 0x0000},
      {plat::PixelLayout::Rgb555, 0x7FFF, 0x7BDE},
      {plat::PixelLayout::Rgb555, 0x8020, 0x0000},  // the top bit and one green step
      {plat::PixelLayout::Rgb555, 0x0040, 0x0020},
  };
  for (const Case& c : cases) {
    ResetAll();
    Start(false, 640, 480, c.layout);
    std::fill_n(Back(), PixelCount(), c.before);
    static uint16_t firstShown;
    static int presents;
    presents = 0;
    plat::PrimaryFrame().TakeFramePending();  // the mode set's black screen
    plat::DisplaySetRepaintRequest([] {
      plat::PrimaryFrame frame;
      frame.TakeFramePending();
      if (++presents == 1) firstShown = frame.pixels()[0];
    });
    ScreenFadeOut();
    plat::DisplaySetRepaintRequest({});
    EXPECT_EQ(firstShown, c.after) << std::hex << c.before;
    EXPECT_EQ(presents, 32);
  }
}

}  // namespace
