// Streams fed with frames and consumed by the mixer, driven by the test.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/sound/mixer.h"

namespace plat {
namespace {

// Left counts up from `start` and right is its negative, so a sample's value tells which frame it
// came from and a swap of channels shows in the sign. Ramp(100, 1) runs from (1, -1) to (100,
// -100).
std::vector<int16_t> Ramp(size_t frames, int16_t start) {
  std::vector<int16_t> v(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    v[i * 2] = static_cast<int16_t>(start + i);
    v[i * 2 + 1] = static_cast<int16_t>(-(start + static_cast<int>(i)));
  }
  return v;
}

// The test takes the device's place here: a stream moves on by what each call asks for, with
// nothing consumed between calls.
std::vector<int16_t> Mix(Mixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(MixerStream, ConsumesPushedFramesAtItsRate) {
  auto mixer = std::make_shared<Mixer>(44100);
  MixerStream stream(mixer, 44100);
  const auto ramp = Ramp(100, 1);
  stream.Push(ramp.data(), 100);
  EXPECT_EQ(stream.Queued(), 100u);
  // Paused: nothing is taken.
  EXPECT_EQ(Mix(*mixer, 10)[0], 0);
  EXPECT_EQ(stream.Queued(), 100u);

  stream.SetPlaying(true);
  // At equal rates 60 output frames take 60 source frames: the last left sample is 1 + 59 = 60,
  // and 100 - 60 = 40 frames stay queued.
  const auto out = Mix(*mixer, 60);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[59 * 2], 60);
  EXPECT_EQ(stream.Consumed(), 60u);
  EXPECT_EQ(stream.Queued(), 40u);

  // Running dry plays silence and consumes no more than there was.
  const auto rest = Mix(*mixer, 60);
  // The 40 queued frames fill outputs 0 to 39; from output 40 on there is silence.
  EXPECT_EQ(rest[39 * 2], 100);
  EXPECT_EQ(rest[40 * 2], 0);
  EXPECT_EQ(stream.Consumed(), 100u);
  EXPECT_EQ(stream.Queued(), 0u);
}

TEST(MixerStream, RateAndGainApply) {
  auto mixer = std::make_shared<Mixer>(44100);
  MixerStream stream(mixer, 22050);
  const std::vector<int16_t> level(2000 * 2, 10000);
  stream.Push(level.data(), 2000);
  stream.SetGain(GainForLevels(0.5, 0.25));
  stream.SetPlaying(true);
  const auto out = Mix(*mixer, 1000);
  // 10000 * 0.5 = 5000 on the left and 10000 * 0.25 = 2500 on the right.
  EXPECT_EQ(out[0], 5000);
  EXPECT_EQ(out[1], 2500);
  EXPECT_EQ(stream.Consumed(), 500u);  // half as many source frames as output frames

  // 88200 / 44100 is two source frames per output frame, so 100 outputs add 200 to the 500 already
  // consumed.
  stream.SetRate(88200);
  Mix(*mixer, 100);
  EXPECT_EQ(stream.Consumed(), 700u);
  EXPECT_EQ(stream.rate(), 88200u);

  stream.Clear();
  EXPECT_EQ(stream.Queued(), 0u);
  stream.SetConsumed(0);
  EXPECT_EQ(stream.Consumed(), 0u);
}

TEST(MixerStream, ResamplesBetweenFrames) {
  auto mixer = std::make_shared<Mixer>(44100);
  MixerStream stream(mixer, 22050);
  const std::vector<int16_t> steps = {0, 0, 1000, 1000, 2000, 2000};
  stream.Push(steps.data(), 3);
  stream.SetPlaying(true);
  const auto out = Mix(*mixer, 4);
  // At half the output rate the outputs fall on source positions 0, 0.5, 1 and 1.5, and the odd
  // ones are halfway between their neighbours.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[4], 1000);
  EXPECT_EQ(out[6], 1500);
}

TEST(MixerStream, LongRunsKeepTheQueueBounded) {
  auto mixer = std::make_shared<Mixer>(44100);
  MixerStream stream(mixer, 44100);
  stream.SetPlaying(true);
  const auto block = Ramp(1000, 0);
  for (int i = 0; i < 200; ++i) {
    stream.Push(block.data(), 1000);
    const auto out = Mix(*mixer, 1000);
    // The last sample of each block must come out in the same round; a frame lost or left over
    // would shift it.
    ASSERT_EQ(out[2 * 999], 999);
  }
  EXPECT_EQ(stream.Consumed(), 200000u);
}

// The feeder on one thread, the mixer on another, as MusicServe and the device do.
TEST(MixerStream, FeederAndMixerOnTwoThreads) {
  auto mixer = std::make_shared<Mixer>(44100);
  MixerStream stream(mixer, 48000);
  stream.SetPlaying(true);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<int16_t> out(512 * 2);
    while (!done.load()) mixer->Mix(out.data(), 512);
  });
  const auto block = Ramp(1152, 0);
  for (int i = 0; i < 500; ++i) {
    stream.Push(block.data(), 1152);
    stream.SetGain(GainForLevels(i % 2 ? 0.5 : 1.0, 1.0));
    (void)stream.Queued();
  }
  // Without this store the device loop never ends and join() hangs; the join must come before
  // `stream` and `mixer` go out of scope.
  done = true;
  device.join();
  // How many blocks get mixed depends on scheduling, so just the upper bound is certain.
  EXPECT_LE(stream.Consumed(), 500u * 1152u);
}

}  // namespace
}  // namespace plat
