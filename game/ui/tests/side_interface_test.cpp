/*
 * Writes two small archives into a temporary game folder and checks which palettes, colour tables,
 * icon banks and sprites the side interface takes from them, and at which indices they land.
 * WriteArchives lays the members out in a fixed order, and the expected numbers follow from that
 * order. LoadBoth then runs the banks' load, the note of the counts and the sprites' load,
 * stopping if the first fails. The stores and tables are global, so the fixture resets them before
 * and after each test.
 */
#include "game/ui/side_interface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/interface/layout_state.h"
#include "game/ui/tests/raw_picture.h"
#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

using content::kInterfaceArchive;
using content::kPanelExtrasArchive;

// The first channel climbs with the index, which gives the damage tables both a low and a full red
// to work on: entry 10 is 10 >> 3 = 1 in five bits, entry 250 is already 31.
std::string PaletteBytes() {
  PaletteFile p{};
  for (int i = 0; i < 256; ++i) p.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40, 0};
  return PaletteFileEncode(p);
}

// A one-pixel picture. The length 3 is passed to the string because the data holds a zero byte,
// where a plain literal would end.
std::string SpriteBytes() {
  SpriteHeader h{};
  h.width = 1;
  h.height = 1;
  h.dataSize = 3;
  std::string s;
  plat::AppendRecord(s, h);
  return s + std::string("\x01\x00\x05", 3);
}

std::string RawBytes() {
  return RawPicture(2, 2, [](int32_t x, int32_t y) { return static_cast<uint8_t>(y * 2 + x); });
}

// Every member has the same name, so only its place in the archive tells it apart. A failed
// assertion leaves just this function: the test is marked as failed, but the caller goes on
// adding.
void Add(const char* archive, const std::string& bytes) {
  ASSERT_TRUE(ArchiveAddEntry(archive, "m", bytes.data(), static_cast<uint32_t>(bytes.size()), 8, ARCHIVE_STORED));
}

class SideInterfaceTest : public ::testing::Test {
 protected:
  SideInterfaceTest() { Reset(); }
  ~SideInterfaceTest() override { Reset(); }
  static void Reset() {
    SpriteStoreClear();
    PaletteStoreReset();
    SideInterfaceReset();
    gSideInterfaceCalls = {};
    gLocalTribe = 0;
    // Cleared so that a failure test can't pass on the name and number an earlier test left
    // behind.
    gAppContext.failingFileName.clear();
    gAppContext.failingFileNumber = 0;
  }

  // Tribe 0's banks and panel group sound, every other tribe's members
  // fillers that load as nothing; `bankBytes` for the unit icon bank.
  static void WriteArchives(uint32_t bankBytes = 38 * 38) {
    const std::string palette = PaletteBytes(), sprite = SpriteBytes(), filler = "-";
    for (uint32_t m = 0; m < 13; ++m) {
      const bool isPalette = m == 0 || m == 3 || m == 5 || m == 9 || m == 11;
      Add(kInterfaceArchive, isPalette ? palette : m == 1 ? std::string(bankBytes, '\x07') : std::string(100, '\x03'));
    }
    // Members 13 to 306. Their number matters, as it puts the panel group at palette 307, picture
    // 308 and buttons 309 to 314.
    for (uint32_t m = 13; m < 307; ++m) Add(kInterfaceArchive, filler);
    Add(kInterfaceArchive, palette);
    Add(kInterfaceArchive, RawBytes());
    for (int i = 0; i < 6; ++i) Add(kInterfaceArchive, sprite);
    for (uint32_t m = 0; m < 8; ++m) Add(kPanelExtrasArchive, sprite);
    // Member 8, after the eight extras 0 to 7; the replay controls follow as members 9 to 26.
    Add(kPanelExtrasArchive, palette);
    for (uint32_t m = 0; m < 18; ++m) Add(kPanelExtrasArchive, sprite);
  }

  static bool LoadBoth() {
    if (!SideInterfaceLoad()) return false;
    SideInterfaceNoteCounts();
    return SideInterfaceSprites();
  }

