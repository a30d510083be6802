// The local tribe's interface pictures, drawn by code: per tribe the icon
// banks with their palettes (unit and large unit icons show each type's own
// picture; command, magic, upgrade and item icons a sign of what they do), and the panel group (a palette,
// the unpacked panel picture, six menu buttons); and the panel extras
// archive with the replay controls.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"
#include "game/ui/layout/layout_tables.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_header.h"

namespace content {

namespace {

constexpr int kInterfaceTribes = 4;
constexpr int32_t kIconSide = 38, kLargeIconSide = 50;
constexpr int kItemIcons = static_cast<int>(kItemIconBankBytes / (kIconSide * kIconSide));

const PaletteEntry kInterfaceTribeColours[kInterfaceTribes] = {Rgb(200, 70, 50), Rgb(60, 110, 220), Rgb(70, 170, 80),
                                                              Rgb(210, 180, 60)};

// Indexes of every interface palette: 2-33 a ramp of the tribe's colour,
// 40-71 a ramp of a bank's own colour, 250 near white, 251 near black.
constexpr uint8_t kIconWhite = 250, kIconBlack = 251;
// The few fixed colours the command, magic, upgrade and item signs use.
constexpr uint8_t kIconSteel = 252, kIconBrown = 253, kIconRed = 254, kIconGold = 249, kIconGreen = 248;
uint8_t TribeShade(int s) { return static_cast<uint8_t>(2 + s); }
uint8_t BankShade(int s) { return static_cast<uint8_t>(40 + s); }

PaletteFile InterfacePalette(int tribe, PaletteEntry bank) {
  PaletteFile p{};
  const PaletteEntry c = kInterfaceTribeColours[tribe];
  PaletteRamp(p, 2, 33, Rgb(c.red / 6, c.green / 6, c.blue / 6), c);
  PaletteRamp(p, 40, 71, Rgb(bank.red / 6, bank.green / 6, bank.blue / 6), bank);
  p.entries[kIconWhite] = Rgb(245, 245, 235);
  p.entries[kIconBlack] = Rgb(12, 12, 16);
  p.entries[kIconSteel] = Rgb(170, 175, 185);
  p.entries[kIconBrown] = Rgb(120, 80, 40);
  p.entries[kIconRed] = Rgb(210, 40, 30);
  p.entries[kIconGold] = Rgb(245, 200, 60);
  p.entries[kIconGreen] = Rgb(60, 170, 60);
  return p;
}

// The backdrop every icon stands on: the bank's colour darkening downwards
// in a frame of the tribe's colour.
Canvas IconBackdrop(int32_t side) {
  Canvas c(side, side);
  for (int32_t y = 0; y < side; ++y) c.FillRect(0, y, side, 1, BankShade(28 - y * 20 / side));
  c.FrameRect(0, 0, side, side, TribeShade(30));
  c.FrameRect(1, 1, side - 2, side - 2, TribeShade(12));
  return c;
}

// A line `width` pixels thick from (x0, y0) to (x1, y1).
void Stroke(Canvas& c, double x0, double y0, double x1, double y1, int32_t width, uint8_t ink) {
  const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
  for (int k = 0; k <= steps; ++k) {
    const double x = x0 + (x1 - x0) * k / steps, y = y0 + (y1 - y0) * k / steps;
    if (width <= 1) {
      c.Set(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)), ink);
    } else {
      c.FillCircle(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)), width / 2, ink);
    }
  }
}

// An arrow from (x0, y0) with its head at (x1, y1).
void Arrow(Canvas& c, double x0, double y0, double x1, double y1, uint8_t ink) {
  Stroke(c, x0, y0, x1, y1, 3, ink);
  const double a = std::atan2(y1 - y0, x1 - x0);
  for (double side : {-1.0, 1.0})
    Stroke(c, x1, y1, x1 - 8 * std::cos(a + side * 0.6), y1 - 8 * std::sin(a + side * 0.6), 3, ink);
}

