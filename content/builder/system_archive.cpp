// "VK7_01.QVC": the three narrow fonts and the syllable font (members 0-3),
// the font palette (4), the main palette (5), the loading picture's palette
// and picture (7, 8) and the version block (9). Member 6 is read by nothing
// and holds four zero bytes to keep the numbering.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/palette_inks.h"
#include "content/builder/player_colours.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/members/version_block.h"
#include "w95_lib/archive/archive_format.h"

namespace content {

namespace {

// Text colours by index, as the game's text drawing names them: 1 white, 9
// red (a lowered value), 15 light grey (the default text colour), 0x11
// yellow, 0x31 light blue, 0x41 green; around each, a ramp of its hue.
PaletteFile FontPalette() {
  PaletteFile p{};
  const std::array<PaletteEntry, 16> hues = {
      Rgb(255, 255, 255), Rgb(250, 220, 60), Rgb(255, 140, 40), Rgb(110, 200, 255),
      Rgb(90, 230, 90),   Rgb(230, 60, 60),  Rgb(200, 120, 255), Rgb(60, 220, 220),
      Rgb(255, 120, 180), Rgb(180, 160, 110), Rgb(150, 200, 120), Rgb(120, 140, 255),
      Rgb(255, 200, 140), Rgb(200, 200, 200), Rgb(170, 250, 210), Rgb(250, 250, 160)};
  for (int ramp = 0; ramp < 16; ++ramp) {
    const PaletteEntry bright = hues[ramp];
    PaletteRamp(p, ramp * 16 + 1, ramp * 16 + 15, bright,
                Rgb(bright.red / 5, bright.green / 5, bright.blue / 5));
  }
  p.entries[0] = Rgb(0, 0, 0);
  p.entries[9] = Rgb(235, 50, 50);
  p.entries[15] = Rgb(205, 205, 205);
  p.entries[16] = Rgb(8, 8, 8);
  return p;
}

// The main palette: sixteen team-colour slots of sixteen entries (0-255),
// each slot's first ten its team colours from dark to light: the players'
// colours for slots 0-7, grey for the rest. Shades 0-7 rise from 55% of the
// slot's full colour to the full colour, 8 and 9 lighten it towards white, so
// that all ten keep its hue. The slots' last six entries are black; nothing
// draws with them.
PaletteFile MainPalette() {
  PaletteFile p{};
  for (int slot = 0; slot < kTeamSlots; ++slot) {
    const PaletteEntry full = slot < 8 ? kPlayerColours[slot] : Rgb(170, 170, 170);
    const PaletteEntry dark = Rgb(full.red * 11 / 20, full.green * 11 / 20, full.blue * 11 / 20);
    const PaletteEntry light = Rgb(full.red + (255 - full.red) * 2 / 5, full.green + (255 - full.green) * 2 / 5,
                                   full.blue + (255 - full.blue) * 2 / 5);
    PaletteRamp(p, TeamColourEntry(slot, 0), TeamColourEntry(slot, kMarkShade), dark, full);
    PaletteRamp(p, TeamColourEntry(slot, kMarkShade), TeamColourEntry(slot, kTeamShades - 1), full, light);
  }
  return p;
}

PaletteFile LoadingPalette() {
  PaletteFile p{};
  PaletteRamp(p, loading_ink::kSky, loading_ink::kSky + 63, Rgb(6, 8, 30), Rgb(60, 40, 110));
  PaletteRamp(p, loading_ink::kSky + 64, loading_ink::kSky + 127, Rgb(60, 40, 110), Rgb(245, 150, 90));
  PaletteRamp(p, loading_ink::kHills, loading_ink::kHills + 15, Rgb(70, 50, 90), Rgb(40, 30, 60));
  PaletteRamp(p, loading_ink::kHills + 16, loading_ink::kHills + 31, Rgb(40, 45, 60), Rgb(22, 28, 40));
  PaletteRamp(p, loading_ink::kHills + 32, loading_ink::kHills + 47, Rgb(18, 30, 28), Rgb(6, 12, 10));
  PaletteRamp(p, loading_ink::kGold, loading_ink::kGold + 31, Rgb(255, 240, 170), Rgb(190, 110, 20));
  PaletteRamp(p, loading_ink::kShadow, loading_ink::kShadow + 15, Rgb(0, 0, 0), Rgb(40, 20, 10));
  PaletteRamp(p, loading_ink::kGrey, loading_ink::kGrey + 31, Rgb(20, 20, 24), Rgb(255, 255, 255));
  return p;
}

// A fixed 4 x 4 ordered dither, so that the sky's bands blend without noise.
int Dither(int32_t x, int32_t y) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kBayer[y & 3][x & 3];
}

// The loading picture: 800 x 600 bytes, one palette index a pixel. The
// progress bar is drawn over it at (239, 521), up to 333 pixels wide.
std::string LoadingPicture() {
  constexpr int32_t kWidth = 800, kHeight = 600;
  Canvas c(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // 128 sky shades over 440 rows, in sixteenths for the dither.
      const int32_t level = std::min(127 * 16, y * 127 * 16 / 440);
      const int32_t shade = std::min(127, (level + Dither(x, y)) / 16);
      c.Set(x, y, static_cast<uint8_t>(loading_ink::kSky + shade));
    }
  }
  // Stars in the upper sky, from a fixed linear congruential sequence.
  uint32_t seed = 20240611;
  for (int i = 0; i < 260; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int32_t x = static_cast<int32_t>((seed >> 8) % kWidth);
    seed = seed * 1103515245u + 12345u;
    const int32_t y = static_cast<int32_t>((seed >> 8) % 300);
    seed = seed * 1103515245u + 12345u;
    const auto bright = static_cast<uint8_t>(loading_ink::kGrey + 16 + (seed >> 12) % 16);
    c.Set(x, y, bright);
    if ((seed >> 20) % 9 == 0) {
      c.Set(x + 1, y, bright);
      c.Set(x, y + 1, bright);
      c.Set(x + 1, y + 1, bright);
    }
  }
  // Three hill ranges, far to near, each a sum of slow waves.
  for (int range = 0; range < 3; ++range) {
    const double base = 400 + range * 55;
    for (int32_t x = 0; x < kWidth; ++x) {
      const double t = x / 800.0 * 2 * M_PI;
      const double ridge = base - 38 * std::sin(t * (1.3 + range * 0.6) + range * 1.7) -
                           17 * std::sin(t * (3.1 + range) + range) - 6 * std::sin(t * 9.0 + range * 2.3);
      for (int32_t y = static_cast<int32_t>(ridge); y < kHeight; ++y) {
        const int32_t depth = std::min(15, (y - static_cast<int32_t>(ridge)) / 10);
        c.Set(x, y, static_cast<uint8_t>(loading_ink::kHills + range * 16 + depth));
      }
    }
  }
  // The title, gold from top to bottom over a soft shadow.
  const std::string title = "FENHOLD";
  const int32_t titleSize = 96;
  const int32_t titleX = (kWidth - Canvas::TextWidth(titleSize, title)) / 2;
  const int32_t titleBaseline = 250;
  for (int d = 6; d >= 2; d -= 2) {
    c.DrawText(titleX + d, titleBaseline + d, titleSize, title,
               [&](int32_t, int32_t) { return static_cast<uint8_t>(loading_ink::kShadow + d); });
  }
  c.DrawText(titleX, titleBaseline, titleSize, title, [&](int32_t, int32_t y) {
    const int32_t t = std::clamp((y - (titleBaseline - 72)) * 31 / 72, 0, 31);
    return static_cast<uint8_t>(loading_ink::kGold + t);
  });
  const std::string subtitle = "펜홀드 - 네 부족의 땅";
  const int32_t subX = (kWidth - Canvas::TextWidth(24, subtitle)) / 2;
  c.DrawText(subX + 2, 302, 24, subtitle, [](int32_t, int32_t) { return static_cast<uint8_t>(loading_ink::kShadow); });
  c.DrawText(subX, 300, 24, subtitle, [](int32_t, int32_t) { return static_cast<uint8_t>(loading_ink::kGrey + 28); });

