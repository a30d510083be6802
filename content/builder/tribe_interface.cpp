// The local tribe's interface pictures, drawn by code: per tribe the icon
// banks (unit, large unit, command, magic, upgrade and item icons, each
// showing its number) with their palettes, and the panel group (a palette,
// the unpacked panel picture, six menu buttons); and the panel extras
// archive with the replay controls.
#include <algorithm>
#include <cstring>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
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
uint8_t TribeShade(int s) { return static_cast<uint8_t>(2 + s); }
uint8_t BankShade(int s) { return static_cast<uint8_t>(40 + s); }

PaletteFile InterfacePalette(int tribe, PaletteEntry bank) {
  PaletteFile p{};
  const PaletteEntry c = kInterfaceTribeColours[tribe];
  PaletteRamp(p, 2, 33, Rgb(c.red / 6, c.green / 6, c.blue / 6), c);
  PaletteRamp(p, 40, 71, Rgb(bank.red / 6, bank.green / 6, bank.blue / 6), bank);
  p.entries[kIconWhite] = Rgb(245, 245, 235);
  p.entries[kIconBlack] = Rgb(12, 12, 16);
  return p;
}

// One icon: the bank's colour darkening downwards, a frame of the tribe's
// colour and the icon's number.
Canvas TribeIcon(int32_t side, int number) {
  Canvas c(side, side);
  for (int32_t y = 0; y < side; ++y) c.FillRect(0, y, side, 1, BankShade(28 - y * 20 / side));
  c.FrameRect(0, 0, side, side, TribeShade(30));
  c.FrameRect(1, 1, side - 2, side - 2, TribeShade(12));
  const std::string text = std::to_string(number);
  const int32_t height = side >= kLargeIconSide ? 16 : 13;
  const int32_t x = (side - Canvas::TextWidth(height, text)) / 2;
  c.DrawText(x + 1, side / 2 + height / 2 + 1, height, text, [](int32_t, int32_t) { return kIconBlack; });
  c.DrawText(x, side / 2 + height / 2, height, text, [](int32_t, int32_t) { return kIconWhite; });
  return c;
}

std::string Bank(int32_t side, int count) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(side) * side * count);
  for (int i = 0; i < count; ++i) {
    const Canvas c = TribeIcon(side, i);
    bytes.append(c.pixels().begin(), c.pixels().end());
  }
  return bytes;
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

// A menu button of the panel: a raised square with its number.
std::string PanelButton(int n) {
  Canvas c(38, 38);
  c.FillRect(0, 0, 38, 38, TribeShade(18));
  c.FrameRect(0, 0, 38, 38, TribeShade(30));
  c.FrameRect(1, 1, 36, 36, TribeShade(4));
  const std::string text = std::to_string(n);
  c.DrawText((38 - Canvas::TextWidth(14, text)) / 2, 26, 14, text, [](int32_t, int32_t) { return kIconWhite; });
  return CanvasSprite(c, 0, 0);
}

// A small numbered tile (panel extras, replay controls).
std::string NumberedTile(int32_t w, int32_t h, int n, uint8_t fill, uint8_t ink) {
  Canvas c(w, h);
  c.FillRect(0, 0, w, h, fill);
  c.FrameRect(0, 0, w, h, ink);
  const std::string text = std::to_string(n);
  c.DrawText((w - Canvas::TextWidth(12, text)) / 2, h / 2 + 6, 12, text, [ink](int32_t, int32_t) { return ink; });
  return CanvasSprite(c, 0, 0);
}

}  // namespace

void AddTribeIconBanks(ArchiveStage& stage) {
  const PaletteEntry bankColours[5] = {Rgb(150, 120, 80), Rgb(90, 140, 190), Rgb(150, 90, 200), Rgb(90, 170, 150),
                                       Rgb(190, 150, 70)};
  for (int t = 0; t < kInterfaceTribes; ++t) {
    const uint32_t base = kIconBankMembersPerTribe * static_cast<uint32_t>(t);
    const std::string prefix = "t" + std::to_string(t) + "_";
    auto palette = [&](uint32_t offset, int colour) {
      stage.Add(base + offset, prefix + std::to_string(offset) + ".pal", PaletteFileEncode(InterfacePalette(t, bankColours[colour])));
    };
    auto bank = [&](uint32_t offset, int32_t side, uint32_t bytes) {
      stage.Add(base + offset, prefix + std::to_string(offset) + ".ico", Bank(side, static_cast<int>(bytes / (side * side))));
    };
    palette(0, 0);
    bank(1, kIconSide, kIconBankBytes[0]);
    bank(2, kLargeIconSide, kIconBankBytes[1]);
    palette(3, 1);
    bank(4, kIconSide, kIconBankBytes[2]);
    palette(5, 2);
    bank(6, kIconSide, kIconBankBytes[3]);
    stage.Add(base + 7, prefix + "7.nul", std::string(4, '\0'));
    stage.Add(base + 8, prefix + "8.nul", std::string(4, '\0'));
    palette(9, 3);
    bank(10, kIconSide, kIconBankBytes[4]);
    palette(11, 4);
    bank(12, kIconSide, static_cast<uint32_t>(kItemIcons * kIconSide * kIconSide));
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
  // Drawn with the main palette: indexes of its grey ramp.
  for (uint32_t m = 0; m < kPanelExtraSprites; ++m)
    stage.Add(m, "x" + std::to_string(m) + ".spr", NumberedTile(24, 24, static_cast<int>(m), 6, 15));
  stage.Add(kReplayControlsPalette, "replay.pal", PaletteFileEncode(InterfacePalette(1, Rgb(200, 200, 210))));
  for (uint32_t i = 0; i < kReplayControlSprites; ++i) {
    const uint32_t m = kReplayControlsPalette + 1 + i;
    stage.Add(m, "r" + std::to_string(m) + ".spr", NumberedTile(32, 24, static_cast<int>(i), TribeShade(10), kIconWhite));
  }
  stage.Add(kReplayOfferPage, "p027.pag", ReplayOfferPage());
  stage.Pack();
}

}  // namespace content
