/*
 * Renders notes into a track and turns the finished mix into 16-bit samples. Each Add sums one
 * note onto the left and right buffers as unclipped doubles, so notes may overlap. Mono and Stereo
 * hand those buffers to Scale, which takes its gain from the loudest sample of the whole track. A
 * note's level therefore counts only relative to the other notes.
 */
#include "content/builder/synth.h"

#include <algorithm>
#include <cmath>

namespace content {

// right_ takes its size from left_, so left_ must stay declared first in the class.
Track::Track(uint32_t rate, double seconds)
    : rate_(rate), left_(static_cast<size_t>(seconds * rate), 0.0), right_(left_.size(), 0.0) {}

void Track::Add(const Note& note) {
  const auto first = static_cast<size_t>(note.start * rate_);
  const auto count = static_cast<size_t>(note.length * rate_);
  // Equal-power panning: the squared gains add up to 1, so pan 0 gives about 0.707 on each side.
  const double leftGain = std::sqrt((1 - note.pan) / 2), rightGain = std::sqrt((1 + note.pan) / 2);
  double phase = 0;
  uint32_t noise = 0x2545F491u ^ static_cast<uint32_t>(note.hertz * 16);
  double held = 0;
  for (size_t i = 0; i < count && first + i < left_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    double hertz = note.endHertz > 0 ? note.hertz + (note.endHertz - note.hertz) * progress : note.hertz;
    if (note.vibrato > 0) hertz *= std::pow(2.0, note.vibrato * std::sin(2 * M_PI * 5 * t) / 12);
    // Summing the phase step by step lets glides and vibrato bend the pitch without jumps in the
    // wave.
    phase += hertz / rate_;
    phase -= std::floor(phase);
    double v = 0;
    switch (note.wave) {
      case Wave::kSine: v = std::sin(2 * M_PI * phase); break;
      case Wave::kTriangle: v = 4 * std::abs(phase - 0.5) - 1; break;
      case Wave::kSquare: v = phase < 0.5 ? 0.6 : -0.6; break;
      case Wave::kSaw: v = 2 * phase - 1; break;
      // A phase below one step has just wrapped: 6000 Hz at 22050 frames a second draws a value
      // about every 3.7 samples.
      case Wave::kNoise:
        // A new random value at the note's frequency: higher notes hiss,
        // lower ones rumble.
        if (phase < hertz / rate_) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          held = static_cast<double>(noise & 0xFFFF) / 32768.0 - 1;
        }
        v = held;
        break;
    }
    double envelope = 1;
    if (t < note.attack) envelope = t / note.attack;
    const double remaining = note.length - t;
    // Where attack and release overlap, the lower one wins.
    if (remaining < note.release) envelope = std::min(envelope, remaining / note.release);
    const double s = v * envelope * note.level;
    left_[first + i] += s * leftGain;
    right_[first + i] += s * rightGain;
  }
}

namespace {

std::vector<int16_t> Scale(const std::vector<const std::vector<double>*>& channels, double peak) {
  // The tiny floor keeps a silent track from dividing by zero.
  double loudest = 1e-9;
  for (const auto* channel : channels) {
    for (double v : *channel) loudest = std::max(loudest, std::abs(v));
  }
  // One gain for all channels keeps their balance; a peak above 1 would overflow int16_t.
  const double gain = peak * 32767 / loudest;
  const size_t frames = channels.front()->size();
  std::vector<int16_t> out(frames * channels.size());
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < channels.size(); ++c) {
      out[i * channels.size() + c] = static_cast<int16_t>(std::lround((*channels[c])[i] * gain));
    }
  }
  return out;
}

}  // namespace

std::vector<int16_t> Track::Stereo(double peak) const { return Scale({&left_, &right_}, peak); }

std::vector<int16_t> Track::Mono(double peak) const {
  std::vector<double> mixed(left_.size());
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = (left_[i] + right_[i]) / 2;
  return Scale({&mixed}, peak);
}

double NoteHertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::string SampleBytes(const std::vector<int16_t>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  for (size_t i = 0; i < samples.size(); ++i) {
    // Unsigned, so that -2 becomes 0xFFFE and is stored as FE FF.
    const auto v = static_cast<uint16_t>(samples[i]);
    bytes[i * 2] = static_cast<char>(v & 0xFF);
    bytes[i * 2 + 1] = static_cast<char>(v >> 8);
  }
  return bytes;
}

}  // namespace content
