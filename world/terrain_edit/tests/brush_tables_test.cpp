/*
 * Checks that the two brush tables survive a trip through a map archive and that a member of any
 * other size is refused. Each test starts from filled global tables and a temporary game folder,
 * writes members with the archive functions, and reads them back by member number. The numbers
 * follow the order in which entries were added, so that order matters.
 */
#include "world/terrain_edit/brush_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

class BrushTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // i * 7 alone repeats every 256 bytes; the i / 4096 term makes the 4096-byte blocks differ, so
    // a misplaced block would show.
    for (uint32_t i = 0; i < BRUSH_TABLE_BYTES; ++i) gBrushTable[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    for (uint32_t i = 0; i < HILL_BRUSH_TABLE_BYTES; ++i) gHillBrushTable[i] = static_cast<uint8_t>(i * 13);
  }
  testsupport::TempGameDir dir_;
  // Declared after dir_ because it is built from its path and must be destroyed before it.
  ScopedGameFolder folder_{dir_.path()};
  const std::string path_ = "map.vkm";
};

TEST_F(BrushTablesTest, BothTablesGoOutAsZlibMembersAndComeBackWhole) {
  // This entry takes number 0, which puts the two tables at 1 and 2.
  ASSERT_TRUE(ArchiveAddEntry(path_, "VK7", "x", 1, 50, 0));
  ASSERT_TRUE(WriteBrushTable(path_));
  ASSERT_TRUE(WriteHillBrushTable(path_));
  ArchiveReader reader;
  ASSERT_TRUE(reader.OpenEntry(path_, 1));
  EXPECT_EQ(std::string(reader.Entry().name, 5), "BRUSH");
  EXPECT_EQ(reader.Entry().method, BRUSH_MEMBER_METHOD);
  ASSERT_TRUE(reader.OpenEntry(path_, 2));
  EXPECT_EQ(std::string(reader.Entry().name, 10), "HILL_BRUSH");
  EXPECT_EQ(reader.Entry().method, BRUSH_MEMBER_METHOD);
  reader.Close();

  const std::vector<uint8_t> brush(gBrushTable, gBrushTable + BRUSH_TABLE_BYTES);
  const std::vector<uint8_t> hill(gHillBrushTable, gHillBrushTable + HILL_BRUSH_TABLE_BYTES);
  // Clearing the tables first proves that the bytes compared below came from the archive.
  std::memset(gBrushTable, 0, BRUSH_TABLE_BYTES);
  std::memset(gHillBrushTable, 0, HILL_BRUSH_TABLE_BYTES);
  ASSERT_TRUE(ReadBrushTable(path_, 1));
  ASSERT_TRUE(ReadHillBrushTable(path_, 2));
  EXPECT_TRUE(std::equal(brush.begin(), brush.end(), gBrushTable));
  EXPECT_TRUE(std::equal(hill.begin(), hill.end(), gHillBrushTable));
}

TEST_F(BrushTablesTest, OnlyMembersOfTheExactSizeAreTaken) {
  const std::vector<uint8_t> before(gHillBrushTable, gHillBrushTable + HILL_BRUSH_TABLE_BYTES);
  // The saved game's 4-byte stand-ins, a table one byte long, the other table.
  const std::vector<uint8_t> small(4, 0xAB), longer(HILL_BRUSH_TABLE_BYTES + 1, 0xCD);
  ASSERT_TRUE(ArchiveAddEntry(path_, "RES", small.data(), 4, 20, 0));
  ASSERT_TRUE(ArchiveAddEntry(path_, "HILL_BRUSH", longer.data(), static_cast<uint32_t>(longer.size()), 20, 2));
  ASSERT_TRUE(WriteBrushTable(path_));
  // Members 0 to 2 are too short, one byte too long and the other table; 7 is past the last
  // member.
  for (uint32_t member : {0u, 1u, 2u, 7u}) EXPECT_FALSE(ReadHillBrushTable(path_, member)) << member;
  EXPECT_FALSE(ReadHillBrushTable("missing.vkm", 0));
  EXPECT_FALSE(ReadBrushTable(path_, 0));
  // A refused read must leave the old contents whole.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), gHillBrushTable));
  EXPECT_FALSE(HillBrushTableAccept(small));
  EXPECT_FALSE(BrushTableAccept(longer));
  EXPECT_TRUE(HillBrushTableAccept(std::vector<uint8_t>(HILL_BRUSH_TABLE_BYTES, 9)));
  EXPECT_EQ(gHillBrushTable[HILL_BRUSH_TABLE_BYTES - 1], 9);
}

}  // namespace
