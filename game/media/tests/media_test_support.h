// What the media tests share: sound started without a device (the test runs
// the mixer), slots of one constant level, and a tone encoded as MP3 bytes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/media/media_writer.h"
#include "platform/sound/mixer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sound/tests/sound_test_support.h"
#include "w95_lib/wave_format/wave_format.h"

namespace media_test {

inline void StartManualSound(uint32_t rate = 44100) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  options.rate = rate;
  ASSERT_TRUE(SoundInit(options));
}

// Loads `count` slots, each `frames` mono frames of `level` at `rate`, into
// slots 0 .. count - 1.
inline void LoadLevelSlots(int32_t count, size_t frames, int16_t level, uint32_t rate = 22050) {
  const std::string wave = WaveBuild(1, rate, 16, sound_test::Level16(frames, level));
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(wave.data()), wave.size());
  for (int32_t n = 0; n < count; ++n) ASSERT_EQ(WaveLoadFromMemory(bytes), n);
}

// `ms` milliseconds of a sine tone at `rate`, stereo, as MP3 bytes.
inline std::string ToneMp3(uint32_t rate, uint32_t ms, double hertz, uint32_t bitRate) {
  std::vector<int16_t> tone(static_cast<size_t>(rate) * ms / 1000 * 2);
  for (size_t i = 0; i < tone.size() / 2; ++i) {
    tone[2 * i] = tone[2 * i + 1] = static_cast<int16_t>(5000 * std::sin(2 * M_PI * hertz * i / rate));
  }
  testsupport::TempGameDir scratch;
  EXPECT_TRUE(plat::media::WriteMp3File(scratch / "tone.mp3", tone.data(), tone.size() / 2, rate, bitRate));
  return scratch.Read("tone.mp3");
}

}  // namespace media_test
