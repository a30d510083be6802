/*
 * Sums the playing voices into blocks of 16-bit stereo and implements the stream voice, a queue of
 * frames resampled as it is mixed. Mix holds the mixer's lock while it calls MixInto, so a voice
 * must not take that lock there; the public stream methods take it themselves. The playing list
 * holds plain pointers, so a voice has to detach before it is destroyed.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cstring>

namespace plat {

Mixer::Mixer(uint32_t outputRate) : rate_(outputRate), acc_(kBlockFrames * 2) {}

void Mixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> hold(mutex_);
  while (frames > 0) {
    // Long requests are cut to the size of the accumulator: 2500 frames are mixed as 1024, 1024
    // and 452.
    const size_t n = std::min(frames, kBlockFrames);
    std::fill(acc_.begin(), acc_.begin() + n * 2, 0);
    for (size_t i = 0; i < playing_.size();) {
      MixerVoice* voice = playing_[i];
      if (voice->MixInto(acc_.data(), n, rate_)) {
        ++i;
      } else {
        // Finished: leave the list (its order does not matter to the sum).
        voice->listed_ = false;
        // With listed_ already false, a later DetachLocked returns early and this end is not
        // counted twice.
        CountEndLocked();
        // The last voice moves into slot i, so i stays as it is and that voice is mixed next.
        playing_[i] = playing_.back();
        playing_.pop_back();
      }
    }
    for (size_t i = 0; i < n * 2; ++i) {
      // Voices are summed in 32 bits and limited once at the end: two samples of 30000 give 60000,
      // which becomes 32767 instead of wrapping to a negative value.
      out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc_[i], INT16_MIN, INT16_MAX));
    }
    out += n * 2;
    frames -= n;
  }
}

size_t Mixer::PlayingVoices() {
  std::lock_guard<std::mutex> hold(mutex_);
  return playing_.size();
}

void Mixer::AttachLocked(MixerVoice* voice) {
  // A second entry for the same voice would mix it twice per block and advance it at double speed.
  if (voice->listed_) return;
  voice->listed_ = true;
  playing_.push_back(voice);
}

void Mixer::DetachLocked(MixerVoice* voice) {
  if (!voice->listed_) return;
  voice->listed_ = false;
  CountEndLocked();
  auto it = std::find(playing_.begin(), playing_.end(), voice);
  if (it != playing_.end()) playing_.erase(it);
}

// A stream is on the list from construction to destruction, even while paused or dry, so
// PlayingVoices counts it throughout.
MixerStream::MixerStream(std::shared_ptr<Mixer> mixer, uint32_t rate) : mixer_(std::move(mixer)), rate_(rate) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  mixer_->AttachLocked(this);
}

MixerStream::~MixerStream() {
  // Waits for a running Mix to finish, so the mixer is not inside this stream when it goes away.
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  mixer_->DetachLocked(this);
}

void MixerStream::CompactLocked() {
  // Drop consumed frames once they outnumber the waiting ones, so the move
  // costs no more than the frames pushed since the last one.
  const size_t total = samples_.size() / 2;
  // With 1000 frames held and 400 read nothing moves; with 600 read, the 400 waiting frames move
  // to the front.
  if (read_ == 0 || read_ < total - read_) return;
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(read_ * 2));
  read_ = 0;
}

void MixerStream::Push(const int16_t* frames, size_t count) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  CompactLocked();
  samples_.insert(samples_.end(), frames, frames + count * 2);
}

size_t MixerStream::Queued() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return samples_.size() / 2 - read_;
}

void MixerStream::Clear() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  samples_.clear();
  read_ = 0;
  // The next frames pushed start exactly on their first frame. The consumed count and the playing
  // flag are kept.
  fraction_ = 0;
}

void MixerStream::SetPlaying(bool playing) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  playing_ = playing;
}

bool MixerStream::playing() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return playing_;
}

void MixerStream::SetGain(StereoGain gain) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  gain_ = gain;
}

void MixerStream::SetRate(uint32_t rate) {
  // A rate of 0 would give a step of 0, and the stream would repeat one frame without consuming
  // any.
  if (rate == 0) return;
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  rate_ = rate;
}

uint32_t MixerStream::rate() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return rate_;
}

uint64_t MixerStream::Consumed() {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  return consumed_;
}

void MixerStream::SetConsumed(uint64_t frames) {
  std::lock_guard<std::mutex> hold(mixer_->mutex());
  consumed_ = frames;
}

bool MixerStream::MixInto(int32_t* acc, size_t frames, uint32_t outputRate) {
  if (!playing_) return true;
  const size_t avail = samples_.size() / 2 - read_;
  if (avail == 0) return true;
  const int16_t* s = samples_.data() + read_ * 2;
  const uint64_t step = ResampleStep(rate_, outputRate);
  const int32_t gl = gain_.left;
  const int32_t gr = gain_.right;
  // Positions count from read_ in 32.32 frames. A 22050 stream on a 44100 mixer steps by half a
  // frame, so 1024 output frames use 512 queued ones.
  uint64_t pos = fraction_;
  for (size_t i = 0; i < frames; ++i) {
    const size_t idx = static_cast<size_t>(pos >> 32);
    if (idx >= avail) break;  // dry: the rest of the block stays silent
    // The last queued frame has no neighbour yet, so it is blended with itself.
    const size_t next = idx + 1 < avail ? idx + 1 : idx;
    const int32_t frac = static_cast<int32_t>((pos >> 16) & 0xFFFF);
    const int32_t l0 = s[idx * 2], r0 = s[idx * 2 + 1];
    const int32_t l = l0 + (((s[next * 2] - l0) * frac) >> 16);
    const int32_t r = r0 + (((s[next * 2 + 1] - r0) * frac) >> 16);
    acc[i * 2] += (l * gl) >> 16;
    acc[i * 2 + 1] += (r * gr) >> 16;
    pos += step;
  }
  size_t used = static_cast<size_t>(pos >> 32);
  // A step above one frame can jump past the queue: with 5 frames and a step of 2, frames 0, 2 and
  // 4 are read and the position reaches 6. Just the 5 that exist are counted as used.
  if (used >= avail) {
    used = avail;
    fraction_ = 0;
  } else {
    fraction_ = static_cast<uint32_t>(pos);
  }
  read_ += used;
  consumed_ += used;
  return true;
}

}  // namespace plat
