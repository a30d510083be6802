// What the command panel shows of the content set, for every tribe: each
// button's letter is drawn as the key that presses it, each building's
// research list offers only its own tribe's research, the progress bars'
// frame encloses the bar, and the replay speed buttons point the way they
// change the pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/tests/content_set_dir.h"
#include "content/tests/content_text_screen.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/layout/layout_tables.h"
#include "game/ui/panel/interface_draw.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_text.h"
#include "testsupport/golden.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/records/unit_bundle.h"
#include "world/upgrades/upgrade_table.h"

namespace {

using namespace content;

constexpr int kPanelTribes = 4;
// The characters the panel's letters come from: '0' up to 'Z'.
constexpr int kPanelCharacterSprites = 'Z' - '0' + 1;

// The tribe of a unit or building type, -1 for the shared types.
int PanelTribeOfType(int32_t type) {
  if (type < 64) return type / 16;
  if (type >= 96 && type < 160) return (type - 96) / 16;
  return -1;
}

class PanelContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / kInterfaceArchive)) << "no content set in " << ContentSetDir();
    Reset();
    ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
    ASSERT_TRUE(LoadUnitTypes());
    ASSERT_TRUE(LoadMagicTable());
    ASSERT_TRUE(LoadUpgradeTable());
    ASSERT_TRUE(LoadItemTable());
    ASSERT_TRUE(InterfaceSpriteGroups());
  }
  void TearDown() override {
    Reset();
    ArchiveClose();
  }
  static void Reset() {
    SpriteStoreClear();
    PaletteStoreReset();
    InterfaceSpritesReset();
    UnitTypesReset();
    WeaponTablesReset();
    UpgradeTableReset();
    ItemTableReset();
    TextTablesReset();
    GameFontsFree();
    TextStateReset();
    DisplayStateReset();
  }

  ScopedGameFolder folder_{ContentSetDir()};

  // Each letter a tribe's panel buttons carry, with what carries it: its
  // unit and building types (make and place buttons), their research, items
  // and magic, and the commands every tribe shares.
  static std::map<uint8_t, std::string> TribeLetters(int tribe) {
    std::map<uint8_t, std::string> letters;
    auto note = [&](int32_t letter, const std::string& what) {
      if (letter != 0) letters.emplace(static_cast<uint8_t>(letter), what);
    };
    for (uint32_t id = 170; id < 212; ++id) note(PanelCommandHotkey(id), "command " + std::to_string(id));
    for (int32_t type = 0; type < UNIT_TYPE_COUNT; ++type) {
      const UnitTypeRecord& t = gUnitTypes[type];
      if (t.version == 0 || PanelTribeOfType(type) != tribe) continue;
      note(t.hotkey, "type " + std::to_string(type));
      for (uint32_t i = 0; i < t.upgradeCount && i < 16; ++i) {
        const int32_t u = t.upgradeTypes[i];
        if (UpgradeNumberValid(u)) note(gUpgradeTable[u].hotkey, "upgrade " + std::to_string(u));
      }
      for (uint32_t i = 0; i < t.itemCount && i < 16; ++i) {
        const ItemRecord* item = ItemFind(t.itemTypes[i]);
        if (item) note(item->hotkey, "item " + std::to_string(t.itemTypes[i]));
      }
    }
    for (int k = 0; k < 32; ++k) note(gMagicTable[k].hotkey, "magic " + std::to_string(k));
    return letters;
  }
};