  // Must stay above folder_, whose initialiser reads its path; destruction runs the other way
  // round, so the folder setting goes first.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(SideInterfaceTest, ATribePastTheFourLoadsTribeZerosSetsAndStoresZero) {
  WriteArchives();
  PaletteAlloc();  // the main palette, before the interface's
  gLocalTribe = 5;
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(gLocalTribe, 0u);
  const SideInterface& s = gSideInterface;
  EXPECT_EQ(s.firstPalette, 1);
  EXPECT_EQ(s.palettes[0], 1);
  EXPECT_EQ(s.palettes[4], 5);
  // Grey tables after the five palettes, then the 31 damage tables.
  EXPECT_EQ(s.greyTables[0], 6);
  // Table 0 is the palette itself and takes no new slot. The five grey tables fill 6 to 10, so
  // damage tables 1 to 31 run from 11 to 41 and the panel's palette gets 42.
  EXPECT_EQ(s.damageTables[0], s.palettes[0]);
  EXPECT_EQ(s.damageTables[1], 11);
  EXPECT_EQ(s.damageTables[31], 41);
  EXPECT_EQ(gIconBanks.units[0], 7);
  EXPECT_EQ(gIconBanks.items[99], 3);
  // Damage table n raises palette entry red by n, at most 31.
  const ColourTable& base = gPaletteStore.colourTables[s.palettes[0]];
  const ColourTable& plus5 = gPaletteStore.colourTables[s.damageTables[5]];
  EXPECT_EQ(plus5[10] >> 11, std::min<uint32_t>(31, (base[10] >> 11) + 5));
  EXPECT_EQ(plus5[250] >> 11, 31u);
  // The panel group: the picture at the noted sprite count, unpacked, with
  // its palette; six buttons; the eight extras on the main palette.
  EXPECT_EQ(s.panelPalette, 42);
  EXPECT_EQ(s.panel, 0);
  EXPECT_EQ(gSpriteStore.kinds[s.panel], SpriteDataKind::kRaw);
  EXPECT_EQ(SpriteSlot(s.panel)->colourTable, 42);
  EXPECT_EQ(SpriteSlot(6)->colourTable, 42);
  EXPECT_EQ(s.extras, 7);
  EXPECT_EQ(SpriteSlot(14)->colourTable, 0);
  EXPECT_EQ(gSpriteStore.count, 15);
  EXPECT_EQ(s.replayControls, -1);
}

// A second load that merely appended would move the panel from sprite 1 to 16, past the boot
// sprite and the fifteen of the first load.
TEST_F(SideInterfaceTest, TwoLoadsInARowLeaveOneLoadsCounts) {
  WriteArchives();
  PaletteAlloc();
  int32_t index = -1;
  uint8_t* data = nullptr;
  ASSERT_TRUE(SpriteStoreAlloc(0, index, data));  // a boot sprite below the interface's
  ASSERT_TRUE(LoadBoth());
  const int32_t sprites = gSpriteStore.count, palettes = gPaletteStore.count, panel = gSideInterface.panel;
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(gSpriteStore.count, sprites);
  EXPECT_EQ(gPaletteStore.count, palettes);
  EXPECT_EQ(gSideInterface.panel, panel);
  EXPECT_EQ(panel, 1);
}

TEST_F(SideInterfaceTest, TheReplayControlsComeOnlyWithAReplay) {
  WriteArchives();
  gSideInterfaceCalls.replayPlaying = [] { return true; };
  ASSERT_TRUE(LoadBoth());
  const SideInterface& s = gSideInterface;
  EXPECT_EQ(s.replayPalette, s.panelPalette + 1);
  EXPECT_EQ(s.replayControls, 15);
  // Fifteen sprites as without a replay, then the eighteen controls at 15 to 32.
  EXPECT_EQ(gSpriteStore.count, 15 + 18);
  EXPECT_EQ(SpriteSlot(15 + 17)->colourTable, s.replayPalette);
}

TEST_F(SideInterfaceTest, ABankAByteTooLargeFailsNamingArchiveAndMember) {
  WriteArchives(content::kIconBankBytes[0] + 1);
  EXPECT_FALSE(SideInterfaceLoad());
  EXPECT_EQ(gAppContext.failingFileName, kInterfaceArchive);
  EXPECT_EQ(gAppContext.failingFileNumber, 1u);
}

TEST_F(SideInterfaceTest, ABankOfExactlyItsSizeLoads) {
  WriteArchives(content::kIconBankBytes[0]);
  EXPECT_TRUE(SideInterfaceLoad());
  // The last byte shows that the bank was filled to its end; with the test above, this pins the
  // limit to the exact byte.
  EXPECT_EQ(gIconBanks.units[content::kIconBankBytes[0] - 1], 7);
}

TEST_F(SideInterfaceTest, AMissingPanelExtraFailsNamingItsArchiveAndMember) {
  const std::string palette = PaletteBytes(), sprite = SpriteBytes();
  // Plain fillers will do for all 307 leading members, since this test never calls
  // SideInterfaceLoad; they only keep the panel group in its place.
  for (uint32_t m = 0; m < 307; ++m) Add(kInterfaceArchive, "-");
  Add(kInterfaceArchive, palette);
  Add(kInterfaceArchive, RawBytes());
  for (int i = 0; i < 6; ++i) Add(kInterfaceArchive, sprite);
  // Members 0 to 4 exist, so the sixth extra, number 5 counted from zero, is the first one
  // missing.
  for (uint32_t m = 0; m < 5; ++m) Add(kPanelExtrasArchive, sprite);
  SideInterfaceNoteCounts();
  EXPECT_FALSE(SideInterfaceSprites());
  EXPECT_EQ(gAppContext.failingFileName, kPanelExtrasArchive);
  EXPECT_EQ(gAppContext.failingFileNumber, 5u);
}

}  // namespace
