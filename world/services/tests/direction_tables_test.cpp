/*
 * Checks the facing lookups against known vectors, their handling of long and zero vectors, and
 * the loading of both tables from an archive. The fixture rebuilds the shared tables before each
 * lookup test, so a test may overwrite entries freely; the loading test writes its own archive in
 * a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/services/direction_tables.h"

namespace {

class DirectionTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { DirectionTablesBuild(gDirectionTable16, gDirectionTable8); }
};

TEST_F(DirectionTablesTest, EveryOctantAndTheSixteenFacingsBetween) {
  struct Case {
    int32_t dx, dy, facing8, facing16;  // dy positive downwards
  };
  // (100, -40) points about 22 degrees above right: still within the 22.5 degrees of facing 3
  // among eight, but nearest to facing 4 among sixteen.
  const Case cases[] = {
      {0, -100, 1, 1},  {100, -100, 2, 3}, {100, 0, 3, 5},  {100, 100, 4, 7},   {0, 100, 5, 9},
      {-100, 100, 6, 11}, {-100, 0, 7, 13}, {-100, -100, 8, 15}, {100, -40, 3, 4}, {40, 100, 5, 8},
      {-40, -100, 1, 16}, {-100, 40, 7, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VectorToFacing(500, 500, 500 + c.dx, 500 + c.dy), c.facing8) << c.dx << "," << c.dy;
    EXPECT_EQ(VectorToFacing16(500, 500, 500 + c.dx, 500 + c.dy), c.facing16) << c.dx << "," << c.dy;
  }
}

TEST_F(DirectionTablesTest, LongVectorsAreHalvedAndTheZeroVectorReadsTheFirstEntry) {
  // (1000, 0) becomes (125, 0), hence row 0, column 125. The planted 6 and 3 come back as 7 and 4
  // because the tables count facings from 0 and the lookups from 1.
  gDirectionTable16[0][125] = 6;
  gDirectionTable8[0][125] = 3;
  EXPECT_EQ(VectorToFacing16(0, 0, 1000, 0), 7);  // (1000, 0) halved three times
  EXPECT_EQ(VectorToFacing(0, 0, 1000, 0), 4);
  gDirectionTable16[0][0] = 8;
  gDirectionTable8[0][0] = 4;
  EXPECT_EQ(VectorToFacing16(7, 7, 7, 7), 9);
  EXPECT_EQ(VectorToFacing(7, 7, 7, 7), 5);
}

TEST(DirectionTablesLoadTest, MembersMustHoldExactlyTheTableAndFacingsTheMirrorsKnow) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  static uint8_t built16[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  static uint8_t built8[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  DirectionTablesBuild(built16, built8);
  const std::string good16(reinterpret_cast<const char*>(built16), sizeof built16);
  const std::string good8(reinterpret_cast<const char*>(built8), sizeof built8);
  std::string bad8 = good8;
  // Stored facings run from 0 to 7, so 8 is the first value out of range.
  bad8[77] = 8;
  struct Case {
    const char* what;
    std::string member0, member1;
    bool loads;
  };
  const Case cases[] = {
      {"both tables", good16, good8, true},
      {"one byte short", good16.substr(1), good8, false},
      {"one byte long", good16, good8 + '\x02', false},
      {"a facing past the eight", good16, bad8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "VK7_07.QVC");
    ASSERT_TRUE(ArchiveAddEntry("VK7_07.QVC", "dir16", c.member0.data(), c.member0.size(), 16, 2));
    ASSERT_TRUE(ArchiveAddEntry("VK7_07.QVC", "dir8", c.member1.data(), c.member1.size(), 16, 2));
    // The 0xEE fill shows whether the table was written: after a refused load the sampled entry
    // must still hold it, even when only the second member is bad.
    std::memset(gDirectionTable16, 0xEE, sizeof gDirectionTable16);
    EXPECT_EQ(LoadDirectionTables(), c.loads);
    EXPECT_EQ(gDirectionTable16[3][9], c.loads ? built16[3][9] : 0xEE);
  }
  std::filesystem::remove(dir / "VK7_07.QVC");
  EXPECT_FALSE(LoadDirectionTables());
}

}  // namespace
