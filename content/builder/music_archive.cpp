// "VK7_15.QVC": the 19 music tracks, stored so that they stream in place.
// 0 and 1 the front-end menus; 3t + 2 and 3t + 3 a game of tribe t; 3t + 4
// tribe t's victory; 14 + t the campaign briefing of tribe t; 18 any other
// outcome. Each is four bars composed by rule from its kind, key and a seed,
// made to loop, and encoded as constant-bit-rate MP3 at 44100 Hz stereo.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "content/builder/synth.h"
#include "w95_lib/archive/archive_format.h"

namespace content {

namespace {

constexpr uint32_t kMusicRate = 44100;
constexpr uint32_t kMusicBitRate = 64000;

enum class Mood { kMenu, kBattle, kVictory, kBriefing, kOutcome };

struct Piece {
  Mood mood;
  int root;      // MIDI note of the key
  bool major;
  int tempo;     // beats a minute
  Wave lead;
  uint32_t seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int ScaleNote(const Piece& p, int degree) {
  const int* scale = p.major ? kMajor : kMinor;
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  return p.root + 12 * octave + scale[degree - 7 * octave];
}

std::vector<int16_t> Compose(const Piece& p) {
  constexpr int kBars = 4;
  const double beat = 60.0 / p.tempo;
  Track t(kMusicRate, beat * 4 * kBars);
  // Chords by scale degree: I vi IV V, or a darker i VI iv v for battles.
  const int progression[kBars] = {0, 5, 3, 4};
  uint32_t seed = p.seed;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % range;
  };
  const bool drums = p.mood == Mood::kBattle || p.mood == Mood::kVictory;
  const int notesPerBeat = p.mood == Mood::kBattle ? 2 : 1;
  int melody = 7;  // scale degree of the melody, starting an octave up
  for (int bar = 0; bar < kBars; ++bar) {
    const double barStart = bar * 4 * beat;
    const int chord = progression[bar];
    // Pad: the chord's three notes held through the bar.
    for (int k = 0; k < 3; ++k) {
      t.Add({.start = barStart, .length = 4 * beat, .hertz = NoteHertz(ScaleNote(p, chord + 2 * k)), .level = 0.12,
             .attack = 0.3, .release = 0.4, .pan = k == 0 ? -0.4 : k == 2 ? 0.4 : 0.0});
    }
    // Bass: the chord's root on every beat (every other beat when calm).
    for (int b = 0; b < 4; b += (p.mood == Mood::kBriefing || p.mood == Mood::kOutcome) ? 2 : 1) {
      t.Add({.start = barStart + b * beat, .length = beat * 0.9, .hertz = NoteHertz(ScaleNote(p, chord - 14)),
             .level = 0.35, .attack = 0.01, .release = 0.15, .wave = Wave::kTriangle});
    }
    // Melody: a walk over the scale that leans towards the chord's notes.
    for (int n = 0; n < 4 * notesPerBeat; ++n) {
      const uint32_t roll = next(10);
      if (roll < 2 && n > 0) continue;  // a rest now and then
      const int step = static_cast<int>(next(5)) - 2;
      melody = std::min(std::max(melody + step, chord + 4), chord + 11);
      const double length = beat / notesPerBeat;
      t.Add({.start = barStart + n * length, .length = length * 0.95, .hertz = NoteHertz(ScaleNote(p, melody)),
             .level = 0.25, .attack = 0.01, .release = length * 0.4, .pan = 0.15, .wave = p.lead,
             .vibrato = p.mood == Mood::kBriefing ? 0.2 : 0.05});
    }
    if (drums) {
      for (int b = 0; b < 4; ++b) {
        const double at = barStart + b * beat;
        if (b % 2 == 0) {
          t.Add({.start = at, .length = 0.18, .hertz = 110, .endHertz = 40, .level = 0.6, .attack = 0.002,
                 .release = 0.12});
        } else {
          t.Add({.start = at, .length = 0.12, .hertz = 3000, .endHertz = 1500, .level = 0.22, .attack = 0.001,
                 .release = 0.1, .wave = Wave::kNoise});
        }
        for (int h = 0; h < 2; ++h) {
          t.Add({.start = at + h * beat / 2, .length = 0.04, .hertz = 9000, .level = 0.08, .attack = 0.001,
                 .release = 0.03, .pan = 0.3, .wave = Wave::kNoise});
        }
      }
    }
  }
  return t.Stereo(0.7);
}

Piece PieceFor(int member) {
  static const int kTribeRoots[4] = {50, 55, 45, 48};
  static const Wave kTribeLeads[4] = {Wave::kTriangle, Wave::kSine, Wave::kSquare, Wave::kSaw};
  const auto seed = static_cast<uint32_t>(7919 * (member + 1));
  if (member <= 1) return {Mood::kMenu, 53 + 2 * member, true, 84 + 8 * member, Wave::kSine, seed};
  if (member <= 13) {
    const int tribe = (member - 2) / 3;
    const int kind = (member - 2) % 3;  // 0, 1 in game; 2 victory
    if (kind == 2) return {Mood::kVictory, kTribeRoots[tribe] + 12, true, 120, kTribeLeads[tribe], seed};
    return {Mood::kBattle, kTribeRoots[tribe] + 12, tribe == 1, 112 + 12 * kind, kTribeLeads[tribe], seed};
  }
  if (member <= 17) {
    const int tribe = member - 14;
    return {Mood::kBriefing, kTribeRoots[tribe] + 12, tribe != 3, 72, Wave::kSine, seed};
  }
  return {Mood::kOutcome, 52, false, 66, Wave::kTriangle, seed};
}

}  // namespace

void BuildMusicArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kMusicArchive, ARCHIVE_STORED);
  for (int member = 0; member < static_cast<int>(kMusicTrackCount); ++member) {
    const std::vector<int16_t> samples = Compose(PieceFor(member));
    char name[16];
    std::snprintf(name, sizeof name, "music%02d.mp3", member);
    stage.AddMp3(name, samples, kMusicRate, kMusicBitRate);
  }
  stage.Pack();
}

}  // namespace content
