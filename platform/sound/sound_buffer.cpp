/*
 * Plays PCM samples held in memory as a voice of the mixer, with levels, rate and position of its
 * own. Callers change that state under the mixer's lock, and the mixer calls MixInto under the
 * same lock to add the next frames and advance the position. A secondary buffer counts as sounding
 * while it is on the mixer's list; a primary buffer never joins the list and goes by its playing
 * flag. Positions are kept in 32.32 fixed-point frames and turned into bytes at the interface.
 */
#include "platform/sound/sound_buffer.h"

#include <algorithm>
#include <optional>

namespace plat {

namespace {

// One frame of samples as signed 16-bit left and right values.
template <int Bits, int Channels>
inline void ReadFrame(const uint8_t* data, size_t frame, int32_t& left, int32_t& right) {
  if constexpr (Bits == 8) {
    const uint8_t* p = data + frame * Channels;
    // Unsigned 8-bit samples have their midpoint at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512. Mono is copied to both sides.
    left = (static_cast<int32_t>(p[0]) - 128) << 8;
    right = Channels == 2 ? (static_cast<int32_t>(p[1]) - 128) << 8 : left;
  } else {
    const uint8_t* p = data + frame * Channels * 2;
    // Putting the low byte first by hand works for any alignment and host byte order; the bytes 00
    // 80 give -32768.
    left = static_cast<int16_t>(p[0] | (p[1] << 8));
    right = Channels == 2 ? static_cast<int16_t>(p[2] | (p[3] << 8)) : left;
  }
}

// Mixes one buffer voice for `count` output frames with linear interpolation.
// Returns false when a voice that does not loop has passed its last frame.
template <int Bits, int Channels>
bool MixPcm(const uint8_t* data, uint32_t frames, uint64_t& position, uint64_t step, bool loop, StereoGain gain,
            int32_t* acc, size_t count) {
  // One past the last frame. It must not be 0, since looping takes a remainder by it; Play keeps
  // buffers without frames off the list.
  const uint64_t end = static_cast<uint64_t>(frames) << 32;
  uint64_t pos = position;
  for (size_t i = 0; i < count; ++i) {
    // Tested before reading, because the position may already be at the end when the block starts,
    // for instance after SetCurrentPosition.
    if (pos >= end) {
      if (!loop) {
        position = end;
        return false;
      }
      // A remainder, not one subtraction, because a step can be longer than a very short sound.
      // The fraction survives: in a sound of 4 frames, 5.25 becomes 1.25.
      pos %= end;
    }
    const size_t idx = static_cast<size_t>(pos >> 32);
    size_t next = idx + 1;
    // A looping sound blends its last frame into its first, which avoids a jump at the seam;
    // otherwise the last frame is blended with itself. Either way nothing is read past the
    // samples.
    if (next >= frames) next = loop ? 0 : idx;
    int32_t l0, r0, l1, r1;
    ReadFrame<Bits, Channels>(data, idx, l0, r0);
    ReadFrame<Bits, Channels>(data, next, l1, r1);
    const int32_t frac = static_cast<int32_t>((pos >> 16) & 0xFFFF);
    const int32_t l = l0 + (((l1 - l0) * frac) >> 16);
    const int32_t r = r0 + (((r1 - r0) * frac) >> 16);
    acc[i * 2] += (l * gain.left) >> 16;
    acc[i * 2 + 1] += (r * gain.right) >> 16;
    pos += step;
  }
  // Reports the end in the same block that used up the sound, so the voice need not wait for
  // another block to leave the list. Resting exactly at `end` is what tells Play to start over.
  if (!loop && pos >= end) {
    position = end;
    return false;
  }
  position = loop ? pos % end : pos;
  return true;
}

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, uint32_t caps, const WaveFormat& format,
                         std::shared_ptr<std::vector<uint8_t>> data)
    : mixer_(std::move(mixer)), caps_(caps), format_(format), data_(std::move(data)) {
  // Rounds down to whole frames: 10 bytes of 4-byte frames make 2. A primary buffer has no data
  // and keeps 0 frames.
  if (data_ && format_.blockAlign != 0) frames_ = static_cast<uint32_t>(data_->size() / format_.blockAlign);
}

SoundBuffer::~SoundBuffer() {
  // Waits for a running Mix, then takes the buffer off the list so that no pointer to it stays
  // behind. The mixer outlives this body because mixer_ is released afterwards.
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  mixer_->DetachLocked(this);
}

uint32_t SoundBuffer::sizeBytes() const { return data_ ? static_cast<uint32_t>(data_->size()) : 0; }

// Derives the step from the chosen frequency, or the format's rate when that is 0. 22050 on a
// 44100 mixer gives half a frame, 0x80000000.
void SoundBuffer::UpdateStepLocked() {
  const uint32_t rate = frequency_ != 0 ? frequency_ : format_.samplesPerSec;
  stepRate_ = mixer_->outputRate();
  step_ = ResampleStep(rate, stepRate_);
}

HRESULT SoundBuffer::Play(uint32_t flags) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  looping_ = (flags & DSBPLAY_LOOPING) != 0;
  playing_ = true;
  // A primary buffer has nothing to mix, so the flags set above are its whole play state.
  if (primary()) return DS_OK;
  if (frames_ == 0) {
    playing_ = false;
    return DS_OK;
  }
  // A sound played to its end starts again from the beginning.
  if (position_ >= (static_cast<uint64_t>(frames_) << 32)) position_ = 0;
  UpdateStepLocked();
  // Does nothing for a buffer that already plays, which therefore carries on from its position.
  mixer_->AttachLocked(this);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  playing_ = false;
  looping_ = false;
  // Without effect when the sound has already ended by itself, so the count of ended voices does
  // not rise again.
  mixer_->DetachLocked(this);
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(uint32_t* status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  const bool playing = SoundingLocked();
  *status = 0;
  if (playing) *status |= DSBSTATUS_PLAYING;
  if (playing && looping_) *status |= DSBSTATUS_LOOPING;
  return DS_OK;
}

// Works in two passes: the buffers of the first non-null entry's mixer are read under a single
// lock, then those of other mixers one at a time. When the spans differ in length, the shorter one
// sets how many entries are looked at.
uint64_t SoundBuffer::FindStopped(std::span<SoundBuffer* const> buffers, std::span<bool> stopped) {
  const size_t n = std::min(buffers.size(), stopped.size());
  Mixer* mixer = nullptr;
  for (size_t i = 0; i < n && mixer == nullptr; ++i) {
    if (buffers[i] != nullptr) mixer = buffers[i]->mixer_.get();
  }
  if (mixer == nullptr) return kNoEndCount;
  bool others = false;
  uint64_t ended = 0;
  {
    std::lock_guard<std::mutex> hold(mixer->mutex());
    for (size_t i = 0; i < n; ++i) {
      const SoundBuffer* b = buffers[i];
      if (b == nullptr) continue;
      if (b->mixer_.get() == mixer) {
        stopped[i] = !b->SoundingLocked();
      } else {
        others = true;
      }
    }
    // Read under the same hold as the states. While VoicesEnded still returns this number, no
    // buffer found playing here has stopped, so a caller can tell that without locking.
    ended = mixer->voicesEnded();
  }
  // A buffer of another mixer is read under its own lock.
  for (size_t i = 0; others && i < n; ++i) {
    // The first lock is released by now, so no two mixer locks are held together.
    SoundBuffer* b = buffers[i];
    if (b == nullptr || b->mixer_.get() == mixer) continue;
    uint32_t status = 0;
    stopped[i] = Succeeded(b->GetStatus(&status)) && status == 0;
  }
  // One count cannot speak for several mixers.
  return others ? kNoEndCount : ended;
}

HRESULT SoundBuffer::SetVolume(int32_t volume) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return SetLevelsLocked(volume, std::nullopt);
}