// The letter sprites as the panel picks them, character c at the group's
// first character + (c - '0'), drawn in a row: the picture must read
// "0123456789", then "ABCDEFGHIJKLMNOPQRSTUVWXYZ".
TEST_F(PanelContentTest, EachLetterSpriteIsTheCharacterItIsPickedFor) {
  constexpr int32_t kCell = 10, kWidth = 26 * kCell + 4, kHeight = 2 * 12 + 4;
  std::vector<uint16_t> screen(static_cast<size_t>(kWidth) * kHeight, 0);
  DisplayUseMemory(screen.data(), kWidth, kHeight, kWidth, false);
  BlitClipToScreen();
  const std::string rows[2] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  for (int r = 0; r < 2; ++r)
    for (size_t i = 0; i < rows[r].size(); ++i)
      BlitSpriteRle(gInterfaceSprites.characters + (rows[r][i] - '0'), 2 + static_cast<int32_t>(i) * kCell, 2 + r * 12);
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "panel_letters", testsupport::FromPixels16(screen, kWidth, kHeight, testsupport::PixelLayout::Rgb565),
      testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / "panel_letters_565.png"));
}

// Every letter a tribe's buttons carry is a key the panel answers (a digit
// or an upper-case letter) and has its sprite in the group.
TEST_F(PanelContentTest, EveryTribesButtonLettersAreKeysWithASprite) {
  const SpriteHeader* last = SpriteSlot(gInterfaceSprites.characters + kPanelCharacterSprites - 1);
  ASSERT_NE(last, nullptr) << "the character group ends before 'Z'";
  for (int tribe = 0; tribe < kPanelTribes; ++tribe) {
    SCOPED_TRACE("tribe " + std::to_string(tribe));
    const std::map<uint8_t, std::string> letters = TribeLetters(tribe);
    EXPECT_GT(letters.size(), 10u);
    for (const auto& [letter, what] : letters)
      EXPECT_TRUE((letter >= '0' && letter <= '9') || (letter >= 'A' && letter <= 'Z'))
          << what << " carries letter " << static_cast<int>(letter) << ", which no key presses";
  }
}

// A building researches only what its own tribe's research names, and that
// research names the building as where it is done.
TEST_F(PanelContentTest, EachBuildingResearchesOnlyItsOwnTribesResearch) {
  // The tribe names that begin each research name of the set.
  const std::string kTribeWord[kPanelTribes] = {"\xbf\xf8\xbd\xc3", "\xbf\xa4\xc7\xc1", "\xc6\xbc\xb6\xf3\xb3\xeb",
                                           "\xb5\xa5\xb8\xf3"};  // CP949: 원시, 엘프, 티라노, 데몬
  int researched = 0;
  for (int32_t type = 96; type < 160; ++type) {
    const UnitTypeRecord& t = gUnitTypes[type];
    if (t.version == 0) continue;
    const int tribe = PanelTribeOfType(type);
    for (uint32_t i = 0; i < t.upgradeCount && i < 16; ++i) {
      const int32_t u = t.upgradeTypes[i];
      SCOPED_TRACE("type " + std::to_string(type) + " upgrade " + std::to_string(u));
      ASSERT_TRUE(UpgradeNumberValid(u));
      const UpgradeRecord& up = gUpgradeTable[u];
      EXPECT_EQ(std::string(up.name).rfind(kTribeWord[tribe], 0), 0u) << up.name;
      std::set<int32_t> where(up.buildingTypes, up.buildingTypes + UpgradeBuildingTypeCount(up));
      EXPECT_TRUE(where.count(type)) << "the research does not name the building";
      for (int32_t k = 0; k < UpgradeUnitTypeCount(up); ++k) EXPECT_EQ(PanelTribeOfType(up.unitTypes[k]), tribe);
      ++researched;
    }
  }
  EXPECT_GE(researched, kPanelTribes);
}