void Sword(Canvas& c, double x0, double y0, double x1, double y1) {
  Stroke(c, x0, y0, x1, y1, 3, kIconWhite);  // the blade, hilt at (x0, y0)
  const double dx = (x1 - x0), dy = (y1 - y0), n = std::hypot(dx, dy);
  const double gx = x0 + dx * 0.2, gy = y0 + dy * 0.2;
  Stroke(c, gx - dy / n * 6, gy + dx / n * 6, gx + dy / n * 6, gy - dx / n * 6, 3, kIconBrown);  // the guard
  Stroke(c, x0, y0, x0 - dx * 0.12, y0 - dy * 0.12, 3, kIconBrown);
}

void Hammer(Canvas& c, int32_t x, int32_t y) {
  Stroke(c, x, y, x + 12, y + 12, 3, kIconBrown);
  Stroke(c, x - 5, y + 5, x + 5, y - 5, 5, kIconSteel);
}

// Ability switches: a light, lit or dark, and one pip for each of the four.
void Ability(Canvas& c, int which, bool on) {
  c.FillCircle(19, 16, 9, kIconBlack);
  c.FillCircle(19, 16, 7, on ? kIconGold : TribeShade(6));
  for (int k = 0; k <= which; ++k) c.FillRect(9 + k * 6, 29, 4, 4, on ? kIconWhite : kIconBlack);
}

// Command icon `k` (the panel's command id less 170): a sign of what it does.
Canvas CommandIcon(int k) {
  Canvas c = IconBackdrop(kIconSide);
  switch (k) {
    case 0:  // stop: a red sign with a white bar
      c.FillCircle(19, 19, 11, kIconBlack);
      c.FillCircle(19, 19, 9, kIconRed);
      c.FillRect(12, 17, 15, 4, kIconWhite);
      break;
    case 4: Arrow(c, 9, 28, 28, 10, kIconWhite); break;  // move
    case 5: Sword(c, 11, 27, 29, 9); break;               // attack
    case 9:                                               // patrol: there and back
      Arrow(c, 8, 14, 30, 14, kIconWhite), Arrow(c, 30, 25, 8, 25, kIconWhite);
      break;
    case 10: case 36:  // load into, unload out of a hold
      c.FillRect(8, 24, 22, 8, kIconBrown), c.FrameRect(8, 24, 22, 8, kIconBlack);
      if (k == 10) Arrow(c, 19, 5, 19, 21, kIconWhite); else Arrow(c, 19, 21, 19, 5, kIconWhite);
      break;
    case 11:  // merge: two joining into one
      c.FillCircle(12, 19, 6, kIconWhite), c.FillCircle(26, 19, 6, kIconWhite), c.FillCircle(19, 19, 5, kIconGold);
      break;
    case 13:  // ground attack: a sword into the ground
      c.FillRect(6, 29, 26, 3, kIconBrown);
      Sword(c, 19, 6, 19, 28);
      break;
    case 17:  // change of form: a turning ring
      for (int a = 20; a < 320; a += 4) {
        const double t = a * M_PI / 180;
        c.FillCircle(19 + static_cast<int32_t>(std::lround(9 * std::sin(t))), 19 - static_cast<int32_t>(std::lround(9 * std::cos(t))), 1, kIconWhite);
      }
      Arrow(c, 12, 13, 16, 10, kIconWhite);
      break;
    case 18: case 19: case 20: case 21: Ability(c, k - 18, true); break;
    case 38: case 39: case 40: case 41: Ability(c, k - 38, false); break;
    case 24: case 25: case 26:  // build: a hammer over a house, a tower or a wheel
      if (k == 24) c.FillRect(17, 20, 14, 10, kIconSteel), Stroke(c, 16, 20, 24, 13, 2, kIconRed), Stroke(c, 24, 13, 32, 20, 2, kIconRed);
      if (k == 25) c.FillRect(22, 12, 8, 18, kIconSteel), c.FillRect(21, 10, 3, 3, kIconSteel), c.FillRect(28, 10, 3, 3, kIconSteel);
      if (k == 26) c.FillCircle(25, 23, 7, kIconSteel), c.FillCircle(25, 23, 3, BankShade(20));
      Hammer(c, 11, 11);
      break;
    case 27:  // repair: a spanner
      Stroke(c, 10, 28, 24, 14, 4, kIconSteel);
      c.FillCircle(26, 12, 6, kIconSteel), c.FillCircle(29, 9, 3, BankShade(24));
      break;
    case 28:  // cancel: a cross
      Stroke(c, 10, 10, 28, 28, 4, kIconRed), Stroke(c, 28, 10, 10, 28, 4, kIconRed);
      break;
    case 30: break;  // blank
    case 31:         // rally point: a flag
      Stroke(c, 12, 8, 12, 31, 2, kIconBrown);
      c.FillRect(13, 8, 14, 9, TribeShade(31));
      break;
    case 33:  // hold: a shield
      for (int32_t y = 0; y < 22; ++y) {
        const int32_t half = y < 12 ? 10 : 10 - (y - 12);
        c.FillRect(19 - half, 8 + y, 2 * half, 1, y == 0 ? kIconBlack : kIconSteel);
      }
      c.FillRect(18, 10, 2, 16, TribeShade(31));
      break;
    case 35:  // drop what is carried: a berry and an arrow down
      Arrow(c, 12, 6, 12, 24, kIconWhite);
      c.FillCircle(25, 25, 6, kIconRed), c.FillRect(25, 17, 2, 3, kIconGreen);
      break;
    default:  // a command the panel does not offer: a plain mark
      c.FillCircle(19, 19, 4, TribeShade(24));
      break;
  }
  return c;
}

