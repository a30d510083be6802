#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "w95_lib/sound/tests/sound_test_support.h"

namespace {

using namespace sound_test;

TEST_F(SoundTest, InitSetsUpThePrimaryBuffer) {
  EXPECT_TRUE(SoundReady());
  EXPECT_EQ(gSoundChannels.primaryRate, 22050u);
  plat::WaveFormat f;
  ASSERT_EQ(gSoundChannels.primary->GetFormat(&f), plat::DS_OK);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.avgBytesPerSec, 88200u);
  uint32_t status = 0;
  gSoundChannels.primary->GetStatus(&status);
  EXPECT_EQ(status, plat::DSBSTATUS_PLAYING | plat::DSBSTATUS_LOOPING);
  ASSERT_NE(SoundMixer(), nullptr);
  EXPECT_EQ(SoundMixer()->outputRate(), kMixRate);
}

TEST_F(SoundTest, WithoutSoundEverythingIsSilent) {
  const int32_t slot = LoadLevel(100, 1000);
  ASSERT_EQ(slot, 0);
  SoundShutdown();
  EXPECT_FALSE(SoundReady());
  EXPECT_EQ(SoundMixer(), nullptr);
  EXPECT_EQ(LoadLevel(100, 1000), -1);
  WriteArchive("VK7_05.QVC", {WaveBuild(1, 22050, 16, Level16(100, 5))});
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 0), -1);
  EXPECT_FALSE(SoundCreateBuffer(0, 100, 22050, 16, 1, 0));
  SoundPlay(0, 0);
  SoundPlayDuplicate(0);
  SoundSetVolume(0, -100);
  SoundSetPan(0, 100);
  EXPECT_EQ(gSoundChannels.slotCount, 0);
  // A device that does not open leaves sound off.
  plat::SoundOptions options;
  options.driver = "no-such-driver";
  EXPECT_FALSE(SoundInit(options));
  EXPECT_FALSE(SoundReady());
}

TEST_F(SoundTest, DuplicatePlaysAtTheSlotsVolumeAndPan) {
  const int32_t slot = LoadLevel(4000, 20000);
  ASSERT_GE(slot, 0);
  SoundSetVolume(slot, -600);
  SoundPlayDuplicate(slot);
  auto out = Mix(100);
  EXPECT_NEAR(out[0] / 20000.0, 0.5, 0.005);  // -6 dB: half the amplitude
  EXPECT_EQ(out[0], out[1]);

  // A later change of the slot does not reach the duplicate already playing.
  SoundSetVolume(slot, 0);
  SoundSetPan(slot, -1000);
  SoundPlayDuplicate(slot);
  out = Mix(100);
  const double left = out[0] / 20000.0, right = out[1] / 20000.0;
  EXPECT_NEAR(left, 1.0 + 0.501, 0.005);
  EXPECT_NEAR(right, std::pow(10.0, -0.5) + 0.501, 0.005);  // the new one 10 dB down on the right
  EXPECT_EQ(gSoundChannels.lastResult, plat::DS_OK);
}

TEST_F(SoundTest, TheTwentyFifthDuplicateIsDroppedAndNoneIsCut) {
  const int32_t shortSound = LoadLevel(100, 1000);
  const int32_t longSound = LoadLevel(5000, 10);
  ASSERT_GE(longSound, 0);
  SoundPlayDuplicate(shortSound);
  for (int i = 0; i < 23; ++i) SoundPlayDuplicate(longSound);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 24u);
  auto out = Mix(50);
  EXPECT_EQ(out[0], 1000 + 23 * 10);

  SoundPlayDuplicate(longSound);  // the 25th: dropped
  SoundPlayDuplicate(longSound);  // and the next, nothing having ended
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 24u);
  out = Mix(50);
  EXPECT_EQ(out[0], 1000 + 23 * 10);  // every voice sounds on, none restarted or cut
  EXPECT_EQ(out[49 * 2], 1000 + 23 * 10);

  out = Mix(10);  // the short sound has ended
  EXPECT_EQ(out[0], 23 * 10);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 23u);
  SoundPlayDuplicate(longSound);  // its place is free again
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 24u);
  EXPECT_EQ(Mix(1)[0], 24 * 10);
}

TEST_F(SoundTest, OwnBufferPlaysOnceOrLooped) {
  const int32_t slot = LoadLevel(100, 700);
  SoundPlay(slot, plat::DSBPLAY_LOOPING);
  EXPECT_EQ(Mix(1000)[999 * 2], 700);
  SoundPlay(slot, 0);  // playing on, now to its end
  Mix(200);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
  SoundPlay(slot, 0);
  EXPECT_EQ(Mix(1)[0], 700);
}

