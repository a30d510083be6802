// Loudness conversions of the mixer: volumes in hundredths of a decibel (0 full,
// -10000 silent) and pans in the same unit become linear gains in 16.16 fixed
// point. A pan attenuates only the far channel: a pan of p < 0 lowers the right
// channel by |p| hundredths of a decibel, p > 0 the left channel by p.
#pragma once

#include <cstdint>

namespace plat {

constexpr int32_t kUnityGain = 1 << 16;

struct StereoGain {
  int32_t left = kUnityGain;
  int32_t right = kUnityGain;
};

// 10^(hundredthsDb / 2000) as a linear factor; 0 at -10000 and below, 1 at 0 and above.
double VolumeToAmplitude(int32_t hundredthsDb);

// The channel gains of a volume and a pan (both clamped to -10000..10000).
StereoGain GainForVolumePan(int32_t volume, int32_t pan);

// The channel gains of two linear levels (0 silent, 1 full; clamped to 0..1).
StereoGain GainForLevels(double left, double right);

}  // namespace plat
