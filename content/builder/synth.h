// A small synthesiser for the content set's sounds and music: tones with
// envelopes, noise from a fixed sequence, mixed into mono or stereo 16-bit
// samples. Everything is computed from its parameters alone, so every build
// makes the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

struct Note {
  double start = 0;       // seconds
  double length = 0.1;    // seconds, release included
  double hertz = 440;     // at the start
  double endHertz = 0;    // glides to this at the end (0: no glide)
  double level = 0.5;     // peak, 0-1
  double attack = 0.005;  // seconds
  double release = 0.05;  // seconds of fade at the end
  double pan = 0;         // -1 left .. 1 right
  Wave wave = Wave::kSine;
  double vibrato = 0;     // depth in semitones, 5 Hz
};

class Track {
 public:
  Track(uint32_t rate, double seconds);

  void Add(const Note& note);

  uint32_t rate() const { return rate_; }
  size_t frames() const { return left_.size(); }
  // Samples scaled so that the loudest peak is `peak` of full scale.
  std::vector<int16_t> Stereo(double peak = 0.8) const;
  std::vector<int16_t> Mono(double peak = 0.8) const;

 private:
  uint32_t rate_;
  std::vector<double> left_;
  std::vector<double> right_;
};

// The frequency of a MIDI note number (69 = 440 Hz).
double NoteHertz(int midi);

// The bytes of 16-bit samples, little-endian.
std::string SampleBytes(const std::vector<int16_t>& samples);

}  // namespace content
