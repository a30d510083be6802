/*
 * Exercises the global palette store: palettes enter from memory, files or archive members, and
 * loading one also fills the 16-bit colour table at the same index. The display layout must be
 * chosen before a load, because the table is computed for the layout in force at that moment.
 * Derived grey and red tables are written at the index equal to the current count, so a later
 * allocation takes over that same index. The tests share the store through the fixture, which
 * empties it around every test.
 */
#include "w95_lib/sprites/palette_store.h"

#include <gtest/gtest.h>

#include "w95_lib/sprites/colour_convert.h"
#include "w95_lib/sprites/tests/store_fixtures.h"

namespace {

using store_test::AsSpan;

class PaletteStoreTest : public store_test::StoreTest {
 protected:
  // A palette whose entry i is {i, 255 - i, i / 2}, with the given entries replaced.
  static PaletteFile MakePalette(std::initializer_list<std::pair<int, PaletteEntry>> entries = {}) {
    PaletteFile p{};
    for (int i = 0; i < 256; ++i)
      p.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    for (const auto& [i, e] : entries) p.entries[i] = e;
    return p;
  }
  static void UseLayout(bool is555) {
    // Static because the display goes on using this pointer after the function returns.
    static std::vector<uint16_t> none(1);
    DisplayUseMemory(none.data(), 1, 1, 1, is555);
  }
};

TEST_F(PaletteStoreTest, ColourConversionsInBothLayouts) {
  struct Case {
    PaletteEntry entry;
    uint16_t c555, c565;
  };
  // The last case is black with its fourth byte set, which shows that the flag does not reach the
  // colour.
  for (const Case& c : {Case{{255, 255, 255, 0}, 0x7FFF, 0xFFFF}, Case{{8, 4, 8, 0}, 0x0401, 0x0821},
                        Case{{0, 0, 0, 0xFF}, 0x0000, 0x0000}}) {
    for (bool is555 : {true, false}) {
      PaletteStoreReset();
      UseLayout(is555);
      // The encoded palette is a temporary that lives until the end of this statement, so the span
      // over it is valid for the call but must not be kept.
      const int32_t index = PaletteLoadFromMemory(AsSpan(PaletteFileEncode(MakePalette({{17, c.entry}}))));
      ASSERT_EQ(index, 0);
      EXPECT_EQ(gPaletteStore.colourTables[0][17], is555 ? c.c555 : c.c565) << is555;
    }
  }
}

TEST_F(PaletteStoreTest, GreyAndRedTablesGoToTheFirstFreeIndexWithoutClaimingIt) {
  for (bool is555 : {true, false}) {
    PaletteStoreReset();
    UseLayout(is555);
    ASSERT_EQ(PaletteLoadFromMemory(AsSpan(PaletteFileEncode(MakePalette({{5, {30, 60, 90, 0}}})))), 0);
    EXPECT_EQ(PaletteBuildGreyTable(0), 1);
    EXPECT_EQ(gPaletteStore.count, 1);
    // The average of 30, 60 and 90 is 60, which is 7 in a five-bit channel and 15 in a six-bit
    // one: 7, 7, 7 makes 0x1CE7 and 7, 15, 7 makes 0x39E7.
    EXPECT_EQ(gPaletteStore.colourTables[1][5], is555 ? 0x1CE7 : 0x39E7);

    EXPECT_EQ(PaletteBuildRedBoostTable(0, 40), 1);
    // A boost of 40 exceeds the five-bit range by itself, so red has to stop at 31 instead of
    // spilling out of its field. Red sits above bit 10 in 555 and above bit 11 in 565.
    for (int i = 0; i < 256; ++i)
      ASSERT_EQ(gPaletteStore.colourTables[1][i] >> (is555 ? 10 : 11), 31) << "red 31 at " << i;
    EXPECT_EQ(PaletteBuildRedBoostTable(0, 1), 1);
    EXPECT_EQ(gPaletteStore.colourTables[1][5], RedBoostFromRgb(30, 60, 90, 1, is555));
    // The boost counts in five-bit steps: 30 / 8 is 3, plus 1 gives 4.
    EXPECT_EQ(gPaletteStore.colourTables[1][5] >> (is555 ? 10 : 11), 30 / 8 + 1);

    EXPECT_EQ(PaletteBuildRedFillTable(0), 1);
    const uint16_t red = is555 ? 0x7C00 : 0xF800;
    EXPECT_EQ(gPaletteStore.colourTables[1][5], gPaletteStore.colourTables[0][5] | red);
    EXPECT_EQ(PaletteAlloc(), 1) << "a caller keeps the table by claiming it";
  }
}

TEST_F(PaletteStoreTest, TheLastPaletteIs511AndBuildersRefuseAFullStore) {
  for (int i = 0; i < 511; ++i) ASSERT_EQ(PaletteAlloc(), i);
  // With 511 palettes claimed, the builder may still use the one free index, and the count stays
  // at 511 so that the next allocation gets it.
  EXPECT_EQ(PaletteBuildGreyTable(0), 511);
  EXPECT_EQ(PaletteAlloc(), 511);
  EXPECT_EQ(PaletteAlloc(), -1);
  // A copy of the last table, to prove that the refused builds below write nothing over it.
  const ColourTable before = gPaletteStore.colourTables[511];
  EXPECT_EQ(PaletteBuildGreyTable(0), -1);
  EXPECT_EQ(PaletteBuildRedFillTable(0), -1);
  EXPECT_EQ(PaletteBuildRedBoostTable(0, 3), -1);
  EXPECT_EQ(gPaletteStore.colourTables[511], before);
  EXPECT_EQ(PaletteLoadFromMemory(AsSpan(PaletteFileEncode(MakePalette()))), -1);
  EXPECT_EQ(gPaletteStore.count, 512);
  // Makes room again, so the refusals that follow come from the bad source index and not from a
  // full store.
  PaletteStoreTruncate(10);
  for (int32_t bad : {-1, 512, 100000}) {
    EXPECT_EQ(PaletteBuildGreyTable(bad), -1);
    EXPECT_EQ(PaletteBuildRedFillTable(bad), -1);
    EXPECT_EQ(PaletteBuildRedBoostTable(bad, 1), -1);
    PaletteBuildColourTable(bad);  // nothing to do
  }
}

TEST_F(PaletteStoreTest, TruncateOnlyLowersTheCount) {
  for (int i = 0; i < 5; ++i) PaletteAlloc();
  PaletteStoreTruncate(5);
  // A mark above the count must not bring back palettes; a negative one, further down, empties the
  // store.
  PaletteStoreTruncate(8);
  EXPECT_EQ(gPaletteStore.count, 5);
  PaletteStoreTruncate(2);
  EXPECT_EQ(gPaletteStore.count, 2);
  PaletteStoreTruncate(-3);
  EXPECT_EQ(gPaletteStore.count, 0);
}

TEST_F(PaletteStoreTest, MembersMustBeExactlyOnePalette) {
  UseLayout(false);
  const std::string good = PaletteFileEncode(MakePalette());
  AddMember("VK7_01.QVC", good);
  AddMember("VK7_01.QVC", good.substr(0, 1023));
  AddMember("VK7_01.QVC", good + "x");
  AddMember("VK7_01.QVC", good, ARCHIVE_ZLIB);
  EXPECT_EQ(PaletteLoadArchiveEntry("VK7_01.QVC", 0), 0);
  EXPECT_EQ(PaletteLoadArchiveEntry("VK7_01.QVC", 1), -1);
  EXPECT_EQ(PaletteLoadArchiveEntry("VK7_01.QVC", 2), -1);
  EXPECT_EQ(PaletteLoadArchiveEntry("VK7_01.QVC", 9), -1);
  EXPECT_EQ(gPaletteStore.count, 1);
  EXPECT_EQ(PaletteLoadArchiveEntry("VK7_01.QVC", 3), 1);
  // Entry 200 of the generated palette is {200, 55, 100}. The compressed member lands at index 1,
  // since the failed loads before it claimed nothing.
  EXPECT_EQ(gPaletteStore.colourTables[1][200], ColourFromRgb(200, 55, 100, false));
  EXPECT_EQ(PaletteLoadFromMemory(AsSpan(good.substr(1))), -1);
  EXPECT_EQ(gPaletteStore.count, 2);
}

TEST_F(PaletteStoreTest, FilesAreWrittenAndReadBack) {
  UseLayout(true);
  ASSERT_EQ(PaletteLoadFromMemory(AsSpan(PaletteFileEncode(MakePalette({{1, {8, 16, 24, 0xAB}}})))), 0);
  // Saving does not create folders, so this fails although palette 0 is valid.
  ASSERT_TRUE(PaletteSaveFile(0, "Pal\\unit.pal") == false) << "the folder does not exist";
  ASSERT_TRUE(PaletteSaveFile(0, "unit.pal"));
  EXPECT_EQ(dir_.Read("unit.pal"), PaletteFileEncode(gPaletteStore.palettes[0]));
  // The name differs from the saved one in case, and the lookup must still find it.
  EXPECT_EQ(PaletteLoadFile("UNIT.PAL"), 1);
  EXPECT_EQ(gPaletteStore.palettes[1].entries[1].flag, 0xAB);
  // In 555, {8, 16, 24} reduces to 1, 2, 3, and 1 << 10 | 2 << 5 | 3 is 0x0443.
  EXPECT_EQ(gPaletteStore.colourTables[1][1], 0x0443);
  dir_.Write("short.pal", std::string(1000, '\1'));
  EXPECT_EQ(PaletteLoadFile("short.pal"), -1);
  EXPECT_EQ(PaletteLoadFile("missing.pal"), -1);
  EXPECT_EQ(gPaletteStore.count, 2);
  EXPECT_FALSE(PaletteSaveFile(512, "x.pal"));
}

TEST_F(PaletteStoreTest, ShadowMaskFollowsTheLayout) {
  UseLayout(true);
  EXPECT_EQ(DisplaySetShadowMask(), 1u);
  // Both masks clear the lowest bit of every channel, so a masked pixel can be shifted right by
  // one without a bit sliding into the neighbouring channel.
  EXPECT_EQ(gPaletteStore.shadowMask, 0x7BDEu);
  UseLayout(false);
  EXPECT_EQ(DisplaySetShadowMask(), 0u);
  EXPECT_EQ(gPaletteStore.shadowMask, 0xF7DEu);
}

}  // namespace