// The panel picture at 800 x 600 is plain under every button it holds, the
// 38-pixel command slots and the 50-pixel slots of the build list alike (two
// pixels round each), so that no drawn frame cuts through a button.
TEST_F(PanelContentTest, EachTribesPanelPictureIsPlainUnderEveryButtonSlot) {
  const GridRecord& grid = kGridRecords[1];
  for (int tribe = 0; tribe < kPanelTribes; ++tribe) {
    SCOPED_TRACE("tribe " + std::to_string(tribe));
    const uint32_t member = kPanelGroupFirst + kPanelGroupMembers * static_cast<uint32_t>(tribe) + 1;
    std::unique_ptr<uint8_t[]> raw = ArchiveLoadEntryAlloc(kInterfaceArchive, member, 0);
    ASSERT_TRUE(raw);
    const uint32_t size = gArchiveReader.Entry().unpackedSize;
    uint16_t wh[2];
    std::memcpy(wh, raw.get(), sizeof wh);
    const int32_t w = wh[0], h = wh[1], top = 600 - h;
    ASSERT_EQ(size, 12u + static_cast<uint32_t>(w) * static_cast<uint32_t>(h));
    const uint8_t* pixels = raw.get() + 12;
    auto plain = [&](const LayoutPoint& p, int32_t side) {
      const uint8_t first = pixels[(p.y - top - 2) * w + p.x - 2];
      for (int32_t y = p.y - 2; y < p.y + side + 2; ++y)
        for (int32_t x = p.x - 2; x < p.x + side + 2; ++x)
          if (pixels[(y - top) * w + x] != first) return ::testing::AssertionFailure() << "colour changes at " << x << "," << y;
      return ::testing::AssertionSuccess();
    };
    for (const LayoutPoint& p : grid.commandSlots) EXPECT_TRUE(plain(p, 38)) << "command slot " << p.x << "," << p.y;
    for (const LayoutPoint& p : grid.largeSlots) EXPECT_TRUE(plain(p, 50)) << "large slot " << p.x << "," << p.y;
  }
}

// The status panel's labelled rows as it draws them, each with the widest
// value it is shown with: the level row (supply on a building) at y + 15 and
// its experience at y + 14, the attack and defence row at y + 26, the status
// lines from y + 36 one step apart. Left-column texts start at x + 60 and end
// before the right column at x + 120; the others keep within 120 pixels, well
// short of the command buttons.
struct StatusRow {
  uint32_t line;
  const char* value;
  int32_t gap;    // pixels to the row below
  int32_t width;  // pixels the text may take
};
constexpr StatusRow kStatusRows[] = {
    {120, "99", 11, 60},                 // supply
    {178, "99", 11, 60},                 // level
    {179, "9999/9999", 12, 120},         // experience
    {180, "999+99", 10, 60},             // attack
    {181, "999+99", 10, 120},            // defence
    {116, "", kStatusLineStep, 120},     // status lines
    {117, "", kStatusLineStep, 120},
    {118, "", kStatusLineStep, 120},
    {119, "", kStatusLineStep, 120},
    {121, "", kStatusLineStep, 120},
};

// Each row's text, drawn in the status rows' fonts, is no taller than the gap
// to the row below and no wider than its column; it is the game's language,
// not single-byte letters alone, and every two-byte character of it is a
// syllable the small font has ink for (not the box that stands for others).
TEST_F(PanelContentTest, TheStatusPanelsRowLabelsFitTheGapToTheNextRow) {
  ASSERT_TRUE(GameFontsLoad());
  ASSERT_TRUE(FontSelectNarrow(kStatusRowFonts.narrow));
  ASSERT_TRUE(FontSelectWide(kStatusRowFonts.wide));
  const FontSlot& wide = gFontSlots[kStatusRowFonts.wide];
  ASSERT_EQ(wide.type, FONT_TYPE_KSX1001);
  ASSERT_NE(wide.glyphs, nullptr);
  for (const StatusRow& row : kStatusRows) {
    const std::string label = gMessageLines.Line(row.line);
    const std::string text = label + row.value;
    SCOPED_TRACE("message line " + std::to_string(row.line) + " \"" + text + "\"");
    FontMeasureString(text.c_str());
    EXPECT_LE(gTextState.measuredHeight, row.gap);
    EXPECT_LE(gTextState.measuredWidth, row.width);
    int syllables = 0;
    for (size_t i = 0; i < label.size(); ++i) {
      const auto lead = static_cast<uint8_t>(label[i]);
      if (lead < 0x80) continue;
      ASSERT_LT(i + 1, label.size()) << "a lead byte ends the line";
      const auto code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(label[++i]));
      const int glyph = FontKsx1001GlyphIndex(code);
      EXPECT_NE(glyph, 0) << "code " << std::hex << code << " is no syllable of the small font";
      const uint8_t* cell = wide.glyphs + static_cast<size_t>(glyph) * static_cast<size_t>(wide.glyphSize);
      EXPECT_TRUE(std::any_of(cell, cell + wide.glyphSize, [](uint8_t v) { return v != 0; })) << "code " << std::hex << code;
      ++syllables;
    }
    EXPECT_GT(syllables, 0) << "a label of single-byte characters only";
  }
}