// Magic kind `k`: a burst of rays, more of them the higher the kind.
Canvas MagicIcon(int k) {
  Canvas c = IconBackdrop(kIconSide);
  const int rays = 4 + k % 5;
  for (int r = 0; r < rays; ++r) {
    const double t = (r + 0.25 * (k / 5)) * 2 * M_PI / rays;
    Stroke(c, 19, 19, 19 + 13 * std::sin(t), 19 - 13 * std::cos(t), 2, kIconGold);
  }
  c.FillCircle(19, 19, 5, kIconWhite);
  return c;
}

// Research `k`: rising chevrons, one to three of them.
Canvas UpgradeIcon(int k) {
  Canvas c = IconBackdrop(kIconSide);
  const int chevrons = 1 + k % 3;
  for (int n = 0; n < chevrons; ++n) {
    const int32_t y = 24 - n * 7 + (chevrons - 1) * 3;
    Stroke(c, 9, y + 6, 19, y - 3, 3, n == chevrons - 1 ? kIconGold : kIconWhite);
    Stroke(c, 19, y - 3, 29, y + 6, 3, n == chevrons - 1 ? kIconGold : kIconWhite);
  }
  return c;
}

// Item `k`: a bag tied at the neck, or a cut stone.
Canvas ItemIcon(int k) {
  Canvas c = IconBackdrop(kIconSide);
  const uint8_t inks[3] = {kIconRed, kIconGreen, kIconGold};
  if (k % 2 == 0) {
    c.FillCircle(19, 23, 9, kIconBrown);
    c.FillRect(15, 11, 9, 5, kIconBrown);
    c.FillRect(14, 15, 11, 2, inks[k / 2 % 3]);
  } else {
    for (int32_t y = 0; y < 18; ++y) {
      const int32_t half = y < 6 ? 6 + y : 11 - (y - 6);
      c.FillRect(19 - half, 10 + y, 2 * half, 1, y < 6 ? kIconWhite : inks[k / 2 % 3]);
    }
  }
  return c;
}

