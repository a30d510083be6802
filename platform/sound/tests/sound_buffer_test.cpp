// Buffers played through the mixer without a device: the test drives the mixer.
#include "platform/sound/sound_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sound/direct_sound.h"

namespace plat {
namespace {

constexpr uint32_t kRate = 44100;

// Each test gets its own sound object with manual output. No device thread exists, so playback
// advances exactly by the frames a test passes to Mix, and positions can be checked to the frame.
class SoundBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundOptions options;
    options.output = SoundOutput::kManual;
    options.rate = kRate;
    ASSERT_EQ(DirectSound::Create(options, &ds_), DS_OK);
  }

  // A secondary buffer holding `samples` (16-bit, `channels` interleaved).
  std::unique_ptr<SoundBuffer> Make16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                                      uint32_t caps = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN) {
    const WaveFormat format = MakePcmFormat(channels, rate, 16);
    BufferDesc desc;
    desc.flags = caps;
    // The size is in bytes, two for each 16-bit sample, whatever the number of channels.
    desc.bufferBytes = static_cast<uint32_t>(samples.size() * 2);
    desc.format = &format;
    std::unique_ptr<SoundBuffer> buffer;
    EXPECT_EQ(ds_->CreateSoundBuffer(desc, &buffer), DS_OK);
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // A lock of the whole buffer from offset 0 does not wrap, so all the bytes are in the first
    // part and the copy needs `p1` alone.
    EXPECT_EQ(buffer->Lock(0, desc.bufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, samples.data(), n1);
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    return buffer;
  }

  std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    ds_->mixer()->Mix(out.data(), frames);
    return out;
  }

  // Tests the playing bit by itself, so a looping buffer, which has a second bit set, counts as
  // playing too.
  bool Playing(SoundBuffer& b) {
    uint32_t status = 0;
    EXPECT_EQ(b.GetStatus(&status), DS_OK);
    return (status & DSBSTATUS_PLAYING) != 0;
  }

  std::unique_ptr<DirectSound> ds_;
};

// -600 gives 10^(-0.3) = 0.501, not exactly a half, which the tolerance of 0.005 allows for. A
// mono sample goes to both channels with the same gain, so left and right must be equal.
TEST_F(SoundBufferTest, VolumeOfMinus600PlaysAtHalfAmplitude) {
  auto buffer = Make16(std::vector<int16_t>(4096, 20000), 1, kRate);
  ASSERT_EQ(buffer->SetVolume(-600), DS_OK);
  ASSERT_EQ(buffer->Play(0), DS_OK);
  const auto out = Mix(1000);
  for (size_t i = 0; i < 1000; ++i) {
    EXPECT_NEAR(out[i * 2] / 20000.0, 0.5, 0.005) << i;
    EXPECT_EQ(out[i * 2], out[i * 2 + 1]);
  }
}

// The near channel must stay untouched at exactly 20000; the far one is multiplied by
// 10^(-1000/2000), about 0.316.
TEST_F(SoundBufferTest, PanOfMinus1000KeepsLeftAndLowersRightByTenDecibels) {
  auto buffer = Make16(std::vector<int16_t>(4096, 20000), 1, kRate);
  ASSERT_EQ(buffer->SetPan(-1000), DS_OK);
  ASSERT_EQ(buffer->Play(0), DS_OK);
  const auto out = Mix(100);
  EXPECT_EQ(out[0], 20000);
  EXPECT_NEAR(out[1] / 20000.0, std::pow(10.0, -0.5), 0.003);
}

// Counts sign changes of the left channel.
int ZeroCrossings(const std::vector<int16_t>& stereo) {
  // Samples are interleaved, so a step of 2 stays on the left channel. Zero counts as positive,
  // and an empty or one-frame block gives 0.
  int crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) {
    if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
  }
  return crossings;
}

