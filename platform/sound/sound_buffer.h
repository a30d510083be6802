// A sound buffer: PCM samples in memory with their volume, pan, frequency and
// play state. Duplicates share the samples of their original and play them
// with their own state, so one sound can sound several times at once. The
// primary buffer holds no samples: it only records the output format the
// program asked for (the mixer always produces the device format).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/sound_types.h"

namespace plat {

class SoundBuffer final : private MixerVoice {
 public:
  ~SoundBuffer() override;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Starts playing from the current position; DSBPLAY_LOOPING repeats until
  // stopped. Playing a buffer that plays changes only the looping flag.
  HRESULT Play(uint32_t flags);
  // Stops; the position stays where it was.
  HRESULT Stop();
  HRESULT GetStatus(uint32_t* status);
  // Sets stopped[i] when buffers[i] neither plays nor loops (null entries are
  // left alone), reading all under one hold of the mixer's lock, so a search
  // through many duplicates locks once instead of once per buffer.
  // Returns the mixer's count of ended voices read with the states, or
  // kNoEndCount when the buffers are of more than one mixer or there are none.
  static uint64_t FindStopped(std::span<SoundBuffer* const> buffers, std::span<bool> stopped);
  static constexpr uint64_t kNoEndCount = ~uint64_t{0};
  // The count of ended voices of this buffer's mixer, read without the lock.
  uint64_t VoicesEnded() const { return mixer_->voicesEnded(); }

  HRESULT SetVolume(int32_t volume);  // -10000..0
  HRESULT GetVolume(int32_t* volume);
  HRESULT SetPan(int32_t pan);  // -10000..10000
  // SetVolume then SetPan under one hold of the mixer's lock, working out the
  // gains once; each value is checked on its own as they check it. The first
  // failure, else DS_OK.
  HRESULT SetVolumeAndPan(int32_t volume, int32_t pan);
  HRESULT GetPan(int32_t* pan);
  // Frames per second to play at; DSBFREQUENCY_ORIGINAL restores the format's rate.
  HRESULT SetFrequency(uint32_t frequency);
  HRESULT GetFrequency(uint32_t* frequency);

  // Play position in bytes from the start of the samples.
  HRESULT SetCurrentPosition(uint32_t bytes);
  HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write);

  // Hands out the samples from `offset` for `bytes` bytes: the first region up
  // to the end of the buffer, the second (or none) from its start.
  // DSBLOCK_ENTIREBUFFER takes the whole buffer. Writing a buffer while it (or
  // a duplicate) plays is not allowed.
  HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
               uint32_t flags);
  HRESULT Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);

  // Primary buffer only: the output format asked for.
  HRESULT SetFormat(const WaveFormat* format);
  HRESULT GetFormat(WaveFormat* format);

  uint32_t caps() const { return caps_; }
  uint32_t sizeBytes() const;

 private:
  friend class DirectSound;
  SoundBuffer(std::shared_ptr<Mixer> mixer, uint32_t caps, const WaveFormat& format,
              std::shared_ptr<std::vector<uint8_t>> data);

  bool MixInto(int32_t* acc, size_t frames, uint32_t outputRate) override;
  void UpdateStepLocked();
  // Takes each given level that passes its check and works the gains out
  // again when either changed. The first failure, else DS_OK.
  HRESULT SetLevelsLocked(std::optional<int32_t> volume, std::optional<int32_t> pan);
  bool SoundingLocked() const { return primary() ? playing_ : listed_; }
  bool primary() const { return (caps_ & DSBCAPS_PRIMARYBUFFER) != 0; }

  std::shared_ptr<Mixer> mixer_;
  const uint32_t caps_;
  WaveFormat format_;
  std::shared_ptr<std::vector<uint8_t>> data_;  // shared with duplicates
  uint32_t frames_ = 0;

  // Guarded by the mixer's lock.
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  uint32_t frequency_ = 0;  // 0: the format's rate
  StereoGain gain_;
  uint64_t position_ = 0;  // 32.32 frames
  uint64_t step_ = 0;
  uint32_t stepRate_ = 0;  // the output rate step_ was made for
  bool playing_ = false;
  bool looping_ = false;
};

}  // namespace plat