// A unit or building icon: its own picture (record palette) reduced or
// enlarged to fit inside a grey frame; a type with no picture (frame 169,
// "none", among them) keeps the plain frame, but for the large icon 169,
// which is the cancel button's.
Canvas UnitIcon(int32_t side, const Canvas* picture) {
  constexpr uint8_t kGreyDark = 3, kGreyLight = 11;
  Canvas c(side, side);
  for (int32_t y = 0; y < side; ++y) c.FillRect(0, y, side, 1, static_cast<uint8_t>(7 - y * 4 / side));
  c.FrameRect(0, 0, side, side, kGreyLight);
  c.FrameRect(1, 1, side - 2, side - 2, kGreyDark);
  if (!picture) return c;
  // The part of the picture that is drawn, fitted to the frame's inside.
  int32_t x1 = picture->width(), y1 = picture->height(), x2 = -1, y2 = -1;
  for (int32_t y = 0; y < picture->height(); ++y)
    for (int32_t x = 0; x < picture->width(); ++x)
      if (picture->At(x, y) != 0) x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
  if (x2 < 0) return c;
  const int32_t inner = side - 6;
  const double scale = static_cast<double>(inner) / std::max(x2 - x1 + 1, y2 - y1 + 1);
  const int32_t w = static_cast<int32_t>((x2 - x1 + 1) * scale), h = static_cast<int32_t>((y2 - y1 + 1) * scale);
  const int32_t left = (side - w) / 2, top = (side - h) / 2;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t p = picture->At(x1 + static_cast<int32_t>(x / scale), y1 + static_cast<int32_t>(y / scale));
      if (p != 0) c.Set(left + x, top + y, p);
    }
  return c;
}

// The large icon the command panel's cancel button shows: the plain frame
// with a red cross over it, the sign the small cancel command carries.
Canvas CancelLargeIcon() {
  Canvas c = UnitIcon(kLargeIconSide, nullptr);
  const uint8_t red = RecordHue(0, 39);
  Stroke(c, 13, 13, 36, 36, 5, red);
  Stroke(c, 36, 13, 13, 36, 5, red);
  return c;
}

std::string Frames(const std::function<Canvas(int)>& draw, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const Canvas c = draw(i);
    bytes.append(c.pixels().begin(), c.pixels().end());
  }
  return bytes;
}

// The palette of a tribe's unit icons: the units' own palette, with the
// owner's colours shown as the tribe's.
PaletteFile UnitIconPalette(int tribe) {
  PaletteFile p = RecordPalette();
  const PaletteEntry c = kInterfaceTribeColours[tribe];
  PaletteRamp(p, 245, 254, Rgb(c.red / 3, c.green / 3, c.blue / 3), c);
  return p;
}

std::string RawPicture(const Canvas& c) {
  SpriteRawHeader h{};
  h.width = static_cast<uint16_t>(c.width());
  h.height = static_cast<uint16_t>(c.height());
  std::string bytes(sizeof h, '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  bytes.append(c.pixels().begin(), c.pixels().end());
  return bytes;
}

// The panel picture at 800 x 600: the tribe's colour below its top row,
// clear above a low edge on the left where the map shows through; a well
// around the minimap; a well under the 800-wide layout's button slots.
std::string PanelPicture(int tribe) {
  const PanelRecord& r = kPanelRecords[1][tribe];
  const int32_t top = r.panelY, height = 600 - top;
  Canvas c(800, height);
  const int32_t lowEdge = 14 + tribe * 3;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      if (x < 300 && y < lowEdge - x / 30) continue;  // the map shows through
      c.Set(x, y, TribeShade(8 + (x / 6 + y / 5) % 5 + (y < 3 ? 14 : 0)));
    }
  c.FillRect(r.minimapX1 - 3, r.minimapY1 - top - 3, r.minimapX2 - r.minimapX1 + 6, r.minimapY2 - r.minimapY1 + 6, kIconBlack);
  c.FrameRect(r.minimapX1 - 3, r.minimapY1 - top - 3, r.minimapX2 - r.minimapX1 + 6, r.minimapY2 - r.minimapY1 + 6,
              TribeShade(31));
  // One plain well holds the buttons: the 38-pixel command slots and the
  // 50-pixel slots of the build list and the cancel button lie on different
  // grids, so frames drawn for one would cut through the other.
  const GridRecord& g = kGridRecords[1];
  int32_t x1 = 800, y1 = 600, x2 = 0, y2 = 0;
  auto cover = [&](const LayoutPoint& p, int32_t side) {
    x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x + side), y2 = std::max(y2, p.y + side);
  };
  for (const LayoutPoint& p : g.commandSlots) cover(p, kIconSide);
  for (const LayoutPoint& p : g.largeSlots) cover(p, kLargeIconSide);
  c.FillRect(x1 - 4, y1 - top - 4, x2 - x1 + 8, y2 - y1 + 8, TribeShade(4));
  c.FrameRect(x1 - 5, y1 - top - 5, x2 - x1 + 10, y2 - y1 + 10, TribeShade(31));
  return RawPicture(c);
}

