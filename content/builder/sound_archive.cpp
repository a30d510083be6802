// "VK7_05.QVC": the 33 fixed sounds; member n is sound number n. Named uses:
// 0 button press, 2 notice, 4 and 5 the game room's sounds, 9 + 2t and
// 10 + 2t the two under-attack calls of tribe t, 29 + t the tribe's
// announcement. The others are loaded and free for the game's own uses:
// short effects of their own. 16-bit mono at 22050 frames a second.
#include <cstdio>
#include <functional>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "content/builder/synth.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/wave_format/wave_format.h"

namespace content {

namespace {

constexpr uint32_t kSoundRate = 22050;

std::string ToWave(const Track& track, double peak = 0.7) {
  return WaveBuild(1, kSoundRate, 16, SampleBytes(track.Mono(peak)));
}

std::string Click() {
  Track t(kSoundRate, 0.06);
  t.Add({.length = 0.05, .hertz = 1800, .endHertz = 900, .level = 0.8, .attack = 0.001, .release = 0.04});
  t.Add({.length = 0.02, .hertz = 6000, .level = 0.2, .attack = 0.0005, .release = 0.015, .wave = Wave::kNoise});
  return ToWave(t);
}

std::string NoticeSound() {
  Track t(kSoundRate, 0.45);
  t.Add({.length = 0.2, .hertz = NoteHertz(81), .level = 0.6, .release = 0.12});
  t.Add({.start = 0.12, .length = 0.32, .hertz = NoteHertz(88), .level = 0.6, .release = 0.25});
  return ToWave(t);
}

// A short run of notes, evenly spaced.
std::string Arpeggio(const std::vector<int>& notes, double step, Wave wave, double tail) {
  Track t(kSoundRate, step * static_cast<double>(notes.size()) + tail);
  for (size_t i = 0; i < notes.size(); ++i) {
    t.Add({.start = step * static_cast<double>(i), .length = step + tail, .hertz = NoteHertz(notes[i]),
           .level = 0.5, .attack = 0.004, .release = tail, .wave = wave});
  }
  return ToWave(t);
}

// The under-attack calls: a horn-like two-note alarm, pitched per tribe; the
// second call of a pair repeats faster.
std::string Alarm(int tribe, int variant) {
  static const int kRoots[4] = {50, 57, 45, 52};
  static const Wave kWaves[4] = {Wave::kSaw, Wave::kTriangle, Wave::kSquare, Wave::kSaw};
  const int root = kRoots[tribe];
  const double step = variant == 0 ? 0.22 : 0.14;
  const int repeats = variant == 0 ? 2 : 3;
  Track t(kSoundRate, step * 2 * repeats + 0.15);
  for (int r = 0; r < repeats; ++r) {
    for (int k = 0; k < 2; ++k) {
      const double start = step * (2 * r + k);
      t.Add({.start = start, .length = step + 0.05, .hertz = NoteHertz(root + (k ? 5 : 0)), .level = 0.5,
             .attack = 0.01, .release = 0.06, .wave = kWaves[tribe], .vibrato = 0.15});
      t.Add({.start = start, .length = step + 0.05, .hertz = NoteHertz(root + (k ? 17 : 12)), .level = 0.2,
             .attack = 0.01, .release = 0.06});
    }
  }
  return ToWave(t);
}

// Each tribe's announcement: a short fanfare in its own key and mood.
std::string Fanfare(int tribe) {
  static const std::vector<int> kTunes[4] = {
      {55, 59, 62, 67}, {64, 68, 71, 76}, {45, 48, 52, 57}, {50, 53, 56, 62}};
  static const Wave kWaves[4] = {Wave::kTriangle, Wave::kSine, Wave::kSaw, Wave::kSquare};
  return Arpeggio(kTunes[tribe], 0.11, kWaves[tribe], 0.3);
}

std::string Effect(int n) {
  // Free sounds: alternately blips of rising pitch, sweeps and noise bursts.
  Track t(kSoundRate, 0.35);
  switch (n % 3) {
    case 0:
      t.Add({.length = 0.12, .hertz = NoteHertz(60 + n), .level = 0.6, .release = 0.08, .wave = Wave::kTriangle});
      break;
    case 1:
      t.Add({.length = 0.3, .hertz = NoteHertz(48 + n), .endHertz = NoteHertz(72 + n), .level = 0.5,
             .release = 0.15, .wave = Wave::kSine});
      break;
    default:
      t.Add({.length = 0.3, .hertz = 2000.0 + 150.0 * n, .endHertz = 300, .level = 0.5, .attack = 0.002,
             .release = 0.25, .wave = Wave::kNoise});
      break;
  }
  return ToWave(t);
}

}  // namespace

void BuildSoundArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kSoundArchive, ARCHIVE_ZLIB);
  for (uint32_t n = 0; n < kFixedSoundCount; ++n) {
    std::string wave;
    if (n == 0) {
      wave = Click();
    } else if (n == 2) {
      wave = NoticeSound();
    } else if (n == 4) {
      wave = Arpeggio({72, 76, 79}, 0.07, Wave::kSine, 0.15);  // a player comes into the room
    } else if (n == 5) {
      wave = Arpeggio({84}, 0.05, Wave::kTriangle, 0.06);  // the room's countdown tick
    } else if (n >= 9 && n <= 16) {
      wave = Alarm((n - 9) / 2, (n - 9) % 2);
    } else if (n >= 29) {
      wave = Fanfare(n - 29);
    } else {
      wave = Effect(n);
    }
    char name[16];
    std::snprintf(name, sizeof name, "sfx%02u.wav", n);
    stage.Add(n, name, wave);
  }
  stage.Pack();
}

}  // namespace content
