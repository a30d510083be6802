/*
 * Turns volumes, pans and linear levels into pairs of fixed-point gains. Both gain functions limit
 * their inputs first and then round through the same helper, so a gain stays between 0 and
 * kUnityGain.
 */
#include "platform/sound/volume.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/sound_types.h"

namespace plat {

double VolumeToAmplitude(int32_t hundredthsDb) {
  if (hundredthsDb <= DSBVOLUME_MIN) return 0.0;
  if (hundredthsDb >= 0) return 1.0;
  // Twenty decibels are a factor of ten in amplitude, hence 2000 hundredths: -2000 gives 0.1.
  return std::pow(10.0, hundredthsDb / 2000.0);
}

// Rounds to the nearest step: 0.316228 becomes 20724.
static int32_t ToFixed(double factor) { return static_cast<int32_t>(std::lround(factor * kUnityGain)); }

StereoGain GainForVolumePan(int32_t volume, int32_t pan) {
  volume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  pan = std::clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
  const double base = VolumeToAmplitude(volume);
  double left = base;
  double right = base;
  // The far channel is lowered by |pan| on top of the volume.
  if (pan < 0) right = VolumeToAmplitude(volume + pan);
  if (pan > 0) left = VolumeToAmplitude(volume - pan);
  return {ToFixed(left), ToFixed(right)};
}

StereoGain GainForLevels(double left, double right) {
  return {ToFixed(std::clamp(left, 0.0, 1.0)), ToFixed(std::clamp(right, 0.0, 1.0))};
}

}  // namespace plat
