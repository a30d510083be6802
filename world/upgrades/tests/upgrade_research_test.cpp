/*
 * Checks the life of an upgrade for a player: whether it may be researched, paying and refunding,
 * the research ticks, and the level-up that feeds the bonus tables. The tests fill one table
 * record, set the player's state bytes and resources in the global blocks, then call the research
 * functions and read the same globals back. Costs in these tests follow the current level, while
 * bonuses follow the level just reached.
 */
#include "world/upgrades/upgrade_research.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

namespace {

// The experience hook's lambda captures nothing, so the units it is called for are collected in a
// global; the fixture's constructor empties it.
std::vector<uint32_t> gGained;

class UpgradeResearchTest : public ::testing::Test {
 protected:
  // The code under test works on global tables, so they are put back to their reset state before
  // each test as well as after it.
  UpgradeResearchTest() {
    MapHeaderBlockReset();
    PlayerSlotsReset();
    UpgradeTableReset();
    UnitTypesReset();
    gUpgradeHooks = {};
    gGained.clear();
  }
  ~UpgradeResearchTest() override {
    MapHeaderBlockReset();
    UpgradeTableReset();
    UnitTypesReset();
    gUpgradeHooks = {};
  }
  // An upgrade has four state bytes per player, the level in the first and the flags in the
  // second: upgrade 7 uses bytes 28 and 29.
  static void SetState(int p, int u, uint8_t level, uint8_t flags) {
    gMapHeaderBlock.upgradeState[p][u * 4] = level;
    gMapHeaderBlock.upgradeState[p][u * 4 + 1] = flags;
  }
  // Returns the live record in the global table, so changes through the reference take effect at
  // once.
  static UpgradeRecord& Up(int u, int32_t maxLevel) {
    gUpgradeTable[u].maxLevel = maxLevel;
    return gUpgradeTable[u];
  }
};

TEST_F(UpgradeResearchTest, AvailabilityReasons) {
  UpgradeRecord& u = Up(7, 3);
  u.buildingCount = 1;
  u.buildingTypes[0] = 100;
  u.formulas[UPGRADE_FORMULA_COST_A].initial = 50;
  u.formulas[UPGRADE_FORMULA_COST_B].initial = 20;
  struct Case {
    const char* what;
    uint8_t level, flags;
    int32_t haveType, a, b;
    // The two results differ on purpose: the requirements ignore resources and a queued flag, but
    // still report a missing type, running research and the maximum level.
    int32_t availability, requirements;
  };
  const Case cases[] = {
      {"all there", 0, 0, 1, 50, 20, UPGRADE_AVAILABLE, UPGRADE_AVAILABLE},
      {"short of A", 0, 0, 1, 49, 20, UPGRADE_SHORT_A, UPGRADE_AVAILABLE},
      {"short of B", 0, 0, 1, 50, 19, UPGRADE_SHORT_B, UPGRADE_AVAILABLE},
      {"type missing", 0, 0, 0, 50, 20, UPGRADE_TYPE_MISSING, UPGRADE_TYPE_MISSING},
      {"queued", 0, UPGRADE_QUEUED, 1, 50, 20, UPGRADE_PENDING, UPGRADE_AVAILABLE},
      {"researching", 0, UPGRADE_RESEARCHING, 1, 50, 20, UPGRADE_PENDING, UPGRADE_PENDING},
      {"maximum despite flags", 3, 3, 1, 50, 20, UPGRADE_AT_MAXIMUM, UPGRADE_AT_MAXIMUM},
  };
  for (const auto& c : cases) {
    SetState(2, 7, c.level, c.flags);
    // Type 100 is the one the upgrade lists as required, so a count of 0 makes it missing.
    gMapHeaderBlock.typeCount[2][100] = c.haveType;
    gPlayerSlots.resourceA[2] = static_cast<uint32_t>(c.a);
    gPlayerSlots.resourceB[2] = static_cast<uint32_t>(c.b);
    EXPECT_EQ(UpgradeAvailability(7, 2), c.availability) << c.what;
    EXPECT_EQ(UpgradeAvailability2(7, 2), c.availability) << c.what;
    EXPECT_EQ(UpgradeRequirementsMet(7, 2), c.requirements) << c.what;
  }
  // Numbers outside the tables are never available.
  EXPECT_EQ(UpgradeAvailability(64, 2), UPGRADE_AT_MAXIMUM);
  EXPECT_EQ(UpgradeAvailability(-1, 2), UPGRADE_AT_MAXIMUM);
  // Players run from 0 to 7, so 8 is the first number past them.
  EXPECT_EQ(UpgradeAvailability(7, 8), UPGRADE_AT_MAXIMUM);
}

TEST_F(UpgradeResearchTest, EarlyLevelsOfSomeUpgradesNeedNoRequiredTypes) {
  struct Case {
    int u;
    uint8_t level;
    int32_t result;
  };
  // No player owns type 120, so an available result means the requirement was waived. Upgrade 3
  // waives it at level 0 and no longer at 1, upgrade 25 still does at level 1, upgrade 29 does not
  // at level 2, and upgrade 5 has no waiver at level 0.
  const Case cases[] = {{3, 0, UPGRADE_AVAILABLE}, {3, 1, UPGRADE_TYPE_MISSING}, {34, 0, UPGRADE_AVAILABLE},
                        {25, 1, UPGRADE_AVAILABLE}, {29, 2, UPGRADE_TYPE_MISSING}, {5, 0, UPGRADE_TYPE_MISSING}};
  for (const auto& c : cases) {
    UpgradeRecord& u = Up(c.u, 9);
    u.buildingCount = 1;
    u.buildingTypes[0] = 120;
    SetState(0, c.u, c.level, 0);
    EXPECT_EQ(UpgradeRequirementsMet(c.u, 0), c.result) << c.u << " at " << int{c.level};
  }
  // A listed type outside the type table names nothing to wait for; a count
  // beyond the list reads no further than its 32 entries.
  UpgradeRecord& u = Up(6, 9);
  u.buildingCount = 1000;
  for (int i = 0; i < UPGRADE_TYPE_CAPACITY; ++i) u.buildingTypes[i] = 500;
  // Zeroed bytes here would read as type 0, which the player has none of, so reading past the list
  // would turn the result into a missing type.
  u.formulas[0] = PropertyFormula{};  // the bytes right after the list
  EXPECT_EQ(UpgradeRequirementsMet(6, 0), UPGRADE_AVAILABLE);
}

TEST_F(UpgradeResearchTest, LevelsAccumulateTheBonusFormulas) {
  UpgradeRecord& u = Up(9, 5);
  u.unitCount = 2;
  u.unitTypes[0] = 12;
  u.unitTypes[1] = 900;  // ignored
  // Grows by 5 per level and is evaluated at the level reached, then added to the table: 5, then 5
  // + 10 = 15, then 15 + 15 = 30. The formula on the next line is constant and adds 4 each time.
  u.formulas[UPGRADE_FORMULA_BONUS0 + 2] = {0, 1, 5, 0, {}};
  u.formulas[UPGRADE_FORMULA_BONUS0 + 17] = {4, 0, 0, 0, {}};
  const int32_t attack[] = {5, 15, 30};
  for (int level = 1; level <= 3; ++level) {
    // Both flags are set so the test can tell that a level-up drops the researching flag and keeps
    // the queued one.
    SetState(1, 9, static_cast<uint8_t>(level - 1), UPGRADE_RESEARCHING | UPGRADE_QUEUED);
    UpgradeLevelUp(1, 9);
    EXPECT_EQ(UpgradeLevel(1, 9), level);
    EXPECT_EQ(UpgradeFlags(1, 9), UPGRADE_QUEUED);
    EXPECT_EQ(gMapHeaderBlock.upgradeBonus[2][1][12], attack[level - 1]);
    EXPECT_EQ(gMapHeaderBlock.upgradeBonus[17][1][12], 4 * level);
  }
  // The bonus must not spill over to another player or to the neighbouring type.
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[2][0][12], 0);
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[2][1][13], 0);
}