namespace {

// Takes `value` into `level` when the buffer has the control and the value
// lies in low..high; nothing for an absent value.
HRESULT TakeLevel(std::optional<int32_t> value, bool control, int32_t low, int32_t high, int32_t& level) {
  if (!value) return DS_OK;
  if (!control) return DSERR_CONTROLUNAVAIL;
  if (*value < low || *value > high) return DSERR_INVALIDPARAM;
  level = *value;
  return DS_OK;
}

}  // namespace

// Both values are tried on copies and judged separately. With both controls present, a volume of
// -20000 and a pan of 500 leave the volume as it was, take the pan and return DSERR_INVALIDPARAM.
// When both fail, the volume's error is returned.
HRESULT SoundBuffer::SetLevelsLocked(std::optional<int32_t> volume, std::optional<int32_t> pan) {
  int32_t v = volume_, p = pan_;
  const HRESULT volumeResult = TakeLevel(volume, caps_ & DSBCAPS_CTRLVOLUME, DSBVOLUME_MIN, DSBVOLUME_MAX, v);
  const HRESULT panResult = TakeLevel(pan, caps_ & DSBCAPS_CTRLPAN, DSBPAN_LEFT, DSBPAN_RIGHT, p);
  const HRESULT result = volumeResult != DS_OK ? volumeResult : panResult;
  if (v == volume_ && p == pan_) return result;  // the gain already matches
  volume_ = v;
  pan_ = p;
  gain_ = GainForVolumePan(volume_, pan_);
  return result;
}

