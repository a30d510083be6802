// The override pages' entries: what they show, what they store, and what a
// refused field leaves.
#include <gtest/gtest.h>

#include <string>

#include "landwright/scenario/pages/avatar_icon_choice.h"
#include "landwright/scenario/pages/magic_page_fields.h"
#include "landwright/scenario/pages/override_page_copy.h"
#include "landwright/scenario/pages/unit_building_fields.h"
#include "landwright/scenario/pages/upgrade_page_fields.h"
#include "landwright/scenario/pages/weapon_page_fields.h"

namespace {

// The view shows needLevel plus one, so a stored 0 reads as "1" and storing has to subtract it
// again.
TEST(MagicPageFieldsTest, LevelShownPlusOneAndRefusalsStoreNothing) {
  MagicOverride r{};
  r.needLevel = 0;
  r.upgradeNo = 3;
  MagicEntryView v = MagicShowRecord(r);
  EXPECT_EQ(v.level, "1");
  v.upgrade = -1;  // "None"
  v.hpCost = "9999999";
  ASSERT_TRUE(MagicStoreRecord(v, r).ok);
  EXPECT_EQ(r.needLevel, 0) << "level 1 stored 0";
  EXPECT_EQ(r.upgradeNo, -1);
  EXPECT_EQ(r.hpCost, 9999999);
  struct Case {
    const char *hp, *mp, *level;
    int control;
  };
  // Each row spoils one field and names the control expected in the refusal: 10000000 is one above
  // the cost limit, "x" and an empty text are no numbers, and level "0" would have to be stored as
  // -1.
  const Case refused[] = {{"10000000", "1", "1", 1172}, {"1", "x", "1", 1171}, {"1", "1", "0", 1173}, {"1", "", "2", 1171}};
  for (const Case& c : refused) {
    MagicEntryView bad = v;
    bad.hpCost = c.hp;
    bad.mpCost = c.mp;
    bad.level = c.level;
    // Comparing the whole record with a snapshot also catches a write to a field other than the
    // refused one.
    const MagicOverride before = r;
    const RangedRead read = MagicStoreRecord(bad, r);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.control, c.control);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0) << "a refused field stores nothing";
  }
}

TEST(WeaponPageFieldsTest, PercentsWithinTheirRange) {
  WeaponOverride r{};
  r.advantageDamage[7] = 40;
  WeaponEntryView v = WeaponLoadEntry(r);
  EXPECT_EQ(v.percents[7], "40");
  v.percents[3] = "99999";
  v.enabled = true;
  ASSERT_TRUE(WeaponStoreEntry(v, r).ok);
  EXPECT_EQ(r.advantageDamage[3], 99999);
  EXPECT_EQ(r.enabled, 1u);
  // Only index 5 is out of range, as index 3 keeps its accepted 99999, so the refusal has to carry
  // the sixth edit's control.
  v.percents[5] = "100000";
  const RangedRead read = WeaponStoreEntry(v, r);
  EXPECT_EQ(read.control, 1218);
  EXPECT_EQ(read.message, "Please enter an integer between 0 and 99999.");
}

TEST(OverridePageCopyTest, ResetsKeepTheFlagAndApplyPutsTheCopyBack) {
  OverrideTable<WeaponOverride> table;
  table.defaults.assign(3, WeaponOverride{});
  // This is set before the defaults are copied to working, so both tables begin with 50 and the 7
  // written later stands in the page copy alone.
  table.defaults[1].advantageDamage[0] = 50;
  table.working = table.defaults;
  OverridePageCopy<WeaponOverride> copy;
  EXPECT_FALSE(copy.Apply(table)) << "no copy: nothing written";
  ASSERT_TRUE(copy.Open(table));
  copy.ToggleEnabled(1);
  copy.At(1).advantageDamage[0] = 7;
  copy.ResetEntry(table, 1);
  EXPECT_EQ(copy.At(1).enabled, 1u) << "Reset keeps the flag";
  EXPECT_EQ(copy.At(1).advantageDamage[0], 50);
  EXPECT_EQ(table.working[1].enabled, 0u) << "the working table waits for OK";
  ASSERT_TRUE(copy.Apply(table));
  EXPECT_EQ(table.working[1].enabled, 1u);
  copy.RestoreAll(table);
  EXPECT_EQ(copy.At(1).enabled, 0u) << "Restore all clears the flags";
  // With two working entries against the copy's three, Apply has to refuse instead of writing a
  // table of another length.
  table.working.pop_back();
  EXPECT_FALSE(copy.Apply(table));
}

