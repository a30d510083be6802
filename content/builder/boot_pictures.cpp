// Pictures that boot loading reads besides the loading picture: the
// progress bar of the system archive (the cursor images are
// cursor_pictures.cpp), the system sprite groups
// of the direction archive, and the interface sprite groups of the interface
// archive. Everything is drawn by code; colour index 1 of a sprite is the
// shadow that halves what lies below, 0 is transparent.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/player_colours.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/sprite_format/palette_file.h"

namespace content {

namespace {

constexpr uint8_t kBootShadow = 1;

// Sixteen hues of 15 shades each, from index 16 (0-15: 1 the shadow, the
// rest greys). Shade 0 is the darkest.
PaletteFile BootSpritePalette() {
  PaletteFile p{};
  PaletteRamp(p, 2, 15, Rgb(24, 24, 24), Rgb(250, 250, 250));
  const PaletteEntry hues[15] = {Rgb(230, 60, 50),   Rgb(60, 110, 240),  Rgb(70, 200, 90),  Rgb(240, 210, 60),
                                 Rgb(190, 90, 230),  Rgb(250, 140, 40),  Rgb(240, 240, 240), Rgb(230, 120, 170),
                                 Rgb(160, 110, 60),  Rgb(80, 220, 220),  Rgb(255, 90, 20),   Rgb(120, 120, 120),
                                 Rgb(150, 200, 80),  Rgb(110, 80, 50),   Rgb(250, 230, 140)};
  for (int h = 0; h < 15; ++h) {
    const PaletteEntry c = hues[h];
    PaletteRamp(p, 16 + h * 16, 16 + h * 16 + 15, Rgb(c.red / 5, c.green / 5, c.blue / 5), c);
  }
  return p;
}

// Shade s (0-15) of hue h.
uint8_t Hue(int h, int s) { return static_cast<uint8_t>(16 + (h % 15) * 16 + std::clamp(s, 0, 15)); }

// ----- progress bar ---------------------------------------------------------

// The bar's palette: a gold ramp from 2 (dark) to 33 (bright).
PaletteFile BarPalette() {
  PaletteFile p{};
  PaletteRamp(p, 2, 33, Rgb(120, 60, 10), Rgb(255, 236, 150));
  return p;
}

// 333 x 16: gold, brightest along its upper third, with a shadow line at the
// bottom and ticks every 37 pixels.
std::string BarSprite() {
  Canvas c(333, 16);
  for (int32_t y = 0; y < 15; ++y) {
    const int32_t level = 31 - std::abs(y - 5) * 31 / 10;
    for (int32_t x = 0; x < 333; ++x) c.Set(x, y, static_cast<uint8_t>(2 + std::clamp(level, 0, 31)));
  }
  for (int32_t x = 0; x < 333; ++x) c.Set(x, 15, kBootShadow);
  for (int32_t x = 36; x < 333; x += 37) c.FillRect(x, 2, 1, 11, 4);
  return CanvasSprite(c, 0, 0);
}

// ----- the system sprite groups of the direction archive --------------------

// One sprite of a group: `kind` (the run), `group` in the run, `frame` in the group.
std::string SystemSprite(int run, int group, int frame, int frames) {
  switch (run) {
    case 0: {  // terrain effects: ripples
      Canvas c(32, 16);
      for (int r = 3 + frame; r < 14; r += 4) {
        for (int x = -r; x <= r; ++x) c.Set(16 + x, 8 + static_cast<int>(std::lround(std::sqrt(r * r - x * x) / 3)), Hue(1, 8 + r / 2));
      }
      return CanvasSprite(c, -16, -8);
    }
    case 1: {  // start-location markers, one a player
      // The map editor draws marker p with player p's team colours: the flag
      // takes them from the team entries.
      Canvas c(32, 32);
      c.FillCircle(16, 28, 4, kBootShadow);
      c.FillRect(15, 4, 2, 24, 3);
      c.FillRect(17, 4, 12, 9, kTeamEntryFirst + kMarkShade);
      return CanvasSprite(c, -16, -28);
    }
    case 2: {  // berry bushes: kind x 4 + depletion stage
      // Drawn at the bush's left cell, the bush covers both of its cells
      // and rises a little above them: what the player sees of it is where
      // the pointer finds it. A full bush (stage 0) bears the most berries,
      // fewer as it is gathered.
      Canvas c(64, 40);
      for (int x = 6; x < 58; x += 4) c.FillCircle(x, 36, 3, kBootShadow);
      c.FillCircle(18, 24, 13, Hue(2, 4 + group));
      c.FillCircle(46, 24, 13, Hue(2, 4 + group));
      c.FillCircle(32, 18, 14, Hue(2, 6 + group));
      for (int b = 0; b < (4 - frame) * 5; ++b) c.FillCircle(10 + (b * 11) % 44, 12 + (b * 7) % 20, 2, Hue(group == 1 ? 1 : 0, 13));
      return CanvasSprite(c, 0, -8);
    }
    case 3: {  // fires: three damage levels of 21 frames each
      const int level = frame / 21, step = frame % 21;
      Canvas c(24 + level * 8, 32 + level * 8);
      const int w = c.width(), h = c.height();
      for (int y = 0; y < h; ++y) {
        const int half = (h - y) * w / (2 * h) * (6 + (y + step) % 5) / 8;
        for (int x = w / 2 - half; x <= w / 2 + half; ++x) {
          c.Set(x, y, Hue(y < h / 3 ? 3 : y < 2 * h / 3 ? 5 : 10, 6 + (y * 9) / h + group % 2));
        }
      }
      return CanvasSprite(c, -w / 2, -h);
    }
    case 4: {  // explosions: a growing, then fading ball
      const int r = 3 + std::min(frame, frames - frame) * 2;
      Canvas c(48, 48);
      c.FillCircle(24, 24, r, Hue(10, 6 + group));
      c.FillCircle(24, 24, r * 2 / 3, Hue(3, 14 - frame / 3));
      return CanvasSprite(c, -24, -24);
    }
    case 5: {  // rubble: three stages of a pile
      // Drawn at a building's position, the top-left corner of its
      // footprint: the pile lies inside the footprint's first two cells.
      Canvas c(32 + group % 4 * 8, 24);
      for (int k = 0; k < 6 - frame * 2; ++k) c.FillRect(2 + k * 5, 10 + (k * 3 + group) % 8, 6, 6, Hue(8, 4 + k));
      c.FillRect(0, 22, c.width(), 2, kBootShadow);
      return CanvasSprite(c, 12, 24);
    }
    default: {  // items lying on the map: a gem of the item's colour
      Canvas c(16, 16);
      c.FillCircle(8, 13, 3, kBootShadow);
      for (int y = 0; y < 10; ++y) {
        const int half = y < 4 ? y + 1 : 9 - y;
        for (int x = 8 - half; x <= 8 + half; ++x) c.Set(x, y + 1, Hue(frame % 15, 6 + y));
      }
      return CanvasSprite(c, -8, -12);
    }
  }
}

// ----- the interface sprite groups of the interface archive -----------------

std::string InterfaceSprite(int group, int frame) {
  switch (group) {
    case 0: {  // small characters: 0-5 frames, then one per character code from '0' to 'Z'
      // The drawers pick character c as sprite 6 + (c - '0'): the digits,
      // seven signs, then the upper-case letters (hotkey letters, group
      // digits, and H the hold mark).
      Canvas c(9, 10);
      const int n = frame - 6;
      std::string text = n < 0 ? "" : std::string(1, static_cast<char>('0' + n));
      if (text.empty()) {
        c.FrameRect(0, 0, 9, 10, Hue(frame, 12));
      } else {
        c.DrawText(1, 8, 9, text, [](int32_t, int32_t) { return kBootShadow; });
        c.DrawText(0, 7, 9, text, [](int32_t, int32_t) { return Hue(6, 15); });
      }
      return CanvasSprite(c, 0, 0);
    }
    case 1: {  // owner markers: an ellipse in the owner's colour, 8 sizes x 8 colours
      const int size = frame / 8, owner = frame % 8;
      Canvas c(16 + size * 8, 8 + size * 4);
      const int w = c.width(), h = c.height();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int ex = 2 * x - w + 1, ey = 2 * y - h + 1;
          const int v = ex * ex * h * h + ey * ey * w * w, outer = w * w * h * h;
          if (v <= outer && v >= outer * 2 / 3) c.Set(x, y, Hue(owner, 13));
        }
      }
      return CanvasSprite(c, -w / 2, -h / 2);
    }
    case 2: {  // status: 0-9 small digits, 10-19 large digits, frames, counters, 36 the bar frame
      if (frame < 20) {
        const bool large = frame >= 10;
        Canvas c(large ? 10 : 7, large ? 14 : 9);
        const std::string digit(1, static_cast<char>('0' + frame % 10));
        c.DrawText(0, large ? 12 : 8, large ? 14 : 9, digit, [](int32_t, int32_t) { return Hue(6, 15); });
        return CanvasSprite(c, 0, 0);
      }
      if (frame == 36) {
        // The progress-bar frame, drawn 3 pixels up and left of the bar of
        // the 800-pixel layout (126 pixels long, 3 rows): it encloses the
        // whole bar with a 2-pixel margin.
        constexpr int32_t kBarLength = 126, kBarRows = 3, kMargin = 3;
        Canvas c(kBarLength + 1 + 2 * kMargin, kBarRows + 2 * kMargin);
        c.FrameRect(0, 0, c.width(), c.height(), Hue(6, 10));
        return CanvasSprite(c, 0, 0);
      }
      Canvas c(16, 16);
      if (frame == 32 || frame == 35) {
        c.FillCircle(8, 8, 6, Hue(frame == 32 ? 3 : 2, 12));  // the two resources
      } else if (frame == 33 || frame == 34) {
        c.FillRect(3, 3, 10, 10, Hue(frame == 33 ? 1 : 4, 12));  // tooltip icons
      } else {
        c.FrameRect(0, 0, 16, 16, Hue(frame, 10));  // status frames
      }
      return CanvasSprite(c, 0, 0);
    }
    default: {  // order-point marker: a shrinking ring, frames 0-7
      Canvas c(24, 12);
      const int r = 11 - frame;
      for (int x = -r; x <= r; ++x) {
        const int dy = static_cast<int>(std::lround(std::sqrt(std::max(0, r * r - x * x)) / 2));
        c.Set(12 + x, 6 + dy, Hue(2, 14));
        c.Set(12 + x, 6 - dy, Hue(2, 14));
      }
      return CanvasSprite(c, -12, -6);
    }
  }
}