TEST_F(UpgradeResearchTest, ALevelNeverWrapsPast255) {
  // The record's maximum lies beyond what the level byte can hold, so the stop at 255 cannot come
  // from the maximum.
  UpgradeRecord& u = Up(9, 1000);
  u.unitCount = 1;
  u.unitTypes[0] = 1;
  u.formulas[UPGRADE_FORMULA_BONUS0].initial = 1;
  SetState(0, 9, 255, UPGRADE_RESEARCHING);
  UpgradeLevelUp(0, 9);
  EXPECT_EQ(UpgradeLevel(0, 9), 255);
  // The research still ends, though neither the level nor the bonus moves; a stuck flag would
  // leave the upgrade pending.
  EXPECT_EQ(UpgradeFlags(0, 9), 0);
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[0][0][1], 0);
}

TEST_F(UpgradeResearchTest, TheExperienceUpgradeLowersTheNeedAndLevelsMarkedUnits) {
  UpgradeRecord& u = Up(UPGRADE_EXPERIENCE, 3);
  // At level 1 this gives 10 + 1 * 10 = 20, which is expected in the player's experience reduction
  // and not in a per-type table.
  u.formulas[UPGRADE_FORMULA_BONUS0 + 11] = {10, 1, 10, 0, {}};
  // Marks type 4 alone, so the unit of type 5 must not reach the hook.
  gUnitTypes[4].targetFlags = 2;
  UnitPoolFresh();
  const uint32_t a = UnitAlloc(), b = UnitAlloc(), c = UnitAlloc();
  UnitAt(a).type = 4;
  UnitAt(b).type = 5;
  UnitAt(c).type = 4;
  gUpgradeHooks.gainExperience = [](uint32_t unit) { gGained.push_back(unit); };
  UpgradeLevelUp(3, UPGRADE_EXPERIENCE);
  EXPECT_EQ(gMapHeaderBlock.expReduction[3], 20);
  EXPECT_EQ(gGained, (std::vector<uint32_t>{c, a}));  // live-list order, newest first
}

