// The sound object: creates buffers and duplicates over one mixer, and owns the
// audio device that plays the mixer. Created with an output kind: the device
// (SDL2), or none, where the caller drives the mixer itself (tests and
// benchmarks). When the device cannot be opened, creation fails and the
// program runs silent.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound/audio_device.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_buffer.h"
#include "platform/sound/sound_types.h"
#include "platform/win/win_types.h"

namespace plat {

enum class SoundOutput {
  kDevice,  // SDL2's audio device plays the mixer
  kManual,  // no device: the caller calls Mixer::Mix
};

struct SoundOptions {
  SoundOutput output = SoundOutput::kDevice;
  const char* driver = nullptr;  // SDL audio driver; nullptr: SDL's choice
  uint32_t rate = 44100;         // the mixer's output rate
  uint32_t blockFrames = 1024;   // frames per device block
};

class DirectSound {
 public:
  static HRESULT Create(const SoundOptions& options, std::unique_ptr<DirectSound>* out);
  ~DirectSound();
  DirectSound(const DirectSound&) = delete;
  DirectSound& operator=(const DirectSound&) = delete;

  // Accepted and recorded; sound is never exclusive here.
  HRESULT SetCooperativeLevel(HWND window, uint32_t level);

  // A primary buffer (DSBCAPS_PRIMARYBUFFER, no format) or a secondary buffer
  // of `bufferBytes` (DSBSIZE_MIN..DSBSIZE_MAX) bytes of PCM with 1-2 channels
  // of 8 or 16 bits at DSBFREQUENCY_MIN..MAX, whose samples start silent.
  HRESULT CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out);
  // A new buffer sharing the samples of `original`, with its volume, pan and
  // frequency, stopped at the start.
  HRESULT DuplicateSoundBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>* out);

  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }
  // The audio device, or nullptr for manual output.
  AudioDevice* device() const { return device_.get(); }

 private:
  DirectSound() = default;

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  HWND window_ = 0;
  uint32_t level_ = 0;
};

}  // namespace plat