// The runs' groups into the stage: per group its palette, then its sprites.
template <size_t N, class Sprite>
void AddGroups(ArchiveStage& stage, const SpriteGroupRun (&runs)[N], const std::string& prefix, Sprite sprite) {
  const std::string palette = PaletteFileEncode(BootSpritePalette());
  for (size_t r = 0; r < N; ++r) {
    for (uint32_t g = 0; g < runs[r].groups; ++g) {
      const uint32_t first = runs[r].first + g * runs[r].members;
      stage.Add(first, prefix + std::to_string(first) + ".pal", palette);
      for (uint32_t f = 1; f < runs[r].members; ++f) {
        stage.Add(first + f, prefix + std::to_string(first + f) + ".spr",
                  sprite(static_cast<int>(r), static_cast<int>(g), static_cast<int>(f - 1),
                         static_cast<int>(runs[r].members - 1)));
      }
    }
  }
}

}  // namespace

void AddBootSystemMembers(ArchiveStage& stage) {
  stage.Add(kUnusedSystemMember10, "unused10.bin", std::string(4, '\0'));
  stage.Add(kCursorImagesMember, "cursors.cur", CursorImagesMember());
  stage.Add(kProgressBarPaletteMember, "bar.pal", PaletteFileEncode(BarPalette()));
  stage.Add(kProgressBarPaletteMember + 1, "bar.spr", BarSprite());
}