// The panel's menu buttons in pairs, normal then held (frames 1-6): the
// in-game menu (three lines), alliances (two linked rings), chat (a speech
// bubble). A held button is darker and its sign one pixel lower right.
std::string PanelButton(int n) {
  const int kind = (n - 1) / 2;
  const int32_t d = (n - 1) % 2;
  Canvas c(38, 38);
  c.FillRect(0, 0, 38, 38, TribeShade(d != 0 ? 10 : 18));
  c.FrameRect(0, 0, 38, 38, TribeShade(30));
  c.FrameRect(1, 1, 36, 36, TribeShade(4));
  switch (kind) {
    case 0:
      for (int32_t k = 0; k < 3; ++k) c.FillRect(10 + d, 11 + k * 7 + d, 18, 3, kIconWhite);
      break;
    case 1:
      for (int a = 0; a < 360; a += 6) {
        const double t = a * M_PI / 180;
        for (int32_t cx : {14, 24})
          c.FillCircle(cx + d + static_cast<int32_t>(std::lround(7 * std::cos(t))),
                       19 + d + static_cast<int32_t>(std::lround(7 * std::sin(t))), 1, kIconWhite);
      }
      break;
    default:
      c.FillRect(8 + d, 9 + d, 22, 14, kIconWhite);
      Stroke(c, 13 + d, 22 + d, 11 + d, 29 + d, 3, kIconWhite);
      c.FillRect(11 + d, 13 + d, 16, 2, kIconBlack), c.FillRect(11 + d, 18 + d, 10, 2, kIconBlack);
      break;
  }
  return CanvasSprite(c, 0, 0);
}

// Replay control `i`: three frames for each of play, pause, the speed
// buttons, the sound track and following the view. The first speed button
// lowers the speed number, and a lower number plays faster (its label and
// tooltip say so), so it points forward; the second points back. The state is normal, held or
// disabled for the first four, off, on or disabled for the two switches; an
// off switch is crossed out in red.
std::string ReplayControl(int i) {
  const int kind = i / 3, state = i % 3;
  const bool toggle = kind >= 4, held = state == 1 && !toggle;
  const int32_t d = held ? 1 : 0;
  const uint8_t ink = state == 2 ? TribeShade(16) : kIconWhite;
  Canvas c(32, 24);
  c.FillRect(0, 0, 32, 24, TribeShade(held ? 5 : 10));
  c.FrameRect(0, 0, 32, 24, kIconWhite);
  auto triangle = [&](int32_t x, bool right) {
    for (int32_t k = 0; k < 7; ++k) c.FillRect(right ? x + k : x + 6 - k, 12 - (7 - k) + d, 1, 2 * (7 - k), ink);
  };
  switch (kind) {
    case 0: triangle(12 + d, true); break;
    case 1: c.FillRect(11 + d, 6 + d, 3, 12, ink), c.FillRect(18 + d, 6 + d, 3, 12, ink); break;
    case 2: triangle(9 + d, true), triangle(17 + d, true); break;
    case 3: triangle(8 + d, false), triangle(16 + d, false); break;
    case 4:  // a speaker
      c.FillRect(9, 9, 4, 6, ink);
      for (int32_t k = 0; k < 5; ++k) c.FillRect(13 + k, 9 - k, 1, 6 + 2 * k, ink);
      break;
    default:  // an eye
      for (int32_t x = -8; x <= 8; ++x) {
        const int32_t half = 5 - x * x * 5 / 64;
        c.Set(16 + x, 12 - half, ink), c.Set(16 + x, 12 + half, ink);
      }
      c.FillCircle(16, 12, 3, ink);
      break;
  }
  if (toggle && state == 0) Stroke(c, 7, 19, 25, 5, 2, kIconRed);
  return CanvasSprite(c, 0, 0);
}

}  // namespace

