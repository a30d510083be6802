/*
 * Checks the item and upgrade forms, which hold control texts by control id and move them to and
 * from gRosterTables. The fixture loads the names, makes the tables and only then starts the
 * forms, since a form shows records and names that must already exist. Storing, reparsing,
 * recomputing or choosing another record returns a refusal with the offending control's id, or
 * nothing on success, so ASSERT_FALSE on such a call means it went through. A refused value leaves
 * both the record and the current choice as they were.
 */
#include "tools/rostermill/core/table_forms.h"

#include <gtest/gtest.h>

#include "tools/rostermill/core/tests/roster_fakes.h"

#include <climits>
#include <cstring>
#include <set>

#include "tools/rostermill/core/roster_name_tables.h"

namespace {

using roster_test::NameLines;

class TableFormsTest : public ::testing::Test {
 protected:
  TableFormsTest() {
    RosterNameTablesReset();
    EXPECT_TRUE(gRosterNames.itemNames.LoadText(NameLines(120, "item ").c_str()));
    EXPECT_TRUE(gRosterNames.upgradeNames.LoadText(NameLines(40, "upgrade ").c_str()));
    EXPECT_TRUE(gRosterNames.unitNames.LoadText(NameLines(60, "unit ").c_str()));
    RosterTablesMake();
    items_.Start();
    upgrades_.Start();
  }
  ~TableFormsTest() override {
    RosterNameTablesReset();
    gRosterTables = {};
  }