TEST_F(UpgradeResearchTest, PaymentIsAllOrNothingAndRefundGivesBackWhatWasPaid) {
  UpgradeRecord& u = Up(2, 5);
  // The player is at level 1, so the price in A is 100 + 1 * 10 = 110, with a flat 40 in B.
  u.formulas[UPGRADE_FORMULA_COST_A] = {100, 1, 10, 0, {}};
  u.formulas[UPGRADE_FORMULA_COST_B] = {40, 0, 0, 0, {}};
  SetState(0, 2, 1, 0);
  struct Case {
    uint32_t a, b;
    bool paid;
  };
  // The first two cases are one unit short in one resource and rich in the other, and neither
  // amount may change; the last has the exact price and ends at zero in both.
  const Case cases[] = {{109, 500, false}, {500, 39, false}, {110, 40, true}};
  for (const auto& c : cases) {
    gPlayerSlots.resourceA[0] = c.a;
    gPlayerSlots.resourceB[0] = c.b;
    EXPECT_EQ(UpgradePay(2, 0), c.paid);
    EXPECT_EQ(gPlayerSlots.resourceA[0], c.paid ? 0u : c.a);
    EXPECT_EQ(gPlayerSlots.resourceB[0], c.paid ? 0u : c.b);
  }
  // The refund is worked out from the level again, so it matches the payment because the level has
  // not moved in between.
  UpgradeRefund(2, 0);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 110u);
  EXPECT_EQ(gPlayerSlots.resourceB[0], 40u);
}

TEST_F(UpgradeResearchTest, ResearchRunsUntilTheTimeFormulaAndRaisesTheLevel) {
  UpgradeRecord& u = Up(11, 2);
  // A constant time of 3, so the third tick is the one that completes the research.
  u.formulas[UPGRADE_FORMULA_TIME] = {3, 0, 0, 0, {}};
  UnitPoolFresh();
  const uint32_t b = UnitAlloc();
  UnitAt(b).owner = 4;
  // Leftover values, so the checks after the start show that it resets the counters and does not
  // rely on them being zero.
  UnitAt(b).progress = 77;
  UnitAt(b).bag[2] = 9;
  SetState(4, 11, 0, UPGRADE_QUEUED);
  ASSERT_EQ(UpgradeStart(b, 11), UPGRADE_AVAILABLE);
  EXPECT_EQ(UnitAt(b).target, 11u);
  EXPECT_EQ(UnitAt(b).progress, 0);
  EXPECT_EQ(UnitAt(b).bag[2], 0);
  // Starting swaps the queued flag for the researching one, which is why the second start below is
  // refused as pending.
  EXPECT_EQ(UpgradeFlags(4, 11), UPGRADE_RESEARCHING);
  EXPECT_EQ(UpgradeStart(b, 11), UPGRADE_PENDING);
  EXPECT_FALSE(UpgradeResearchTick(b));
  EXPECT_FALSE(UpgradeResearchTick(b));
  EXPECT_TRUE(UpgradeResearchTick(b));
  EXPECT_EQ(UpgradeLevel(4, 11), 1);
  EXPECT_EQ(UpgradeFlags(4, 11), 0);
  UpgradeClearPending(11, 4);
}

TEST_F(UpgradeResearchTest, GatherLoadAddsTheOwnersBonus) {
  UnitPoolFresh();
  const uint32_t w = UnitAlloc();
  UnitAt(w).type = 7;
  gMapHeaderBlock.upgradeBonus[10][2][7] = 6;
  UnitAt(w).owner = 2;
  // A base load of 12 plus the bonus of 6 from table 10 for owner 2 and type 7.
  EXPECT_EQ(UnitGatherLoad(w), 18);
  // Owner 8 lies outside the bonus tables, so the base load of 12 is left.
  UnitAt(w).owner = 8;
  EXPECT_EQ(UnitGatherLoad(w), 12);
}

}  // namespace
