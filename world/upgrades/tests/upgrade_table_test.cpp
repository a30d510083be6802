#include "world/upgrades/upgrade_table.h"

#include <gtest/gtest.h>

#include <climits>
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

TEST(UpgradeFormulaTest, KindsAtALevel) {
  struct Case {
    PropertyFormula f;
    int32_t n;
    int32_t value;
  };
  const Case cases[] = {
      {F(10, 1, 5, 0), 2, 20},   {F(10, 2, 5, 7), 2, 27},  {F(10, 3, 5, 2), 2, 15},
      {F(10, 3, 5, 2), 1, 10},   {F(10, 3, 5, 0), 9, 10},  {F(10, 4, 5, 2), 2, 26},
      {F(10, 0, 5, 2), 7, 10},   {F(10, 5, 5, 2), 7, 10},  {F(10, -1, 5, 2), 7, 10},
      {F(0, 1, 5, 0), 0, 0},     {F(3, 4, 1, 1), 0, 3},    {F(3, 4, 0, 1), -4, 3},
      {F(10, 3, 1, -1), INT_MIN, static_cast<int32_t>(10u + 2147483648u)},
      // 32-bit wrap, as the original's arithmetic.
      {F(INT_MAX, 1, 1, 0), 1, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(UpgradeFormula(c.f, c.n), c.value) << c.f.kind << " at " << c.n;
}

// Kind 4 at the largest level answers at once and wraps like 32-bit sums.
TEST(UpgradeFormulaTest, KindFourIsClosedFormAndWraps) {
  const int32_t n = INT_MAX;
  uint32_t expected = 7u + static_cast<uint32_t>(n) * 3u;
  uint64_t sum = uint64_t{static_cast<uint32_t>(n)} * (uint64_t{static_cast<uint32_t>(n)} + 1) / 2;
  expected += static_cast<uint32_t>(sum) * 5u;
  EXPECT_EQ(UpgradeFormula(F(7, 4, 3, 5), n), static_cast<int32_t>(expected));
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
  EXPECT_EQ(UpgradeCost(2, 3), 250);
  EXPECT_EQ(gUpgradeOffsets[63], 63 * 1100);
  EXPECT_EQ(UpgradeCost(64, 0), 0);
  EXPECT_EQ(UpgradeBonus(18, 2, 1), 0);
}

TEST_F(UpgradeTableTest, RefusedFilesLeaveTheTable) {
  gUpgradeTable[5].maxLevel = 9;
  AddMembers(UPGRADE_ARCHIVE, {WriteUpgradeTableFile(100, std::vector<UpgradeRecord>(65)),
                               WriteUpgradeTableFile(100, std::vector<UpgradeRecord>(6)).substr(0, 1000)});
  EXPECT_FALSE(LoadUpgradeTable());
  EXPECT_EQ(gUpgradeTable[5].maxLevel, 9);
}

}  // namespace