void AddSystemSpriteGroups(ArchiveStage& stage) {
  AddGroups(stage, kSystemSpriteGroups, "s", [](int run, int group, int frame, int frames) {
    return SystemSprite(run, group, frame, frames);
  });
}

void BuildInterfaceArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kInterfaceArchive, ARCHIVE_STORED);
  // Members whose loaders come later hold a 4-byte placeholder until then, so
  // that every member keeps its number.
  auto placeholdersUpTo = [&stage](uint32_t end) {
    for (uint32_t m = static_cast<uint32_t>(stage.MemberCount()); m < end; ++m)
      stage.Add(m, "i" + std::to_string(m) + ".nul", std::string(4, '\0'));
  };
  AddTribeIconBanks(stage, paths);
  AddResultPictures(stage);
  placeholdersUpTo(kMainMenuPage);
  AddMenuPages(stage);
  AddGroups(stage, kInterfaceSpriteGroups, "i", [](int run, int, int frame, int) { return InterfaceSprite(run, frame); });
  AddPanelGroups(stage);
  placeholdersUpTo(kFogShadeMembers[0]);
  stage.Add(kFogShadeMembers[0], "fogshade.0", FogShadeTable(0));
  stage.Add(kFogShadeMembers[1], "fogshade.1", FogShadeTable(1));
  stage.Pack();
}

}  // namespace content