  ItemForm items_;
  UpgradeForm upgrades_;
};

TEST_F(TableFormsTest, ItemRecordZeroIsShownAtStartAndStoresAsShown) {
  EXPECT_EQ(items_.values[item_id::kName], "item 0");
  EXPECT_EQ(items_.values[1478], "-1");  // changeUnit as made
  // The two byte ranges have no control and are treated differently on a store: kept144 comes
  // through as it was, while cleared156 is set to zero. The fill patterns tell the two apart.
  std::memset(gRosterTables.items[0].kept144, 0xAB, 4);
  std::memset(gRosterTables.items[0].cleared156, 0xCD, 8);
  ASSERT_FALSE(items_.ControlsToRecord(0));
  const ItemRecord& r = gRosterTables.items[0];
  EXPECT_EQ(r.changeUnit, -1);
  EXPECT_EQ(r.purpose, 0);
  EXPECT_EQ(r.kept144[0], 0xAB);
  EXPECT_EQ(r.cleared156[7], 0);
}

TEST_F(TableFormsTest, ItemListsHotkeyAndFlags) {
  // Comma, period and space all separate numbers, and -1 ends the list, so 12 is dropped and three
  // entries remain. Reparse stores the list and then shows it again in its tidy form, "5 7 9 ".
  items_.values[item_id::kUnitTypes] = "5,7.9 -1 12";
  items_.values[item_id::kRequired] = "";
  // A lower-case hotkey is stored as a capital, and an empty text as 0.
  items_.values[1451] = "k";
  // The two boxes set bits 0 and 2, 1 + 4 = 5.
  items_.values[1509] = items_.values[1512] = "1";
  ASSERT_FALSE(items_.Reparse());
  const ItemRecord& r = gRosterTables.items[0];
  EXPECT_EQ(r.unitCount, 3);
  EXPECT_EQ(r.unitTypes[2], 9);
  EXPECT_EQ(r.unitTypes[3], 0);
  EXPECT_EQ(r.hotkey, 'K');
  EXPECT_EQ(r.flags, 5u);
  EXPECT_EQ(items_.values[item_id::kUnitTypes], "5 7 9 ");
  EXPECT_EQ(items_.values[item_id::kUnitNames], "unit 5, unit 7, unit 9, ");
  items_.values[1451] = "";
  ASSERT_FALSE(items_.ControlsToRecord(0));
  EXPECT_EQ(gRosterTables.items[0].hotkey, 0);
}

TEST_F(TableFormsTest, RefusedValuesKeepTheRecordAndTheChoice) {
  // One case needs a list that is too long; 33 entries are refused.
  std::string list33;
  for (int i = 0; i < 33; ++i) list33 += "1 ";
  struct Case {
    int32_t id;
    std::string typed;
  };
  const ItemRecord before = gRosterTables.items[0];
  for (const Case& c : {Case{item_id::kUnitTypes, "300"}, Case{item_id::kRequired, list33}, Case{1456, "10000000"},
                        Case{1447, "ten"}, Case{1451, "ab"}}) {
    items_.RecordToControls(0);
    // A valid edit in another control. It must not reach the record when the value beside it is
    // refused, which the comparison of the whole record proves.
    items_.values[1452] = "99";
    items_.values[c.id] = c.typed;
    const auto refusal = items_.Choose(5);
    ASSERT_TRUE(refusal) << c.typed;
    EXPECT_EQ(refusal->id, c.id);
    EXPECT_EQ(items_.current, 0);
    EXPECT_EQ(std::memcmp(&gRosterTables.items[0], &before, sizeof before), 0);
  }
  // With the bad text replaced, the same choice works: record 0 is stored first and then record 5
  // is shown. Index 0 shows that the store went to the old record, not the new one.
  items_.RecordToControls(0);
  ASSERT_FALSE(items_.Choose(5));
  EXPECT_EQ(items_.values[item_id::kName], "item 5");
  EXPECT_EQ(gRosterTables.items[0].index, 0);
}

TEST_F(TableFormsTest, UpgradeRowsAreTheFormsControls) {
  // Every row's five controls, and the other controls of the page, are distinct.
  std::set<int32_t> ids = {upgrade_id::kHotkey, upgrade_id::kMaxLevel, upgrade_id::kLevel, upgrade_id::kUnitTypes,
                           upgrade_id::kBuildings};
  for (const UpgradeRow& row : kUpgradeRows) {
    // insert reports false for an id already in the set, so a control shared by two rows, or by a
    // row and the page, fails here with its number.
    for (int32_t id : {row.initial, row.shown, row.kind, row.value1, row.value2}) EXPECT_TRUE(ids.insert(id).second) << id;
  }
  EXPECT_EQ(kUpgradeRows[0].initial, 1392);
  EXPECT_EQ(kUpgradeRows[2].shown, 1026);
  EXPECT_EQ(kUpgradeRows[18].shown, 1322);
  EXPECT_EQ(kUpgradeRows[21].value2, 1439);
}

TEST_F(TableFormsTest, ValuesAtTheLevelShown) {
  upgrades_.values[upgrade_id::kLevel] = "3";
  EXPECT_FALSE(upgrades_.Recompute());  // no record chosen: nothing stored or shown
  EXPECT_EQ(upgrades_.values[kUpgradeRows[0].shown], "0");
  ASSERT_FALSE(upgrades_.Choose(2));
  struct Case {
    int32_t kind, value1, value2;
    const char* level;
    const char* shown;
  };
  // With initial 10 and n = level - 1, kind 1 adds value1 * n: 10 + 5 * 2 = 20. Kind 3 adds value1
  // once per value2 whole steps, so level 3 gives 15, level 2 stays at 10, and a value2 of 0 adds
  // nothing. Kind 4 adds value1 * n + value2 * n(n + 1) / 2: 10 + 10 + 6 = 26. Other kinds leave
  // the initial value. The last case wraps to 32 bits.
  const Case cases[] = {
      {1, 5, 0, "3", "20"}, {2, 5, 7, "3", "27"},  {3, 5, 2, "3", "15"}, {3, 5, 2, "2", "10"}, {3, 5, 0, "3", "10"},
      {4, 5, 2, "3", "26"}, {0, 5, 2, "3", "10"},  {5, 5, 2, "3", "10"}, {-1, 5, 2, "3", "10"},
      {4, 1, 1, "2147483647", "-1073741815"},
  };
  const UpgradeRow& row = kUpgradeRows[4];
  for (const Case& c : cases) {
    upgrades_.values[row.initial] = "10";
    upgrades_.values[row.kind] = std::to_string(c.kind);
    upgrades_.values[row.value1] = std::to_string(c.value1);
    upgrades_.values[row.value2] = std::to_string(c.value2);
    upgrades_.values[upgrade_id::kLevel] = c.level;
    ASSERT_FALSE(upgrades_.Recompute());
    EXPECT_EQ(upgrades_.values[row.shown], c.shown) << c.kind << " at " << c.level;
    // The kind is stored as typed, even when it has no formula, such as 5 or -1.
    EXPECT_EQ(gRosterTables.upgrades[2].formulas[4].kind, c.kind);
  }
  upgrades_.values[upgrade_id::kUnitTypes] = "12, 40 -1 7";
  ASSERT_FALSE(upgrades_.Recompute());
  EXPECT_EQ(gRosterTables.upgrades[2].unitCount, 2);
  EXPECT_EQ(upgrades_.values[upgrade_id::kUnitNames], "unit 12, unit 40, ");
  // Levels start at 1, so 0 is refused with the level control's id.
  upgrades_.values[upgrade_id::kLevel] = "0";
  EXPECT_EQ(upgrades_.Recompute()->id, upgrade_id::kLevel);
}

TEST(SpinStep, AStepToZeroOrBelowLeavesOne) {
  // 1 - 1 = 0 and 3 - 5 = -2 both end at 1.
  EXPECT_EQ(SpinStepPosition(1, -1), 1);
  EXPECT_EQ(SpinStepPosition(3, -5), 1);
  EXPECT_EQ(SpinStepPosition(3, 1), 4);
}

}  // namespace