TEST_F(SoundBufferTest, FrequencyChangesThePitch) {
  // One second of a 441 Hz tone at 22050 frames a second.
  std::vector<int16_t> tone(22050);
  // The buffer holds 441 whole cycles of 50 frames, so the loop joins without a jump. The phase of
  // 0.1 keeps samples off the zero line, where rounding could decide the sign.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 441 * i / 22050.0 + 0.1));
  const uint32_t caps = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

  struct Case {
    uint32_t frequency;
    double hertz;
  };
  // Frequency 0 means the format's own 22050, so the tone stays at 441 Hz; 44100 doubles it and
  // 11025 halves it.
  for (const Case c : {Case{0, 441}, Case{44100, 882}, Case{11025, 220.5}}) {
    auto buffer = Make16(tone, 1, 22050, caps);
    ASSERT_EQ(buffer->SetFrequency(c.frequency), DS_OK);
    ASSERT_EQ(buffer->Play(DSBPLAY_LOOPING), DS_OK);
    const auto out = Mix(kRate / 4);  // a quarter of a second
    // A cycle has two crossings and the block lasts a quarter of a second, so hertz = crossings *
    // 4 / 2. One crossing more or less at the block's edges moves the result by 2, within the
    // tolerance of 4.
    EXPECT_NEAR(ZeroCrossings(out) * 2.0, c.hertz, 4.0) << c.frequency;
  }
}

TEST_F(SoundBufferTest, FrequencyChangesHowLongASoundLasts) {
  auto buffer = Make16(std::vector<int16_t>(1000, 100), 1, kRate, DSBCAPS_CTRLFREQUENCY);
  ASSERT_EQ(buffer->SetFrequency(kRate * 2), DS_OK);
  ASSERT_EQ(buffer->Play(0), DS_OK);
  // At twice the output rate the 1000 frames last 500 outputs. After 499 of them two source frames
  // are left, so the buffer still plays; the next output uses them up and the one after it is
  // silent.
  Mix(499);
  EXPECT_TRUE(Playing(*buffer));
  const auto out = Mix(2);
  EXPECT_FALSE(Playing(*buffer));
  EXPECT_EQ(out[2], 0);  // past the end: silence
}