TEST(UpgradePageFieldsTest, EntryTextsAndStartLevels) {
  UpgradeOverride r{};
  UpgradeEntryView v = UpgradeLoadEntry(r);
  // The two lengths test both sides of the limit: 127 characters fit whole, while the
  // description's 200 are cut to 127 without a refusal.
  v.name = std::string(127, 'n');
  v.description = std::string(200, 'd');
  v.startLevels[7] = "99999";
  v.maxLevel = "5";
  ASSERT_TRUE(UpgradeStoreEntry(v, r).ok);
  const UpgradeRecord rec = r.record;
  EXPECT_EQ(std::string(rec.name), std::string(127, 'n')) << "127 characters stored whole";
  EXPECT_EQ(std::string(rec.description).size(), 127u);
  EXPECT_EQ(r.startLevel[7], 99999);
  v.startLevels[0] = "-1";
  EXPECT_EQ(UpgradeStoreEntry(v, r).control, 1005);
}

TEST(UpgradeDetailTest, HotkeyKindsAndPreviewAtAStep) {
  UpgradeRecord r{};
  // The initialisers run initial, kind, value1, value2, so this formula starts at 10 with kind 2,
  // value1 5 and value2 7.
  r.formulas[0] = {10, 2, 5, 7, {}};
  r.formulas[1] = {0, 4, 0, 2, {}};
  r.formulas[2] = {3, 9, 1, 1, {}};  // a kind the combo does not list
  UpgradeDetailView v = UpgradeDetailLoad(r);
  EXPECT_EQ(v.hotkey, "");
  EXPECT_EQ(v.kind[2], -1);
  v.hotkey = "A";
  v.maxLevel = "3";
  ASSERT_TRUE(UpgradeDetailStore(v, r).ok);
  EXPECT_EQ(r.hotkey, 65);
  EXPECT_EQ(r.formulas[2].kind, 9) << "no selection keeps the stored kind";
  int32_t values[UPGRADE_FORMULA_COUNT];
  // Step 1 evaluates the formulas at 0, which gives 10 + 5 x 0 + 7 = 17 for the first one.
  UpgradeDetailPreview(r, 1, values);
  EXPECT_EQ(values[0], 17) << "step 1: kind 2 adds value2";
  EXPECT_EQ(values[2], 3);
  // Step 4 evaluates at 3, where kind 4 gives 2 x (1 + 2 + 3) = 12.
  UpgradeDetailPreview(r, 4, values);
  EXPECT_EQ(values[1], 12);
  UpgradeDetailPreview(r, INT32_MAX, values);
  // The sum wraps at 32 bits: it leaves 2147483655, which reads as -2147483641 when signed.
  EXPECT_EQ(values[0], static_cast<int32_t>(10u + 5u * 2147483646u + 7u));
  // UpgradeDetailStore does not read the step, so the refusal comes from maxLevel, one above its
  // limit of 99999999.
  v.step = "0";
  v.maxLevel = "100000000";
  EXPECT_EQ(UpgradeDetailStore(v, r).control, 1390);
}

TEST(UnitBuildingFieldsTest, EntryValuesAndTheTypeTree) {
  UnitOverride r{};
  r.buildable[2] = 1;
  UnitEntryView v = UnitLoadEntry(r);
  EXPECT_TRUE(v.buildable[2]);
  v.name = std::string(63, 'u');
  v.values[0] = "9999999";
  v.buildable[7] = true;
  ASSERT_TRUE(UnitStoreEntry(v, r).ok);
  EXPECT_EQ(std::string(r.name), std::string(63, 'u'));
  EXPECT_EQ(r.hp, 9999999);
  EXPECT_EQ(r.buildable[7], 1);
  v.values[6] = "10000000";
  EXPECT_EQ(UnitStoreEntry(v, r).control, 1245);

  // The expected counts follow kUnitTypeTree: the first group under -81 lists 0 to 15 and 91 to
  // 95, which makes 21 unit types.
  const std::vector<UnitTreeNode> tree = UnitTypeTreeBuild();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].number, -81);
  EXPECT_EQ(tree[1].number, -82);
  ASSERT_EQ(tree[0].children.size(), 6u);
  ASSERT_EQ(tree[1].children.size(), 6u);
  EXPECT_EQ(tree[0].children[0].children.size(), 21u);
  EXPECT_EQ(tree[0].children[3].children.back().number, 87);
  EXPECT_EQ(tree[1].children[5].children[0].number, 164);
}

TEST(AvatarIconChoiceTest, CellsFramesAndChoices) {
  TextList icons;
  icons.LoadText("0 = \"12\"\n1 = \"abc\"\n2 = \"40\"\n");
  struct Case {
    int32_t cell, frame;
    std::optional<int32_t> choice;
  };
  // The list holds three icons, so cell 3 is the empty slot and cell 4 lies outside. A frame of -1
  // means no cell, while a choice of -1 is the empty slot. Text that is no number reads as 0.
  const Case cases[] = {{0, 12, 12}, {1, 0, 0}, {3, AVATAR_EMPTY_FRAME, -1}, {4, -1, std::nullopt}, {-1, -1, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(AvatarCellFrame(icons, c.cell), c.frame) << c.cell;
    EXPECT_EQ(AvatarCellChoice(icons, c.cell), c.choice) << c.cell;
  }
  TextList none;
  EXPECT_EQ(AvatarCellChoice(none, 0), -1) << "only the empty slot";
}

}  // namespace
