/*
 * Checks that the upgrade table loads from an archive member, that a refused file changes nothing,
 * and that cost and bonus lookups answer 0 outside their range. The tests build their files with
 * WriteUpgradeTableFile and load them into the global table, which the fixture resets on both
 * sides.
 */
#include "world/upgrades/upgrade_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/records/table_files.h"
#include "world/types/tests/types_fixture.h"

namespace {

PropertyFormula F(int32_t initial, int32_t kind, int32_t v1, int32_t v2) {
  PropertyFormula f{};
  f.initial = initial;
  f.kind = kind;
  f.value1 = v1;
  f.value2 = v2;
  return f;
}

class UpgradeTableTest : public types_test::TypesTest {
 protected:
  UpgradeTableTest() { UpgradeTableReset(); }
  ~UpgradeTableTest() override { UpgradeTableReset(); }
};

TEST_F(UpgradeTableTest, LoadsAnyVersionAndTakesNamesFromTheTextTables) {
  std::vector<UpgradeRecord> recs(3);
  recs[2].maxLevel = 4;
  recs[2].formulas[1] = F(100, 1, 50, 0);
  std::memcpy(recs[1].name, "file name", 10);
  ASSERT_TRUE(gUpgradeNames.LoadText("0 = \"Spears\"\n2 = \"Hides\"\n"));
  AddMembers(UPGRADE_ARCHIVE, {WriteUpgradeTableFile(12345, recs)});
  ASSERT_TRUE(LoadUpgradeTable());
  EXPECT_EQ(gUpgradeCount, 3);
  EXPECT_STREQ(gUpgradeTable[0].name, "Spears");
  EXPECT_STREQ(gUpgradeTable[2].name, "Hides");
  EXPECT_EQ(gUpgradeTable[2].maxLevel, 4);
  // Initial 100 plus 50 for each of 3 levels.
  EXPECT_EQ(UpgradeCost(2, 3), 250);
  // The offsets reach the last of the 64 slots although three records were loaded; a record takes
  // 1100 bytes.
  EXPECT_EQ(gUpgradeOffsets[63], 63 * 1100);
  EXPECT_EQ(UpgradeCost(64, 0), 0);
  EXPECT_EQ(UpgradeBonus(18, 2, 1), 0);
}

TEST_F(UpgradeTableTest, RefusedFilesLeaveTheTable) {
  gUpgradeTable[5].maxLevel = 9;
  // The first file holds one record more than the table's 64; the second is cut to 1000 bytes,
  // less than a single record. Its six records would have covered slot 5, so a partial load would
  // show in the value set above.
  AddMembers(UPGRADE_ARCHIVE, {WriteUpgradeTableFile(100, std::vector<UpgradeRecord>(65)),
                               WriteUpgradeTableFile(100, std::vector<UpgradeRecord>(6)).substr(0, 1000)});
  EXPECT_FALSE(LoadUpgradeTable());
  EXPECT_EQ(gUpgradeTable[5].maxLevel, 9);
}

}  // namespace