TEST_F(SoundBufferTest, OneShotEndsAndLoopGoesOn) {
  auto once = Make16(std::vector<int16_t>(300, 1000), 1, kRate);
  auto loop = Make16(std::vector<int16_t>(300, 2000), 1, kRate);
  ASSERT_EQ(once->Play(0), DS_OK);
  ASSERT_EQ(loop->Play(DSBPLAY_LOOPING), DS_OK);
  uint32_t status = 0;
  ASSERT_EQ(loop->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  const auto out = Mix(1000);
  // Output 299 is the last frame of the one-shot, 1000 + 2000 = 3000. From 300 on the loop is
  // heard alone, and it still sounds at 999, in its fourth pass.
  EXPECT_EQ(out[2 * 299], 3000);
  EXPECT_EQ(out[2 * 300], 2000);
  EXPECT_EQ(out[2 * 999], 2000);
  EXPECT_FALSE(Playing(*once));
  EXPECT_TRUE(Playing(*loop));
  EXPECT_EQ(ds_->mixer()->PlayingVoices(), 1u);
  ASSERT_EQ(loop->Stop(), DS_OK);
  EXPECT_FALSE(Playing(*loop));
  EXPECT_EQ(Mix(10)[0], 0);
  // A finished sound played again starts from its beginning.
  ASSERT_EQ(once->Play(0), DS_OK);
  EXPECT_EQ(Mix(10)[0], 1000);
}

TEST_F(SoundBufferTest, FormatsReachTheOutputAsSigned16Bit) {
  struct Case {
    uint16_t channels, bits;
    std::vector<uint8_t> bytes;
    int16_t left, right;
  };
  // Eight-bit samples are unsigned around 0x80: 0xC0 is 0x40 above it, which scales to 0x4000, and
  // 0x40 gives -0x4000. Sixteen-bit samples are little-endian and pass unchanged at full gain,
  // including both extremes.
  const Case cases[] = {
      {1, 8, {0xC0, 0xC0, 0xC0, 0xC0}, 0x4000, 0x4000},
      {2, 8, {0x40, 0xC0, 0x40, 0xC0}, -0x4000, 0x4000},
      {1, 16, {0x34, 0x12, 0x34, 0x12}, 0x1234, 0x1234},
      {2, 16, {0x00, 0x80, 0xFF, 0x7F}, -32768, 32767},
  };
  for (const Case& c : cases) {
    const WaveFormat format = MakePcmFormat(c.channels, kRate, c.bits);
    BufferDesc desc{DSBCAPS_CTRLVOLUME, static_cast<uint32_t>(c.bytes.size()), &format};
    std::unique_ptr<SoundBuffer> buffer;
    ASSERT_EQ(ds_->CreateSoundBuffer(desc, &buffer), DS_OK);
    void* p = nullptr;
    uint32_t n = 0;
    // With DSBLOCK_ENTIREBUFFER the length of 0 is not used and `n` comes back as the buffer's
    // size. There is no second part, so null is accepted for it.
    ASSERT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(p, c.bytes.data(), n);
    ASSERT_EQ(buffer->Play(0), DS_OK);
    const auto out = Mix(1);
    EXPECT_EQ(out[0], c.left) << c.channels << "x" << c.bits;
    EXPECT_EQ(out[1], c.right) << c.channels << "x" << c.bits;
  }
}

// The sum of 60000 does not fit in 16 bits; wrapping would give -5536, a loud click, instead of
// the maximum.
TEST_F(SoundBufferTest, SumsAreClampedToSixteenBits) {
  auto a = Make16(std::vector<int16_t>(10, 30000), 1, kRate);
  auto b = Make16(std::vector<int16_t>(10, 30000), 1, kRate);
  a->Play(0);
  b->Play(0);
  EXPECT_EQ(Mix(1)[0], 32767);
}

TEST_F(SoundBufferTest, DuplicatesShareSamplesAndKeepTheirOwnState) {
  auto original = Make16(std::vector<int16_t>(100, 10000), 1, kRate);
  ASSERT_EQ(original->SetVolume(-600), DS_OK);
  ASSERT_EQ(original->SetPan(500), DS_OK);
  std::unique_ptr<SoundBuffer> copy;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(*original, &copy), DS_OK);
  int32_t volume = 0, pan = 0;
  copy->GetVolume(&volume);
  copy->GetPan(&pan);
  // The duplicate starts with the volume and pan its original had at that moment.
  EXPECT_EQ(volume, -600);
  EXPECT_EQ(pan, 500);
  ASSERT_EQ(copy->SetVolume(0), DS_OK);
  ASSERT_EQ(copy->Play(0), DS_OK);
  EXPECT_FALSE(Playing(*original));
  // The pan of 500 lowers the left channel, so the right one shows the volume: 10000 proves that
  // the copy's own 0 applies, as the original's -600 would give about 5012.
  EXPECT_EQ(Mix(1)[1], 10000);
  // The original may go away while its duplicate still plays.
  original.reset();
  EXPECT_TRUE(Playing(*copy));
  EXPECT_EQ(Mix(1)[1], 10000);
}

