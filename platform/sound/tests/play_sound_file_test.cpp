/*
 * Plays WAV files built in memory and written to a temporary directory. The fixture hands a sound
 * object with manual output to the player before each test, and nothing here drives its mixer, so
 * a started sound cannot run out in the middle of a test. One test covers the two modes for a
 * sound that is already playing, the other the files that must be refused.
 */
#include "platform/sound/play_sound_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sound/direct_sound.h"
#include "testsupport/temp_game_dir.h"

namespace {

// Copies the value's bytes in the machine's own order, which matches the file format on a
// little-endian machine.
std::string Le32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Le16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// A mono 16-bit PCM file, with an extra chunk before "fmt " as some writers put.
std::string WaveFile(size_t samples) {
  const std::string data(samples * 2, '\x10');
  std::string fmt = Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16);
  // The LIST chunk declares 3 bytes but takes up 4: RIFF chunks are padded to an even length, and
  // a reader that skips just 3 misses "fmt ".
  std::string body = "WAVE" + std::string("LIST") + Le32(3) + "abc" + '\0' + "fmt " + Le32(16) + fmt + "data" +
                     Le32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

class PlaySoundFileTest : public ::testing::Test {
 protected:
  PlaySoundFileTest() {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    std::unique_ptr<plat::DirectSound> sound;
    EXPECT_TRUE(plat::Succeeded(plat::DirectSound::Create(options, &sound)));
    plat::PlaySoundFileUse(std::move(sound));
    dir_.Write("a.wav", WaveFile(20000));
    dir_.Write("b.wav", WaveFile(100));
  }
  // Runs before `dir_` is destroyed, so the sound object is replaced while the files still exist.
  ~PlaySoundFileTest() override { plat::PlaySoundFileUse(nullptr); }
  testsupport::TempGameDir dir_;
};

TEST_F(PlaySoundFileTest, ReplacesOrDropsWhileOnePlays) {
  EXPECT_TRUE(plat::PlaySoundFile(dir_ / "a.wav"));
  EXPECT_TRUE(plat::PlaySoundFilePlaying());
  EXPECT_FALSE(plat::PlaySoundFile(dir_ / "b.wav", plat::SoundFileMode::kIfSilent));
  EXPECT_TRUE(plat::PlaySoundFile(dir_ / "b.wav", plat::SoundFileMode::kReplace));
  EXPECT_TRUE(plat::PlaySoundFilePlaying());
}

TEST_F(PlaySoundFileTest, RefusesWhatIsNotAPcmWave) {
  const std::string good = WaveFile(10);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case spoils one thing in a good file. "cut_data" drops 4 of the 20 data bytes while the
  // sizes still claim them. "not_pcm" overwrites the format tag at offset 32: 12 bytes of RIFF
  // header, 12 of LIST chunk and 8 of "fmt " header come before it.
  const Case cases[] = {
      {"empty", ""},
      {"not_riff", "RIFX" + good.substr(4)},
      {"cut_data", good.substr(0, good.size() - 4)},
      {"not_pcm", good.substr(0, 32) + Le16(2) + good.substr(34)},
  };
  for (const Case& c : cases) {
    dir_.Write("x.wav", c.bytes);
    EXPECT_FALSE(plat::PlaySoundFile(dir_ / "x.wav")) << c.what;
  }
  EXPECT_FALSE(plat::PlaySoundFile(dir_ / "missing.wav"));
}

}  // namespace