// A batch of plays does what the volume, pan and duplicate calls do in turn:
// a value out of range is refused on its own, an empty slot fails the call and
// the rest still play.
TEST_F(SoundTest, PlaysAtLevelsMatchTheCallsOneByOne) {
  const int32_t slot = LoadLevel(4000, 20000);
  ASSERT_GE(slot, 0);
  SoundSetPan(slot, -1000);
  const SoundPlayAt plays[] = {{slot, -600, 20000}, {slot + 1, 0, 0}, {slot, -600, 0}};
  SoundPlayDuplicatesAt(plays);
  EXPECT_EQ(gSoundChannels.lastResult, plat::DS_OK);
  int32_t volume = 0, pan = 0;
  gSoundChannels.slots[slot]->GetVolume(&volume);
  gSoundChannels.slots[slot]->GetPan(&pan);
  EXPECT_EQ(volume, -600);
  EXPECT_EQ(pan, 0);
  const auto out = Mix(100);
  // The first at -6 dB kept the old pan (10 dB down on the right), the last
  // at -6 dB centred.
  EXPECT_NEAR(out[0] / 20000.0, 0.501 + 0.501, 0.005);
  EXPECT_NEAR(out[1] / 20000.0, 0.501 * std::pow(10.0, -0.5) + 0.501, 0.005);

  SoundPlayDuplicatesAt({{{slot, -600, 20000}}});
  EXPECT_EQ(gSoundChannels.lastResult, plat::DS_OK) << "the play's own result comes last";
  const SoundPlayAt empty{slot + 1, 0, 0};
  SoundPlayDuplicatesAt({&empty, 1});
  EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL);
}

TEST_F(SoundTest, EmptySlotsRecordInvalidCall) {
  for (int32_t slot : {-1, 0, 5, SOUND_SLOT_COUNT}) {
    gSoundChannels.lastResult = plat::DS_OK;
    SoundPlay(slot, 0);
    EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL) << slot;
    gSoundChannels.lastResult = plat::DS_OK;
    SoundPlayDuplicate(slot);
    EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL) << slot;
    gSoundChannels.lastResult = plat::DS_OK;
    SoundSetVolume(slot, -100);
    EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL) << slot;
    gSoundChannels.lastResult = plat::DS_OK;
    SoundSetPan(slot, 100);
    EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL) << slot;
  }
  // Allocated but without a buffer: the same.
  ASSERT_EQ(SoundAllocSlot(), 0);
  SoundPlayDuplicate(0);
  EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
}

TEST_F(SoundTest, SlotsAreTakenUpwardsAndReleasedFromTheEnd) {
  for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) ASSERT_EQ(SoundAllocSlot(), i);
  EXPECT_EQ(SoundAllocSlot(), -1);  // the 811th
  // Loaders then fail at once, without reading.
  dir_.Write("a.wav", WaveBuild(1, 22050, 16, Level16(100, 1)));
  plat::fs::File f = plat::fs::OpenRead(dir_.path(), "a.wav");
  EXPECT_EQ(WaveLoadFromHandle(f), -1);
  EXPECT_EQ(f.Tell(), 0);
  EXPECT_EQ(gSoundChannels.slotCount, SOUND_SLOT_COUNT);

  SoundFreeSlotsFrom(800);
  EXPECT_EQ(gSoundChannels.slotCount, 800);
  SoundFreeSlotsFrom(900);  // not below the count: nothing
  EXPECT_EQ(gSoundChannels.slotCount, 800);
  EXPECT_EQ(SoundAllocSlot(), 800);
  SoundFreeAllSlots();
  EXPECT_EQ(gSoundChannels.slotCount, 0);
}

TEST_F(SoundTest, ReleasingASlotLeavesItsPlayingDuplicates) {
  const int32_t slot = LoadLevel(1000, 300);
  SoundPlayDuplicate(slot);
  SoundFreeAllSlots();
  EXPECT_EQ(Mix(1)[0], 300);
}

// The window thread plays button sounds while the game thread plays and
// loads, and the device thread mixes.
TEST_F(SoundTest, WindowGameAndDeviceThreads) {
  const int32_t button = LoadLevel(64, 100);
  const int32_t effect = LoadLevel(64, 200);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<int16_t> out(128 * 2);
    auto mixer = SoundMixer();
    while (!done.load()) mixer->Mix(out.data(), 128);
  });
  std::thread window([&] {
    for (int i = 0; i < 500; ++i) {
      SoundSetVolume(button, 0);
      SoundSetPan(button, 0);
      SoundPlayDuplicate(button);
    }
  });
  for (int i = 0; i < 300; ++i) {
    SoundSetVolume(effect, -(i % 20) * 100);
    SoundSetPan(effect, (i % 3 - 1) * 1000);
    SoundPlayDuplicate(effect);
    if (i % 50 == 0) {
      const int32_t extra = LoadLevel(32, 1);
      ASSERT_GE(extra, 0);
      SoundFreeSlotsFrom(extra);
    }
  }
  window.join();
  done = true;
  device.join();
  EXPECT_EQ(gSoundChannels.slotCount, 2);
}

// The same plays through SDL's dummy device: its thread mixes.
TEST(SoundDevice, DummyDriverPlaysDuplicatesToTheirEnd) {
  plat::SoundOptions options;
  options.driver = "dummy";
  options.blockFrames = 512;
  ASSERT_TRUE(SoundInit(options));
  const int32_t slot = SoundAllocSlot();
  ASSERT_TRUE(SoundCreateBuffer(slot, 400, 22050, 16, 1, 0));
  SoundSetVolume(slot, -600);
  for (int i = 0; i < 3; ++i) SoundPlayDuplicate(slot);
  EXPECT_EQ(gSoundChannels.lastResult, plat::DS_OK);
  gSoundChannels.directSound->device()->WaitForBlocks(3);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
  SoundPlayDuplicate(slot);  // reaps the three finished ones
  int held = 0;
  for (auto& d : gSoundChannels.duplicates) held += d != nullptr;
  EXPECT_EQ(held, 1);
  SoundShutdown();
}

}  // namespace