// The rows in the colours the panel gives them, one under another as far
// apart as the panel draws them, on the panel's dark ground: the picture
// shows that the small syllables read clearly and keep off each other.
TEST_F(PanelContentTest, TheStatusRowsReadClearlyInTheirSmallFont) {
  constexpr int32_t kWidth = 140, kHeight = 72;
  std::vector<uint16_t> screen(static_cast<size_t>(kWidth) * kHeight, 0x2104);
  ASSERT_TRUE(UseTextScreen(screen, kWidth, kHeight, false));
  const auto row = [](uint32_t line, const char* value, int32_t colour, int32_t x, int32_t y) {
    return PanelText(x, y, kStatusRowFonts, colour, (std::string(gMessageLines.Line(line)) + value).c_str());
  };
  row(178, "12", 0x11, 4, 1);
  row(179, "340/900", 0x31, 64, 0);
  PanelText(row(180, "25", 0x11, 4, 12), 12, kStatusRowFonts, 0x41, "+3");
  PanelText(row(181, "8", 0x11, 64, 12), 12, kStatusRowFonts, 9, "-1");
  int32_t y = 22;
  for (uint32_t line : {116u, 117u, 118u, 119u, 121u}) {
    row(line, "", 0x41, 4, y);
    y += kStatusLineStep;
  }
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "status_rows", testsupport::FromPixels16(screen, kWidth, kHeight, testsupport::PixelLayout::Rgb565),
      testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / "status_rows_565.png"));
}

// The pixels of a stored sprite, one byte a pixel (0 transparent).
std::vector<uint8_t> SpritePixels(int32_t index, SpriteHeader& header) {
  const SpriteHeader* slot = SpriteSlot(index);
  if (slot == nullptr) return {};
  header = *slot;
  std::vector<uint8_t> out(static_cast<size_t>(slot->width) * slot->height);
  if (!SpriteRleDecode(*slot, std::span<const uint8_t>(gSpriteStore.data[index].get(), slot->dataSize), out)) return {};
  return out;
}

// The frame sprite is drawn 3 pixels up and left of the bar (the status
// panel's bars) and the bar is filled 3 pixels inside it (the replay bar):
// on the game's 800 x 600 screen it must enclose the whole bar, from its
// first column to its full length and over all its rows.
TEST_F(PanelContentTest, TheProgressBarFrameEnclosesTheBar) {
  const GridRecord& grid = kGridRecords[1];  // the 800-pixel layout
  SpriteHeader frame{};
  const std::vector<uint8_t> pixels = SpritePixels(gInterfaceSprites.status + 36, frame);
  ASSERT_FALSE(pixels.empty());
  const int32_t length = grid.barRight - grid.barX, rows = grid.barBottom - grid.barY + 1;
  EXPECT_GE(frame.width, length + 1 + 2 * 3) << "the frame is narrower than the bar";
  EXPECT_GE(frame.height, rows + 2 * 3) << "the frame is lower than the bar";
  // Its edge is drawn, its inside where the bar fills stays clear.
  EXPECT_NE(pixels[0], 0);
  for (int32_t y = 3; y < 3 + rows; ++y)
    for (int32_t x = 3; x <= 3 + length; ++x) ASSERT_EQ(pixels[static_cast<size_t>(y) * frame.width + x], 0) << x << "," << y;
}