TEST_F(SoundBufferTest, LockWrapsAroundTheEnd) {
  auto buffer = Make16(std::vector<int16_t>(8, 0), 1, kRate);
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // The buffer has 16 bytes. Eight bytes from offset 12 split into 12 to 15 and, after the wrap, 0
  // to 3, so the first pointer lies 12 bytes above the second. An offset equal to the size, or a
  // length above it, is refused.
  ASSERT_EQ(buffer->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 12);
  EXPECT_EQ(buffer->Lock(16, 2, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 18, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, RefusesWhatItCannotDo) {
  const WaveFormat good = MakePcmFormat(2, 22050, 16);
  WaveFormat threeChannels = MakePcmFormat(3, 22050, 16);
  WaveFormat twelveBits = MakePcmFormat(1, 22050, 12);
  WaveFormat compressed = good;
  compressed.formatTag = 2;
  struct Case {
    BufferDesc desc;
    HRESULT result;
  };
  // `good` has frames of 4 bytes: 402 bytes hold 100 frames and a remainder, while 2 bytes hold
  // none. A primary buffer must come without size and format, a secondary one needs both.
  const Case cases[] = {
      {{0, 400, &good}, DS_OK},
      {{0, 0, &good}, DSERR_INVALIDPARAM},
      {{0, 402, &good}, DS_OK},  // the partial last frame is never played
      {{0, 2, &good}, DSERR_INVALIDPARAM},
      {{0, 400, nullptr}, DSERR_INVALIDPARAM},
      {{0, 400, &threeChannels}, DSERR_INVALIDPARAM},
      {{0, 400, &twelveBits}, DSERR_INVALIDPARAM},
      {{0, 400, &compressed}, DSERR_INVALIDPARAM},
      {{DSBCAPS_PRIMARYBUFFER, 0, nullptr}, DS_OK},
      {{DSBCAPS_PRIMARYBUFFER, 400, &good}, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SoundBuffer> b;
    EXPECT_EQ(ds_->CreateSoundBuffer(c.desc, &b), c.result) << c.desc.flags << " " << c.desc.bufferBytes;
    // The pointer is filled in exactly when creation succeeds.
    EXPECT_EQ(b != nullptr, c.result == DS_OK);
  }

  auto plain = Make16(std::vector<int16_t>(8, 0), 1, kRate, 0);
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  // All controls are present here, so a refusal comes from the value, each being one step outside
  // its range. SetFormat is refused because this is a secondary buffer.
  auto full = Make16(std::vector<int16_t>(8, 0), 1, kRate,
                     DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY);
  EXPECT_EQ(full->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetFormat(&good), DSERR_INVALIDCALL);
}

TEST_F(SoundBufferTest, PrimaryBufferRecordsTheFormatAndPlaysLooped) {
  std::unique_ptr<SoundBuffer> primary;
  ASSERT_EQ(ds_->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary), DS_OK);
  const WaveFormat format = MakePcmFormat(2, 22050, 16);
  ASSERT_EQ(primary->SetFormat(&format), DS_OK);
  WaveFormat back;
  ASSERT_EQ(primary->GetFormat(&back), DS_OK);
  EXPECT_EQ(back.samplesPerSec, 22050u);
  EXPECT_EQ(back.blockAlign, 4u);
  ASSERT_EQ(primary->Play(DSBPLAY_LOOPING), DS_OK);
  uint32_t status = 0;
  primary->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // The primary buffer reports itself as playing but takes no voice in the mixer.
  EXPECT_EQ(ds_->mixer()->PlayingVoices(), 0u);
}

// Two threads play and change buffers while a third mixes, as the game thread,
// the window thread and the device thread do.
TEST_F(SoundBufferTest, PlaysFromTwoThreadsWhileAThirdMixes) {
  // At 64 frames the sound is shorter than one 256-frame block, so a copy may finish in the mixer
  // at any point of a player's round. Both players duplicate this one buffer, which is never
  // played itself.
  auto sound = Make16(std::vector<int16_t>(64, 1000), 1, kRate);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<int16_t> out(256 * 2);
    while (!done.load()) ds_->mixer()->Mix(out.data(), 256);
  });
  auto player = [&](int32_t pan) {
    for (int i = 0; i < 300; ++i) {
      // Each copy is destroyed at the end of its round, possibly while it still sounds, so
      // destruction has to take its voice out of a mixer that is running.
      std::unique_ptr<SoundBuffer> copy;
      ASSERT_EQ(ds_->DuplicateSoundBuffer(*sound, &copy), DS_OK);
      copy->SetPan(pan);
      copy->Play(0);
      uint32_t status = 0;
      copy->GetStatus(&status);
    }
  };
  std::thread window(player, -2000);
  player(2000);
  window.join();
  // The mixer keeps running until both players have finished; stopping it earlier would leave part
  // of their work without a competing thread.
  done = true;
  device.join();
  // All the copies are gone by now, so a voice still counted here would be one that outlived its
  // buffer.
  EXPECT_EQ(ds_->mixer()->PlayingVoices(), 0u);
}

}  // namespace
}  // namespace plat
