// What the command panel shows of the content set, for every tribe: each
// button's letter is drawn as the key that presses it, and each building's
// research list offers only its own tribe's research.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/tests/content_set_dir.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/layout/layout_tables.h"
#include "game/ui/panel/panel_ids.h"
#include "testsupport/golden.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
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

// The status panel draws its level row (supply on a building) 11 pixels
// above the attack and defence row, and that row 10 pixels above the status
// lines, in narrow font 0 with wide font 3: the labels of those rows, with
// the widest value behind them, must be no taller than the gap below them.
TEST_F(PanelContentTest, TheStatusPanelsRowLabelsFitTheGapToTheNextRow) {
  ASSERT_TRUE(GameFontsLoad());
  ASSERT_TRUE(FontSelectNarrow(0));
  ASSERT_TRUE(FontSelectWide(3));
  const struct {
    uint32_t line;
    int32_t gap;
  } kRows[] = {{120, 11}, {178, 11}, {179, 11}, {180, 10}, {181, 10}};
  for (const auto& row : kRows) {
    const std::string text = std::string(gMessageLines.Line(row.line)) + "9999/9999";
    FontMeasureString(text.c_str());
    EXPECT_LE(gTextState.measuredHeight, row.gap) << "message line " << row.line << " \"" << text << "\"";
  }
}

}  // namespace