// The first speed button lowers the speed number and so plays faster
// (speed 0 steps every 2 ms): its arrows point forward, the second's back.
// The side of an arrow's tip has the shorter ink columns.
TEST_F(PanelContentTest, TheReplaySpeedButtonsPointTheWayTheyChangeThePace) {
  for (int32_t frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("state " + std::to_string(frame));
    for (const auto& [first, forward] : {std::pair{6, true}, std::pair{9, false}}) {
      const int32_t index = SpriteLoadArchiveEntry(kPanelExtrasArchive, kReplayControlsPalette + 1 + first + frame);
      ASSERT_GE(index, 0);
      SpriteHeader h{};
      const std::vector<uint8_t> pixels = SpritePixels(index, h);
      ASSERT_FALSE(pixels.empty());
      // Ink of the arrows only: inside the button's one-pixel frame, in the
      // arrows' colour (the most common colour there other than the face).
      auto column = [&](int32_t x) {
        int32_t n = 0;
        for (int32_t y = 2; y < h.height - 2; ++y) n += pixels[static_cast<size_t>(y) * h.width + x] == pixels[static_cast<size_t>(h.height / 2) * h.width + 10] ? 1 : 0;
        return n;
      };
      int32_t left = -1, right = -1;
      for (int32_t x = 2; x < h.width - 2; ++x)
        if (column(x) > 0) {
          if (left < 0) left = x;
          right = x;
        }
      ASSERT_GE(left, 0) << "no arrow in frame " << first + frame;
      EXPECT_EQ(column(left) > column(right), forward) << "frame " << first + frame << ": ink columns " << column(left)
                                                        << " at the left, " << column(right) << " at the right";
    }
  }
}

// A tribe's icon bank (`offset` within the tribe's members) and the palette
// it is drawn with, read whole as the game reads them.
struct IconSheet {
  std::vector<uint8_t> pixels;
  PaletteFile palette{};
  int32_t side = 38;

  IconSheet(int tribe, uint32_t offset, uint32_t paletteOffset, int32_t iconSide) : side(iconSide) {
    const uint32_t base = kIconBankMembersPerTribe * static_cast<uint32_t>(tribe);
    std::unique_ptr<uint8_t[]> bank = ArchiveLoadEntryAlloc(kInterfaceArchive, base + offset, 0);
    const uint32_t bankSize = gArchiveReader.Entry().unpackedSize;
    std::unique_ptr<uint8_t[]> pal = ArchiveLoadEntryAlloc(kInterfaceArchive, base + paletteOffset, 0);
    const uint32_t palSize = gArchiveReader.Entry().unpackedSize;
    if (!bank || !pal || !PaletteFileParse({pal.get(), palSize}, palette)) return;
    pixels.assign(bank.get(), bank.get() + bankSize);
  }
  int Count() const { return static_cast<int>(pixels.size() / (static_cast<size_t>(side) * side)); }
  uint8_t At(int icon, int32_t x, int32_t y) const { return pixels[(static_cast<size_t>(icon) * side + y) * side + x]; }
  // Puts icon `icon` into `image` at (left, top), through the palette.
  void Draw(testsupport::RgbImage& image, int icon, int32_t left, int32_t top) const {
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) {
        const PaletteEntry& e = palette.entries[At(icon, x, y)];
        uint8_t* out = &image.rgb[(static_cast<size_t>(top + y) * image.width + left + x) * 3];
        out[0] = e.red, out[1] = e.green, out[2] = e.blue;
      }
  }
};