HRESULT SoundBuffer::GetVolume(int32_t* volume) {
  if (!(caps_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  *volume = volume_;
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(int32_t pan) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return SetLevelsLocked(std::nullopt, pan);
}

HRESULT SoundBuffer::SetVolumeAndPan(int32_t volume, int32_t pan) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return SetLevelsLocked(volume, pan);
}

HRESULT SoundBuffer::GetPan(int32_t* pan) {
  if (!(caps_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  *pan = pan_;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(uint32_t frequency) {
  if (!(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
    return DSERR_INVALIDPARAM;
  }
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  frequency_ = frequency;
  // A playing buffer takes up the new speed at the next block mixed, from the position it has
  // reached.
  UpdateStepLocked();
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(uint32_t* frequency) {
  if (!(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  *frequency = frequency_ != 0 ? frequency_ : format_.samplesPerSec;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(uint32_t bytes) {
  if (primary()) return DSERR_INVALIDCALL;
  // The size itself is allowed and puts the position at the end, from where Play starts over.
  if (bytes > sizeBytes()) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  // Rounds down to a whole frame, so byte 10 of 4-byte frames means frame 2, and drops any
  // fraction.
  position_ = static_cast<uint64_t>(bytes / format_.blockAlign) << 32;
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
  if (primary()) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  // A finished sound rests at frames_, so it reports the end of its last whole frame. The play and
  // write positions are the same here.
  const uint32_t frame = static_cast<uint32_t>(std::min<uint64_t>(position_ >> 32, frames_));
  const uint32_t bytes = frame * format_.blockAlign;
  if (play) *play = bytes;
  if (write) *write = bytes;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                          uint32_t* bytes2, uint32_t flags) {
  if (primary() || part1 == nullptr || bytes1 == nullptr) return DSERR_INVALIDCALL;
  const uint32_t size = sizeBytes();
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  if (size == 0 || offset >= size || bytes > size || bytes == 0) return DSERR_INVALIDPARAM;
  // A range that passes the end wraps to the start: in a buffer of 100 bytes, 50 bytes from offset
  // 80 become 20 at the end and 30 at the beginning.
  const uint32_t first = std::min(bytes, size - offset);
  *part1 = data_->data() + offset;
  *bytes1 = first;
  const uint32_t second = bytes - first;
  if (second != 0 && part2 == nullptr) return DSERR_INVALIDPARAM;
  if (part2) *part2 = second != 0 ? data_->data() : nullptr;
  if (bytes2) *bytes2 = second;
  return DS_OK;
}

// Lock hands out pointers into the samples themselves, so nothing has to be copied back; this
// checks that both regions lie within them.
HRESULT SoundBuffer::Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) {
  if (primary()) return DSERR_INVALIDCALL;
  const uint8_t* begin = data_->data();
  const uint8_t* end = begin + data_->size();
  auto inside = [&](void* p, uint32_t n) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    // An empty region passes whatever its pointer, which admits the null second part of a lock
    // that did not wrap. The length is compared with the room left, so no pointer past the end is
    // formed.
    return n == 0 || (q >= begin && q <= end && n <= static_cast<size_t>(end - q));
  };
  if (!inside(part1, bytes1) || !inside(part2, bytes2)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WaveFormat* format) {
  if (!primary()) return DSERR_INVALIDCALL;
  if (format == nullptr || format->formatTag != WAVE_FORMAT_PCM) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  // Recorded for GetFormat; the mixer's output does not change.
  format_ = *format;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WaveFormat* format) {
  if (format == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  *format = format_;
  return DS_OK;
}

bool SoundBuffer::MixInto(int32_t* acc, size_t frames, uint32_t outputRate) {
  // The step holds for one output rate and is made again when the mixer asks for another.
  if (stepRate_ != outputRate) UpdateStepLocked();
  const uint8_t* data = data_->data();
  bool more;
  const bool is16 = format_.bitsPerSample == 16;
  // CreateSoundBuffer admits 1 or 2 channels of 8 or 16 bits, so these four cases cover every
  // secondary buffer. Choosing once per block keeps the format tests out of the loop over frames.
  if (format_.channels == 2) {
    more = is16 ? MixPcm<16, 2>(data, frames_, position_, step_, looping_, gain_, acc, frames)
                : MixPcm<8, 2>(data, frames_, position_, step_, looping_, gain_, acc, frames);
  } else {
    more = is16 ? MixPcm<16, 1>(data, frames_, position_, step_, looping_, gain_, acc, frames)
                : MixPcm<8, 1>(data, frames_, position_, step_, looping_, gain_, acc, frames);
  }
  // Returning false makes the mixer take this voice off its list, so the flags are cleared here to
  // match.
  if (!more) {
    playing_ = false;
    looping_ = false;
  }
  return more;
}

}  // namespace plat
