// The one software mixer of the process. Every playing sound (buffers and their
// duplicates, music streams, the sound of a movie) is a voice of this mixer;
// the audio device's thread asks it for frames of the device format (16-bit
// stereo at the mixer's rate), and tests and benchmarks call Mix directly.
//
// One lock guards the voices: the device thread holds it while mixing, and the
// game thread and the window thread (which plays button sounds) take it for
// every change of a voice's state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/volume.h"

namespace plat {

class Mixer;

// A source of frames mixed at the mixer's rate. State changes happen under the
// mixer's lock; MixInto runs under it too.
class MixerVoice {
 public:
  virtual ~MixerVoice() = default;

 protected:
  friend class Mixer;
  // Adds `frames` stereo frames to `acc` (interleaved left, right). Returns
  // false when the voice has finished and leaves the list of playing voices.
  virtual bool MixInto(int32_t* acc, size_t frames, uint32_t outputRate) = 0;

  bool listed_ = false;
};

class Mixer {
 public:
  explicit Mixer(uint32_t outputRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  uint32_t outputRate() const { return rate_; }

  // Fills `out` with `frames` stereo frames (interleaved, native-endian 16-bit).
  void Mix(int16_t* out, size_t frames);

  // Number of voices playing now.
  size_t PlayingVoices();

  // The lock of all voice state. Voices take it in their operations.
  std::mutex& mutex() { return mutex_; }

  // With the lock held: puts a voice on, or takes it off, the playing list.
  void AttachLocked(MixerVoice* voice);
  void DetachLocked(MixerVoice* voice);

  // How many times a voice has left the playing list, by ending or being
  // stopped: while it stays the same, every voice that played still plays.
  uint64_t voicesEnded() const { return ended_.load(std::memory_order_acquire); }

 private:
  static constexpr size_t kBlockFrames = 1024;
  void CountEndLocked() { ended_.store(ended_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  std::atomic<uint64_t> ended_{0};

  const uint32_t rate_;
  std::mutex mutex_;
  std::vector<MixerVoice*> playing_;
  std::vector<int32_t> acc_;
};

// 32.32 fixed-point step through a source of `sourceRate` frames per second for
// each output frame at `outputRate`.
inline uint64_t ResampleStep(uint32_t sourceRate, uint32_t outputRate) {
  return outputRate == 0 ? 0 : (static_cast<uint64_t>(sourceRate) << 32) / outputRate;
}

// A voice fed with 16-bit stereo frames at its own rate: the sound of music
// streams and movies. The feeder pushes decoded frames; the mixer consumes them
// at the stream's playback rate and plays silence when it runs dry.
class MixerStream final : private MixerVoice {
 public:
  MixerStream(std::shared_ptr<Mixer> mixer, uint32_t rate);
  ~MixerStream() override;
  MixerStream(const MixerStream&) = delete;
  MixerStream& operator=(const MixerStream&) = delete;

  // Appends interleaved stereo frames.
  void Push(const int16_t* frames, size_t count);
  // Frames pushed but not yet consumed.
  size_t Queued();
  // Drops every queued frame (before a seek).
  void Clear();

  // Consuming on or off; a stream starts paused.
  void SetPlaying(bool playing);
  bool playing();

  void SetGain(StereoGain gain);
  // Frames per second consumed while playing; 0 keeps the current rate.
  void SetRate(uint32_t rate);
  uint32_t rate();

  // Frames consumed since the last SetConsumed.
  uint64_t Consumed();
  void SetConsumed(uint64_t frames);

 private:
  bool MixInto(int32_t* acc, size_t frames, uint32_t outputRate) override;
  void CompactLocked();

  std::shared_ptr<Mixer> mixer_;
  std::vector<int16_t> samples_;  // interleaved, from `read_` frames on
  size_t read_ = 0;               // first unconsumed frame in samples_
  uint32_t fraction_ = 0;         // position between frame read_ and read_ + 1 (0.32)
  uint32_t rate_;
  StereoGain gain_;
  bool playing_ = false;
  uint64_t consumed_ = 0;
};

}  // namespace plat