  // The progress bar's trough: a frame around (239, 521) .. (571, 536).
  c.FillRect(235, 517, 341, 24, static_cast<uint8_t>(loading_ink::kGrey + 1));
  c.FrameRect(235, 517, 341, 24, static_cast<uint8_t>(loading_ink::kGrey + 20));
  c.FrameRect(236, 518, 339, 22, static_cast<uint8_t>(loading_ink::kGrey + 6));
  const std::string loading = "불러오는 중...";
  c.DrawText((kWidth - Canvas::TextWidth(16, loading)) / 2, 508, 16, loading,
             [](int32_t, int32_t) { return static_cast<uint8_t>(loading_ink::kGrey + 26); });
  return std::string(c.pixels().begin(), c.pixels().end());
}

// The version of "major.minor.build" (content/version.txt): major in the low
// 16 bits, minor in bits 16-23, build in bits 24-31.
uint32_t VersionOfText(const std::string& text) {
  unsigned major = 0, minor = 0, build = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%u.%u.%u%c", &major, &minor, &build, &end) != 3 || major > 0xFFFF || minor > 0xFF ||
      build > 0xFF) {
    throw std::runtime_error("version.txt: expected major.minor.build");
  }
  return major | minor << 16 | build << 24;
}

}  // namespace

void BuildSystemArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kSystemArchive, ARCHIVE_ZLIB);
  stage.Add(kNarrowFontMembers[0], "font0.fnt", NarrowFontMember(8, 9, 9));
  stage.Add(kNarrowFontMembers[1], "font1.fnt", NarrowFontMember(10, 11, 11));
  stage.Add(kNarrowFontMembers[2], "font2.fnt", NarrowFontMember(12, 15, 14));
  stage.Add(kSyllableFontMember, "font3.fnt", SyllableFontMember(15, 14));
  stage.Add(kFontPaletteMember, "fontpal.pal", PaletteFileEncode(FontPalette()));
  stage.Add(kMainPaletteMember, "main.pal", PaletteFileEncode(MainPalette()));
  stage.Add(kUnusedSystemMember, "unused6.bin", std::string(4, '\0'));
  stage.Add(kLoadingPaletteMember, "loading.pal", PaletteFileEncode(LoadingPalette()));
  stage.Add(kLoadingPictureMember, "loading.pic", LoadingPicture());
  std::string version = ReadSourceFile(paths.source / "version.txt");
  while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
  stage.Add(kVersionMember, "version.dat", VersionBlockEncode(VersionOfText(version)));
  AddBootSystemMembers(stage);
  stage.Add(kSmallSyllableFontMember, "font5.fnt", SyllableFontMember(10, 10));
  stage.Pack();
}

}  // namespace content
