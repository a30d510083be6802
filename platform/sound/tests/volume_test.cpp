/*
 * Checks the conversions to amplitudes and fixed-point gains against tables of known values,
 * including inputs beyond the valid range.
 */
#include "platform/sound/volume.h"

#include <gtest/gtest.h>

#include "platform/sound/sound_types.h"

namespace plat {
namespace {

TEST(Volume, AmplitudeFollowsHundredthsOfADecibel) {
  struct Case {
    int32_t volume;
    double amplitude;
  };
  // -600 gives 10^(-0.3) = 0.501187. At -10000 the result is exactly 0 rather than 10^(-5), and a
  // positive volume does not amplify.
  const Case cases[] = {
      {0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-4000, 0.01}, {-10000, 0.0}, {-20000, 0.0}, {500, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(VolumeToAmplitude(c.volume), c.amplitude, 1e-6) << c.volume;
}

TEST(Volume, PanAttenuatesOnlyTheFarChannel) {
  struct Case {
    int32_t volume, pan;
    double left, right;
  };
  const Case cases[] = {
      {0, 0, 1.0, 1.0},
      {0, -1000, 1.0, 0.316228},
      {0, 1000, 0.316228, 1.0},
      {-600, -1000, 0.501187, 0.158489},
      {0, DSBPAN_LEFT, 1.0, 0.0},
      {0, DSBPAN_RIGHT, 0.0, 1.0},
      {-5000, -6000, 0.003162, 0.0},  // the sum passes -10000: silent
  };
  for (const Case& c : cases) {
    const StereoGain g = GainForVolumePan(c.volume, c.pan);
    // One step of the fixed-point gain is 1/65536, about 1.5e-5, so the tolerance covers the
    // rounding.
    EXPECT_NEAR(g.left / double(kUnityGain), c.left, 2e-5) << c.volume << " " << c.pan;
    EXPECT_NEAR(g.right / double(kUnityGain), c.right, 2e-5) << c.volume << " " << c.pan;
  }
}

// Levels are plain factors, not decibels: 0.5 becomes 32768.
TEST(Volume, LevelsAreLinearAndClamped) {
  EXPECT_EQ(GainForLevels(0.5, 0.25).left, kUnityGain / 2);
  EXPECT_EQ(GainForLevels(0.5, 0.25).right, kUnityGain / 4);
  EXPECT_EQ(GainForLevels(3.0, -1.0).left, kUnityGain);
  EXPECT_EQ(GainForLevels(3.0, -1.0).right, 0);
}

}  // namespace
}  // namespace plat