void AddTribeIconBanks(ArchiveStage& stage, const BuildPaths& paths) {
  const PaletteEntry bankColours[5] = {Rgb(150, 120, 80), Rgb(90, 140, 190), Rgb(150, 90, 200), Rgb(90, 170, 150),
                                       Rgb(190, 150, 70)};
  const std::map<int32_t, Canvas> pictures = TribeUnitPictures(paths);
  auto unitIcons = [&pictures](int32_t side, uint32_t bytes) {
    return Frames(
        [&](int type) {
          if (side == kLargeIconSide && type == kCancelLargeIcon) return CancelLargeIcon();
          const auto it = pictures.find(type);
          return UnitIcon(side, it == pictures.end() ? nullptr : &it->second);
        },
        static_cast<int>(bytes / (side * side)));
  };
  auto count = [](uint32_t bytes) { return static_cast<int>(bytes / (kIconSide * kIconSide)); };
  for (int t = 0; t < kInterfaceTribes; ++t) {
    const uint32_t base = kIconBankMembersPerTribe * static_cast<uint32_t>(t);
    const std::string prefix = "t" + std::to_string(t) + "_";
    auto palette = [&](uint32_t offset, int colour) {
      stage.Add(base + offset, prefix + std::to_string(offset) + ".pal", PaletteFileEncode(InterfacePalette(t, bankColours[colour])));
    };
    auto bank = [&](uint32_t offset, std::string bytes) { stage.Add(base + offset, prefix + std::to_string(offset) + ".ico", std::move(bytes)); };
    stage.Add(base, prefix + "0.pal", PaletteFileEncode(UnitIconPalette(t)));
    bank(1, unitIcons(kIconSide, kIconBankBytes[0]));
    bank(2, unitIcons(kLargeIconSide, kIconBankBytes[1]));
    palette(3, 1);
    bank(4, Frames(CommandIcon, count(kIconBankBytes[2])));
    palette(5, 2);
    bank(6, Frames(MagicIcon, count(kIconBankBytes[3])));
    stage.Add(base + 7, prefix + "7.nul", std::string(4, '\0'));
    stage.Add(base + 8, prefix + "8.nul", std::string(4, '\0'));
    palette(9, 3);
    bank(10, Frames(UpgradeIcon, count(kIconBankBytes[4])));
    palette(11, 4);
    bank(12, Frames(ItemIcon, kItemIcons));
  }
}

void AddPanelGroups(ArchiveStage& stage) {
  for (int t = 0; t < kInterfaceTribes; ++t) {
    const uint32_t first = kPanelGroupFirst + kPanelGroupMembers * static_cast<uint32_t>(t);
    const std::string prefix = "p" + std::to_string(t) + "_";
    stage.Add(first, prefix + "0.pal", PaletteFileEncode(InterfacePalette(t, kInterfaceTribeColours[t])));
    stage.Add(first + 1, prefix + "1.raw", PanelPicture(t));
    for (uint32_t b = 0; b < 6; ++b) stage.Add(first + 2 + b, prefix + std::to_string(2 + b) + ".spr", PanelButton(1 + static_cast<int>(b)));
  }
}

void BuildPanelExtrasArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kPanelExtrasArchive, ARCHIVE_STORED);
  // The players' colour marks, drawn with the main palette; the statistics
  // overlay puts one in a row 18 pixels high.
  for (uint32_t m = 0; m < kPanelExtraSprites; ++m)
    stage.Add(m, "x" + std::to_string(m) + ".spr", PlayerMark(static_cast<int>(m), 16));
  stage.Add(kReplayControlsPalette, "replay.pal", PaletteFileEncode(InterfacePalette(1, Rgb(200, 200, 210))));
  for (uint32_t i = 0; i < kReplayControlSprites; ++i) {
    const uint32_t m = kReplayControlsPalette + 1 + i;
    stage.Add(m, "r" + std::to_string(m) + ".spr", ReplayControl(static_cast<int>(i)));
  }
  stage.Add(kReplayOfferPage, "p027.pag", ReplayOfferPage());
  stage.Pack();
}

}  // namespace content
