// Helpers of the sound channel tests: sound started without a device (the test
// drives the mixer), WAVE bytes and an archive of them in a temporary game folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound/mixer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"

namespace sound_test {

constexpr uint32_t kMixRate = 44100;

// `frames` mono 16-bit samples of one value.
inline std::string Level16(size_t frames, int16_t value) {
  std::string s(frames * 2, '\0');
  for (size_t i = 0; i < frames; ++i) {
    s[i * 2] = static_cast<char>(value & 0xFF);
    s[i * 2 + 1] = static_cast<char>((value >> 8) & 0xFF);
  }
  return s;
}

inline std::vector<int16_t> Mix(size_t frames) {
  std::vector<int16_t> out(frames * 2);
  SoundMixer()->Mix(out.data(), frames);
  return out;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    options.rate = kMixRate;
    ASSERT_TRUE(SoundInit(options));
  }
  void TearDown() override { SoundShutdown(); }

  // Loads WAVE bytes through a file handle; the slot or -1.
  int32_t LoadWave(const std::string& wave) {
    dir_.Write("load.wav", wave);
    plat::fs::File f = plat::fs::OpenRead(dir_.path(), "load.wav");
    return WaveLoadFromHandle(f);
  }
  // A slot holding `frames` frames of one level at the mixer's rate.
  int32_t LoadLevel(size_t frames, int16_t value) { return LoadWave(WaveBuild(1, kMixRate, 16, Level16(frames, value))); }

  // Writes members into an archive of the game folder.
  void WriteArchive(const std::string& name, const std::vector<std::string>& members, uint8_t method = 0) {
    for (size_t i = 0; i < members.size(); ++i) {
      ArchiveWriter w;
      ASSERT_TRUE(w.BeginEntry(name, "M" + std::to_string(i), 8, method));
      ASSERT_TRUE(w.WriteEntryData(members[i].data(), static_cast<uint32_t>(members[i].size())));
      ASSERT_TRUE(w.EndEntry());
      w.Close();
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

}  // namespace sound_test
