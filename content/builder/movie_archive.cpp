// "VK7_08.QVC": the movies, stored so that they play in place. 0, 1 and 2 the
// opening movies, played one after another (at the first start, and from the
// main menu); 3 the ending movie; 4 and 5 the stock briefing videos a map can
// name as its start or end video. Each is a few seconds of frames painted by
// code at 320 x 240, 12 frames a second, with a sound track.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "content/builder/synth.h"
#include "platform/media/media_writer.h"
#include "w95_lib/archive/archive_format.h"

namespace content {

namespace {

constexpr int32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kFps = 12;
constexpr uint32_t kAudioRate = 11025;

// One palette for every frame: 0-63 a dark-to-light blue ramp, 64-127 a
// warm ramp, 128-191 a green ramp, 192-255 greys to white.
PaletteFile MoviePalette() {
  PaletteFile p{};
  PaletteRamp(p, 0, 63, Rgb(2, 4, 16), Rgb(120, 160, 255));
  PaletteRamp(p, 64, 127, Rgb(30, 6, 2), Rgb(255, 210, 120));
  PaletteRamp(p, 128, 191, Rgb(2, 20, 6), Rgb(150, 255, 140));
  PaletteRamp(p, 192, 255, Rgb(0, 0, 0), Rgb(255, 255, 255));
  return p;
}

// A ramp index scaled by `level` (0-1) within the 64 entries from `base`.
uint8_t Shade(int base, double level) {
  return static_cast<uint8_t>(base + std::clamp(static_cast<int>(level * 63), 0, 63));
}

void Centred(Canvas& c, int32_t baseline, int32_t size, const std::string& text, uint8_t index) {
  c.DrawText((kWidth - Canvas::TextWidth(size, text)) / 2, baseline, size, text,
             [index](int32_t, int32_t) { return index; });
}

// The frames of each movie; `f` counts from 0, `n` frames in all.
void PaintFrame(int movie, uint32_t f, uint32_t n, Canvas& c) {
  const double t = static_cast<double>(f) / (n - 1);  // 0 .. 1
  const double fade = std::min({1.0, t * 4, (1 - t) * 4});
  switch (movie) {
    case 0: {  // stars rushing past, then the title
      c.FillRect(0, 0, kWidth, kHeight, 0);
      uint32_t seed = 99;
      for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double angle = (seed >> 8) % 6283 / 1000.0;
        seed = seed * 1103515245u + 12345u;
        const double dist = std::fmod((seed >> 8) % 1000 / 1000.0 + t * 1.5, 1.0);
        const double r = dist * dist * 220;
        c.FillCircle(kWidth / 2 + static_cast<int32_t>(std::cos(angle) * r),
                     kHeight / 2 + static_cast<int32_t>(std::sin(angle) * r), dist > 0.7 ? 1 : 0,
                     Shade(192, dist * fade));
      }
      Centred(c, 130, 40, "FENHOLD", Shade(64, fade));
      break;
    }
    case 1: {  // the sun rising over the hills
      for (int32_t y = 0; y < kHeight; ++y) c.FillRect(0, y, kWidth, 1, Shade(0, (0.2 + 0.6 * t) * y / kHeight + 0.1 * t));
      c.FillCircle(kWidth / 2, static_cast<int32_t>(200 - 110 * t), 28, Shade(64, 0.6 + 0.4 * t));
      for (int32_t x = 0; x < kWidth; ++x) {
        const auto ridge = static_cast<int32_t>(170 - 20 * std::sin(x / 40.0) - 8 * std::sin(x / 13.0));
        c.FillRect(x, ridge, 1, kHeight - ridge, Shade(128, 0.15 + 0.2 * t));
      }
      Centred(c, 225, 16, "네 부족이 눈을 뜬다", Shade(192, fade));
      break;
    }
    case 2: {  // the four tribes' banners slide in
      c.FillRect(0, 0, kWidth, kHeight, Shade(192, 0.12));
      static const char* kNames[4] = {"원시", "엘프", "티라노", "데몬"};
      static const int kBases[4] = {64, 128, 0, 64};
      for (int k = 0; k < 4; ++k) {
        const double arrive = std::clamp(t * 2.2 - k * 0.25, 0.0, 1.0);
        const int32_t x = static_cast<int32_t>(-80 + arrive * (20 + k * 75 + 80));
        c.FillRect(x, 50, 60, 120, Shade(kBases[k], 0.35 + 0.15 * k));
        c.FrameRect(x, 50, 60, 120, 255);
        c.DrawText(x + (60 - Canvas::TextWidth(14, kNames[k])) / 2, 120, 14, kNames[k],
                   [](int32_t, int32_t) { return static_cast<uint8_t>(255); });
      }
      break;
    }
    case 4: {  // a briefing: a map unrolls and a route is drawn across it
      c.FillRect(0, 0, kWidth, kHeight, Shade(0, 0.08));
      const int32_t width = static_cast<int32_t>(40 + 240 * std::min(1.0, t * 2));
      c.FillRect((kWidth - width) / 2, 40, width, 160, Shade(64, 0.55));
      c.FrameRect((kWidth - width) / 2, 40, width, 160, Shade(64, 0.2));
      const int32_t steps = static_cast<int32_t>(std::max(0.0, t * 2 - 1) * 20);
      for (int32_t i = 0; i < steps; ++i) c.FillCircle(60 + i * 10, static_cast<int32_t>(150 - 60 * std::sin(i / 6.0)), 2, Shade(0, 0.2));
      Centred(c, 225, 16, "작전 지도", Shade(192, fade));
      break;
    }
    case 5: {  // a victory: rays behind a raised banner
      c.FillRect(0, 0, kWidth, kHeight, Shade(64, 0.15));
      for (int k = 0; k < 12; ++k) {
        const double angle = k * M_PI / 6 + t;
        for (int r = 20; r < 160; r += 6) {
          c.FillCircle(kWidth / 2 + static_cast<int32_t>(std::cos(angle) * r),
                       110 + static_cast<int32_t>(std::sin(angle) * r), 1, Shade(64, 0.5 + 0.4 * fade));
        }
      }
      c.FillRect(kWidth / 2 - 40, static_cast<int32_t>(160 - 90 * std::min(1.0, t * 1.5)), 80, 60, Shade(128, 0.6));
      Centred(c, 225, 16, "승리", Shade(192, fade));
      break;
    }
    default: {  // the ending: the title sinks into the dark
      for (int32_t y = 0; y < kHeight; ++y) c.FillRect(0, y, kWidth, 1, Shade(64, (1 - t) * 0.5 * y / kHeight));
      Centred(c, static_cast<int32_t>(110 + 30 * t), 32, "끝", Shade(192, fade));
      Centred(c, static_cast<int32_t>(150 + 30 * t), 14, "THE END", Shade(192, fade * 0.8));
      break;
    }
  }
}

std::vector<int16_t> Soundtrack(int movie, double seconds) {
  Track track(kAudioRate, seconds);
  static const int kRoots[6] = {57, 60, 55, 50, 53, 60};
  const int root = kRoots[movie];
  const int chord[3] = {0, movie == 3 ? 3 : 4, 7};
  for (int k = 0; k < 3; ++k) {
    track.Add({.length = seconds, .hertz = NoteHertz(root + chord[k] - 12), .level = 0.2, .attack = 0.5,
               .release = 0.8, .pan = (k - 1) * 0.5});
  }
  for (int i = 0; i < 4; ++i) {
    track.Add({.start = 0.3 + i * seconds / 5, .length = 0.6, .hertz = NoteHertz(root + chord[i % 3] + 12),
               .level = 0.2, .attack = 0.01, .release = 0.4, .wave = Wave::kTriangle});
  }
  return track.Stereo(0.6);
}

}  // namespace

void BuildMovieArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kMovieArchive, ARCHIVE_STORED);
  const PaletteFile palette = MoviePalette();
  static const uint32_t kFrames[6] = {30, 24, 24, 30, 24, 18};
  for (int movie = 0; movie <= static_cast<int>(kStockBriefingMovieMembers[1]); ++movie) {
    plat::media::MovieSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.frameCount = kFrames[movie];
    spec.fpsNum = kFps;
    spec.fpsDen = 1;
    spec.audioRate = kAudioRate;
    spec.quality = 6;
    const double seconds = static_cast<double>(spec.frameCount) / kFps;
    const std::vector<int16_t> sound = Soundtrack(movie, seconds);
    auto paint = [&](uint32_t index, uint8_t* rgb) {
      Canvas c(kWidth, kHeight);
      PaintFrame(movie, index, spec.frameCount, c);
      const std::vector<uint8_t> pixels = c.ToRgb(palette);
      std::copy(pixels.begin(), pixels.end(), rgb);
    };
    char name[16];
    std::snprintf(name, sizeof name, "movie%d.avi", movie);
    if (!plat::media::WriteMovieFile(stage.PathFor(name), spec, paint, sound.data(), sound.size() / 2)) {
      throw std::runtime_error(std::string("cannot encode ") + name);
    }
    stage.Added(name);
  }
  stage.Pack();
}

}  // namespace content