// The unit and large unit icons show each type's own picture: their palette
// is the units' palette outside the owner's colours, the icon of a type the
// set draws holds its body colours (not only the frame's greys), and a type
// with no pictures shows the plain frame, as "none" (frame 169) does in the
// small bank (its large icon is the cancel button's, tested below).
TEST_F(PanelContentTest, UnitIconsShowTheirTypesOwnPicture) {
  std::unique_ptr<uint8_t[]> member;
  for (int tribe = 0; tribe < kPanelTribes; ++tribe)
    for (const auto& [offset, side] : {std::pair<uint32_t, int32_t>{1, 38}, {2, 50}}) {
      SCOPED_TRACE("tribe " + std::to_string(tribe) + " bank " + std::to_string(offset));
      const IconSheet sheet(tribe, offset, 0, side);
      ASSERT_EQ(sheet.Count(), 170);
      int pictured = 0;
      for (int32_t type = 0; type < 170; ++type) {
        member = ArchiveLoadEntryAlloc(kUnitArchive, static_cast<uint32_t>(type), 0);
        UnitBundleLayout bundle;
        const bool drawn = member &&
                           !UnitBundleParse({member.get(), gArchiveReader.Entry().unpackedSize}, false, bundle, false) &&
                           bundle.kind == UnitBundleKind::kFull;
        int body = 0;
        for (int32_t y = 0; y < side; ++y)
          for (int32_t x = 0; x < side; ++x) body += sheet.At(type, x, y) >= 16 ? 1 : 0;
        if (side == 50 && type == kCancelLargeIcon) continue;
        if (!drawn) {
          EXPECT_EQ(body, 0) << "type " << type << " has no pictures, but its icon shows something";
          continue;
        }
        ++pictured;
        EXPECT_GE(body, side * side / 12) << "type " << type << "'s icon hardly shows its picture";
        PaletteFile unitPalette{};
        ASSERT_TRUE(PaletteFileParse({member.get() + bundle.palette.offset, bundle.palette.size}, unitPalette));
        for (int i = 1; i < 245; ++i)
          EXPECT_EQ(std::memcmp(&sheet.palette.entries[i], &unitPalette.entries[i], 3), 0)
              << "icon palette entry " << i << " is not type " << type << "'s colour";
      }
      EXPECT_GE(pictured, 6 * kPanelTribes);
    }
}

// The large cancel button (shown while an order waits for its target, on
// the build pages and for a building under construction) is a red cross in
// every tribe's colours: red along both diagonals through the middle, the
// frame's corners left grey.
TEST_F(PanelContentTest, TheLargeCancelButtonShowsARedCross) {
  for (int tribe = 0; tribe < kPanelTribes; ++tribe) {
    SCOPED_TRACE("tribe " + std::to_string(tribe));
    const IconSheet large(tribe, 2, 0, 50);
    ASSERT_EQ(large.Count(), 170);
    auto red = [&](int32_t x, int32_t y) {
      const PaletteEntry& e = large.palette.entries[large.At(kCancelLargeIcon, x, y)];
      return e.red >= 150 && e.red > 2 * e.green && e.red > 2 * e.blue;
    };
    for (int32_t d = 16; d <= 33; ++d) {
      EXPECT_TRUE(red(d, d)) << "falling diagonal at " << d;
      EXPECT_TRUE(red(49 - d, d)) << "rising diagonal at " << d;
    }
    for (const auto& [x, y] : {std::pair{3, 3}, {46, 3}, {3, 46}, {46, 46}}) EXPECT_FALSE(red(x, y)) << x << "," << y;
  }
}

