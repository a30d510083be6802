/*
 * Tests SoundEffectsLoad on sound archives written into a temporary game folder. The fixture turns
 * gSoundEnabled off before each test, so a true value can come only from the load; tests that need
 * channels call StartSound before it. A complete archive fills the slots and turns sound on, and a
 * damaged or short one leaves it off.
 */
#include "game/media/sound_effects.h"

#include <gtest/gtest.h>

#include "w95_lib/members/content_members.h"
#include "platform/sound/mixer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"

namespace {

class SoundEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { gSoundEnabled = false; }
  void TearDown() override {
    SoundShutdown();
    gSoundEnabled = false;
  }
  static void StartSound() {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(options));
  }
  // Members 0 .. count - 1 of the sound archive, member `bad` not a WAVE.
  static void WriteEffects(uint32_t count, uint32_t bad = UINT32_MAX) {
    const std::string wave = WaveBuild(1, 22050, 16, std::string(64, '\x10'));
    for (uint32_t n = 0; n < count; ++n) {
      const std::string bytes = n == bad ? std::string("not a wave") : wave;
      ASSERT_TRUE(ArchiveAddEntry(content::kSoundArchive, "fx", bytes.data(), static_cast<uint32_t>(bytes.size()), 8,
                                  ARCHIVE_STORED));
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(SoundEffectsTest, TheThirtyThreeEffectsTakeTheSlotsOfTheirNumbers) {
  StartSound();
  ASSERT_GE(SoundAllocSlot(), 0);  // a slot from before is freed first
  WriteEffects(content::kFixedSoundCount);
  EXPECT_TRUE(SoundEffectsLoad());
  EXPECT_TRUE(gSoundEnabled);
  // The next free slot is 33, which shows that the effects took exactly 0-32.
  EXPECT_EQ(SoundAllocSlot(), 33);
}

TEST_F(SoundEffectsTest, AFailingOrMissingEffectLeavesSoundOff) {
  StartSound();
  WriteEffects(content::kFixedSoundCount, 17);
  EXPECT_FALSE(SoundEffectsLoad());
  EXPECT_FALSE(gSoundEnabled);
  // Entries are appended, so the old archive has to go first. The new one lacks its last effect,
  // number 32.
  std::filesystem::remove(dir_.path() / content::kSoundArchive);
  WriteEffects(32);
  EXPECT_FALSE(SoundEffectsLoad());
  EXPECT_FALSE(gSoundEnabled);
}

TEST_F(SoundEffectsTest, WithoutASoundDeviceNothingIsLoadedAndSoundStaysOff) {
  // No device is not a failure: the call returns true yet leaves sound off.
  EXPECT_TRUE(SoundEffectsLoad());
  EXPECT_FALSE(gSoundEnabled);
}

}  // namespace
