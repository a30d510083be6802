/*
 * Builds the sound object and makes buffers that share its one mixer. Create makes the mixer first
 * and then, for device output, opens an audio device over it. Buffers and duplicates receive the
 * same shared mixer pointer, so they can outlive the sound object and still lock and leave a valid
 * mixer.
 */
#include "platform/sound/direct_sound.h"

#include <new>

namespace plat {

HRESULT DirectSound::Create(const SoundOptions& options, std::unique_ptr<DirectSound>* out) {
  // These refusals come before the reset, so *out keeps what it held; a later failure leaves it
  // null.
  if (out == nullptr || options.rate == 0) return DSERR_INVALIDPARAM;
  out->reset();
  std::unique_ptr<DirectSound> sound(new DirectSound);
  sound->mixer_ = std::make_shared<Mixer>(options.rate);
  if (options.output == SoundOutput::kDevice) {
    sound->device_ = AudioDevice::Open(sound->mixer_, options.driver, options.blockFrames);
    if (!sound->device_) return DSERR_NODRIVER;
  }
  *out = std::move(sound);
  return DS_OK;
}

DirectSound::~DirectSound() {
  // The device thread stops before anything it mixes goes away.
  device_.reset();
}

HRESULT DirectSound::SetCooperativeLevel(HWND window, uint32_t level) {
  if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
  window_ = window;
  level_ = level;
  return DS_OK;
}

// The block size must agree with the other fields, for example 4 for 16-bit stereo and 1 for 8-bit
// mono. Buffers count their frames by blockAlign while the mixing code steps by bits and channels,
// so a mismatch would let it read past the samples.
static bool FormatUsable(const WaveFormat& f) {
  return f.formatTag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
         (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= DSBFREQUENCY_MIN &&
         f.samplesPerSec <= DSBFREQUENCY_MAX && f.blockAlign == f.bitsPerSample / 8 * f.channels;
}

HRESULT DirectSound::CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) {
  if (out == nullptr) return DSERR_INVALIDPARAM;
  out->reset();
  if (desc.flags & DSBCAPS_PRIMARYBUFFER) {
    if (desc.bufferBytes != 0 || desc.format != nullptr) return DSERR_INVALIDPARAM;
    out->reset(new SoundBuffer(mixer_, desc.flags, WaveFormat{}, nullptr));
    return DS_OK;
  }
  if (desc.format == nullptr || !FormatUsable(*desc.format)) return DSERR_INVALIDPARAM;
  // A size need not be whole frames; a last partial frame is never played.
  if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  std::shared_ptr<std::vector<uint8_t>> data;
  try {
    // Silence: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit ones.
    data = std::make_shared<std::vector<uint8_t>>(desc.bufferBytes,
                                                  desc.format->bitsPerSample == 8 ? uint8_t{0x80} : uint8_t{0});
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  out->reset(new SoundBuffer(mixer_, desc.flags, *desc.format, std::move(data)));
  return DS_OK;
}

HRESULT DirectSound::DuplicateSoundBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>* out) {
  if (out == nullptr) return DSERR_INVALIDPARAM;
  out->reset();
  // The original's state is guarded by its own mixer's lock, and the copy will be guarded by this
  // object's, so both must be the same mixer.
  if (original.primary() || original.mixer_ != mixer_) return DSERR_INVALIDCALL;
  std::unique_ptr<SoundBuffer> copy(new SoundBuffer(mixer_, original.caps_, original.format_, original.data_));
  {
    // Another thread may be changing the original's levels, so they are read as one set, with the
    // gain that belongs to them. Position and play state keep their defaults, and Play works out
    // the step.
    std::lock_guard<std::mutex> hold(mixer_->mutex());
    copy->volume_ = original.volume_;
    copy->pan_ = original.pan_;
    copy->frequency_ = original.frequency_;
    copy->gain_ = original.gain_;
  }
  *out = std::move(copy);
  return DS_OK;
}

}  // namespace plat
