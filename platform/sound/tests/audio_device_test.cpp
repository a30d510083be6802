// The same buffers played through SDL's dummy audio driver: its device thread
// calls the mixer, and the test waits for the blocks it delivers.
#include "platform/sound/audio_device.h"

#include <gtest/gtest.h>

#include "platform/sound/direct_sound.h"

namespace plat {
namespace {

std::unique_ptr<DirectSound> OpenDummy() {
  SoundOptions options;
  options.output = SoundOutput::kDevice;
  options.driver = "dummy";
  options.blockFrames = 512;
  std::unique_ptr<DirectSound> ds;
  EXPECT_EQ(DirectSound::Create(options, &ds), DS_OK);
  return ds;
}

TEST(AudioDevice, DummyDriverPlaysABufferToItsEnd) {
  auto ds = OpenDummy();
  ASSERT_TRUE(ds);
  ASSERT_NE(ds->device(), nullptr);
  const WaveFormat format = MakePcmFormat(1, 22050, 16);
  std::unique_ptr<SoundBuffer> buffer;
  ASSERT_EQ(ds->CreateSoundBuffer({DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 400, &format}, &buffer), DS_OK);
  ASSERT_EQ(buffer->SetVolume(-300), DS_OK);
  ASSERT_EQ(buffer->Play(0), DS_OK);
  // 200 frames at 22050 last 400 output frames: the next full block after the
  // one in progress ends it.
  ds->device()->WaitForBlocks(3);
  uint32_t status = 1;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(ds->mixer()->PlayingVoices(), 0u);
}

TEST(AudioDevice, LoopingDuplicatesChangeWhileTheDeviceMixes) {
  auto ds = OpenDummy();
  ASSERT_TRUE(ds);
  const WaveFormat format = MakePcmFormat(2, 44100, 16);
  std::unique_ptr<SoundBuffer> original;
  ASSERT_EQ(ds->CreateSoundBuffer({DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 4000, &format}, &original), DS_OK);
  std::vector<std::unique_ptr<SoundBuffer>> copies(8);
  for (auto& copy : copies) {
    ASSERT_EQ(ds->DuplicateSoundBuffer(*original, &copy), DS_OK);
    ASSERT_EQ(copy->Play(DSBPLAY_LOOPING), DS_OK);
  }
  for (int i = 0; i < 3; ++i) {
    for (auto& copy : copies) copy->SetPan(i * 1000 - 1000);
    ds->device()->WaitForBlocks(1);
  }
  EXPECT_EQ(ds->mixer()->PlayingVoices(), 8u);
  copies.clear();
  EXPECT_EQ(ds->mixer()->PlayingVoices(), 0u);
}

TEST(AudioDevice, OpeningAlsaWithoutASoundCardWritesNothingToStandardError) {
  // The test machines have no sound card; where one is there, it opens.
  ::testing::internal::CaptureStderr();
  SoundOptions options;
  options.output = SoundOutput::kDevice;
  options.driver = "alsa";
  std::unique_ptr<DirectSound> ds;
  DirectSound::Create(options, &ds);
  ds.reset();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AudioDevice, NoDeviceMeansNoSoundObject) {
  SoundOptions options;
  options.driver = "no-such-driver";
  std::unique_ptr<DirectSound> ds;
  EXPECT_EQ(DirectSound::Create(options, &ds), DSERR_NODRIVER);
  EXPECT_FALSE(ds);
}

}  // namespace
}  // namespace plat