// A tribe's panel with its icons in the slots: the builder, fighters and the
// commands in the command slots; below it
// every command icon, then magic, research and item icons, then every
// tribe's buildings at the large size.
TEST_F(PanelContentTest, ThePanelShowsDrawnIcons) {
  const int tribe = 0;
  const uint32_t panelMember = kPanelGroupFirst + 1;
  std::unique_ptr<uint8_t[]> raw = ArchiveLoadEntryAlloc(kInterfaceArchive, panelMember, 0);
  ASSERT_TRUE(raw);
  std::unique_ptr<uint8_t[]> panelPal = ArchiveLoadEntryAlloc(kInterfaceArchive, kPanelGroupFirst, 0);
  PaletteFile panelPalette{};
  ASSERT_TRUE(panelPal && PaletteFileParse({panelPal.get(), gArchiveReader.Entry().unpackedSize}, panelPalette));
  uint16_t wh[2];
  std::memcpy(wh, raw.get(), sizeof wh);
  const int32_t w = wh[0], h = wh[1], top = 600 - h;
  constexpr int32_t kRows = 4 * 38 + 50 + 10;
  testsupport::RgbImage image{w, h + kRows, std::vector<uint8_t>(static_cast<size_t>(w) * (h + kRows) * 3, 0)};
  for (int32_t i = 0; i < w * h; ++i) {
    const PaletteEntry& e = panelPalette.entries[raw[12 + i]];
    image.rgb[i * 3] = e.red, image.rgb[i * 3 + 1] = e.green, image.rgb[i * 3 + 2] = e.blue;
  }
  const IconSheet units(tribe, 1, 0, 38), commands(tribe, 4, 3, 38), magic(tribe, 6, 5, 38),
      upgrades(tribe, 10, 9, 38), items(tribe, 12, 11, 38);
  ASSERT_EQ(commands.Count(), 42);
  const GridRecord& grid = kGridRecords[1];
  // Builder, fighter, shooter; move, attack, patrol, hold, gather, ground
  // attack, the three build pages, rally, repair, drop, cancel.
  const int kUnitsShown[] = {0, 3, 2};
  const int kCommandsShown[] = {4, 5, 9, 33, 0, 13, 24, 25, 26, 31, 27, 35, 28};
  size_t slot = 0;
  for (int type : kUnitsShown) {
    if (slot < std::size(grid.commandSlots)) units.Draw(image, type, grid.commandSlots[slot].x, grid.commandSlots[slot].y - top);
    ++slot;
  }
  for (int k : kCommandsShown) {
    if (slot < std::size(grid.commandSlots)) commands.Draw(image, k, grid.commandSlots[slot].x, grid.commandSlots[slot].y - top);
    ++slot;
  }
  const int kBuildings[] = {96, 98, 101};
  // Each tribe's builder, fighter and shooter.
  const int kTribeUnits[kPanelTribes][3] = {{0, 3, 2}, {16, 18, 17}, {32, 33, 40}, {48, 50, 51}};
  const int32_t below = h + 4;
  for (int k = 0; k < 42; ++k) commands.Draw(image, k, 2 + (k % 21) * 38, below + (k / 21) * 38);
  for (int k = 0; k < 7; ++k) {
    magic.Draw(image, k, 2 + k * 38, below + 2 * 38);
    upgrades.Draw(image, k, 2 + (7 + k) * 38, below + 2 * 38);
    items.Draw(image, k, 2 + (14 + k) * 38, below + 2 * 38);
  }
  for (int t = 0; t < kPanelTribes; ++t) {
    const IconSheet tribeUnits(t, 1, 0, 38), tribeLarge(t, 2, 0, 50);
    for (int r = 0; r < 3; ++r) {
      tribeLarge.Draw(image, kBuildings[r] + 16 * t, 2 + (t * 3 + r) * 52, below + 3 * 38 + 2);
      tribeUnits.Draw(image, kTribeUnits[t][r], 2 + (t * 3 + r) * 40, below + 3 * 38 + 54);
    }
  }
  EXPECT_TRUE(testsupport::MatchesGoldenPng("panel_icons", image,
                                            testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / "panel_icons.png"));
}

}  // namespace
