/*
 * Checks the recounts, the affordability order, the requirement rule, the kill and loss counters
 * and the payments of resource A. Each test starts from a reset world and a zeroed type table with
 * a few types filled in, then places records straight into the live list. Placing a record moves
 * no counter, so the expected numbers come only from the function under test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/map/cell_passable.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace {

// 103 is one of the types whose requirements are alternatives and 110 is not, which lets one list
// be tested under both rules.
constexpr int32_t kSoldier = 3, kHut = 100, kBarracks = 103, kTower = 110, kTransformed = 7;

class PlayerCountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    PlayerSlotsReset();
    // The pool comes after the header reset because the heads of its lists live in the header
    // block.
    UnitPoolFresh();
    // Zeroed types cost nothing and require nothing, so a test meets only the values it sets
    // itself.
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    gUnitTypes[kSoldier].foodUsed = 1;
    gUnitTypes[kSoldier].berryCost = 50;
    gUnitTypes[kSoldier].waterCost = 20;
    gUnitTypes[kTransformed].foodUsed = 4;
    gUnitTypes[kSoldier].disguiseUnit = kTransformed;
    for (int32_t b : {kHut, kBarracks, kTower}) {
      gUnitTypes[b].unitKind = UNIT_KIND_BUILDING;
      gUnitTypes[b].moveType = MOVE_CLASS_BUILDING;
    }
    gUnitTypes[kHut].foodUsed = 10;
  }

  // Fills in three fields and leaves the rest as the fresh pool has them, all 0: not transformed,
  // nothing carried and no construction running.
  static uint32_t Put(int32_t type, uint32_t owner, uint32_t state = 1) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = static_cast<uint32_t>(type);
    r.owner = owner;
    r.state = state;
    return u;
  }
};

TEST_F(PlayerCountsTest, SupplyCountsFinishedBuildingsAndTrainingAndSkipsSummonsAndMergePartners) {
  Put(kSoldier, 0);
  UnitAt(Put(kSoldier, 0)).life = LIFE_SUMMONED;
  UnitAt(Put(kSoldier, 0)).life = LIFE_TRANSFORMED;  // counts as the transform type: 4
  Put(kSoldier, 0, 96);                               // merging, carry 0
  UnitAt(Put(kSoldier, 0, 96)).carry = 1;
  UnitAt(Put(kHut, 0)).bag[0] = 1;  // under construction: nothing
  const uint32_t trainer = Put(kHut, 0, 81);
  UnitAt(trainer).target = kTransformed;
  UnitAt(Put(kHut, 0, 81)).target = 0xFFFFFFFF;
  UnitAt(Put(kHut, 1, 81)).target = 200;  // no such type: the building alone
  Put(kSoldier, 19);
  Put(kSoldier, 20);  // past the owner tables: skipped
  RecountPlayerUnits();
  // In order: the plain soldier 1, the transformed one 4, the merging one with carry 1, and the
  // type 7 in training 4.
  EXPECT_EQ(gSupplyUsed[0], 1 + 4 + 1 + 4);
  // The two finished huts of owner 0 give 10 each; whether they train makes no difference to what
  // they provide.
  EXPECT_EQ(gSupplyProvided[0], 20);
  EXPECT_EQ(gSupplyProvided[1], 10);
  EXPECT_EQ(gSupplyUsed[1], 0);
  EXPECT_EQ(gSupplyUsed[19], 1);
}

TEST_F(PlayerCountsTest, TypeCountsLeaveOutBuildingsUnderConstructionAndNeutrals) {
  Put(kSoldier, 2);
  Put(kHut, 2);
  UnitAt(Put(kHut, 2)).bag[0] = 1;
  // Owner 8 is the first neutral one and has no row in the type counts.
  Put(kSoldier, 8);
  RecountTypeCounts();
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kSoldier], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kHut], 1);
}

TEST_F(PlayerCountsTest, AffordabilityAnswersInOrder) {
  gPlayerSlots.tribes[0] = 2;
  gMapHeaderBlock.supplyCap[0] = 10;
  struct Case {
    uint32_t a, b;
    int32_t used, provided;
    bool ok;
    int32_t reason;
  };
  // Each failing row passes every test before the one it aims at, so the table also fixes the
  // order of the tests. In the fourth row 9 + 1 fits the cap of 10 but not the 9 provided, and
  // tribe 2 makes the reason 11 + 2 = 13.
  const Case cases[] = {
      {49, 20, 0, 10, false, AFFORD_SHORT_A},
      {50, 19, 0, 10, false, AFFORD_SHORT_B},
      {50, 20, 10, 50, false, AFFORD_SUPPLY_CAP},  // 10 used, cap 10: supply 1 does not fit
      {50, 20, 9, 9, false, AFFORD_NO_SUPPLY + 2},
      {50, 20, 9, 10, true, AFFORD_REQUIREMENTS},
  };
  for (const Case& c : cases) {
    gPlayerSlots.resourceA[0] = c.a;
    gPlayerSlots.resourceB[0] = c.b;
    gSupplyUsed[0] = c.used;
    gSupplyProvided[0] = c.provided;
    // -1 is none of the reasons, so a path that forgot to set one would show.
    int32_t reason = -1;
    EXPECT_EQ(PlayerCanAffordUnit(kSoldier, 0, reason), c.ok) << c.a << " " << c.used;
    EXPECT_EQ(reason, c.reason) << c.a << " " << c.used;
  }
  // Buildings take no supply; numbers outside the tables fail as short of A.
  gSupplyUsed[0] = 99;
  int32_t reason = -1;
  // With 99 supply used, a unit would fail the cap of 10; the hut passes because it skips both
  // supply tests.
  EXPECT_TRUE(PlayerCanAffordUnit(kHut, 0, reason));
  EXPECT_FALSE(PlayerCanAffordUnit(170, 0, reason));
  EXPECT_EQ(reason, AFFORD_SHORT_A);
  EXPECT_FALSE(PlayerCanAffordUnit(kSoldier, 8, reason));
}

TEST_F(PlayerCountsTest, RequirementListsAreAlternativesOnlyForTheSixTypes) {
  for (int32_t t : {kBarracks, kTower}) {
    gUnitTypes[t].requiredCount = 2;
    gUnitTypes[t].requiredTypes[0] = kHut;
    gUnitTypes[t].requiredTypes[1] = kSoldier;
  }
  EXPECT_FALSE(UnitTypeRequirementsMet(kBarracks, 0));
  EXPECT_FALSE(UnitTypeRequirementsMet(kTower, 0));
  // One of the two listed types is enough for 103, while 110 still lacks the hut.
  gMapHeaderBlock.typeCount[0][kSoldier] = 1;
  EXPECT_TRUE(UnitTypeRequirementsMet(kBarracks, 0));
  EXPECT_FALSE(UnitTypeRequirementsMet(kTower, 0));
  gMapHeaderBlock.typeCount[0][kHut] = 1;
  EXPECT_TRUE(UnitTypeRequirementsMet(kTower, 0));
  // No list: always; a count past the list's 16 entries reads 16; a listed
  // number past the types is never present.
  EXPECT_TRUE(UnitTypeRequirementsMet(kSoldier, 9));
  // The count is cut to 16, and the entries behind the first two are 0, a valid type that the
  // player has none of.
  gUnitTypes[kTower].requiredCount = 1000;
  EXPECT_FALSE(UnitTypeRequirementsMet(kTower, 0));  // entries 2-15 are type 0, count 0
  gUnitTypes[kTower].requiredCount = 1;
  gUnitTypes[kTower].requiredTypes[0] = 500;
  EXPECT_FALSE(UnitTypeRequirementsMet(kTower, 0));
}

TEST_F(PlayerCountsTest, KillsAndLossesCountForPlayersBelowEight) {
  const uint32_t killer = Put(kSoldier, 1), hut = Put(kHut, 3), soldier = Put(kSoldier, 3);
  UnitAt(hut).carry = 5;
  CountKill(killer, hut);
  CountKill(killer, soldier);
  EXPECT_EQ(gMapHeaderBlock.buildingsKilled[1], 1);
  // The soldier's own 50 + 20; the hut costs nothing in this table, so its price could not give
  // 70.
  EXPECT_EQ(gMapHeaderBlock.buildingScore[1], 70);
  EXPECT_EQ(gMapHeaderBlock.unitsKilled[1], 1);
  EXPECT_EQ(gMapHeaderBlock.unitScore[1], 70);
  EXPECT_EQ(UnitAt(hut).carry, 0);
  const uint32_t neutral = Put(kSoldier, 8);
  UnitAt(hut).carry = 5;
  CountKill(neutral, hut);
  // A neutral killer returns before anything is written, so the carry of 5 stays.
  EXPECT_EQ(UnitAt(hut).carry, 5);

  gMapHeaderBlock.typeCount[3][kTransformed] = 2;
  UnitAt(soldier).life = LIFE_TRANSFORMED;
  CountLoss(soldier);
  CountLoss(hut);
  EXPECT_EQ(gMapHeaderBlock.unitsLost[3], 1);
  EXPECT_EQ(gMapHeaderBlock.buildingsLost[3], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[3][kTransformed], 1);
  // No hut was counted beforehand and the count has no floor, so one loss takes it from 0 to -1.
  EXPECT_EQ(gMapHeaderBlock.typeCount[3][kHut], -1);
}

TEST_F(PlayerCountsTest, CostAIsPaidWhollyOrNotAtAll) {
  const uint32_t builder = Put(kSoldier, 4);
  gPlayerSlots.resourceA[4] = 60;
  // With none of resource B the payment still succeeds although the type costs 20 of it: these
  // functions look at cost A alone.
  gPlayerSlots.resourceB[4] = 0;
  EXPECT_TRUE(PlayerPayCostA(kSoldier, builder));
  EXPECT_EQ(gPlayerSlots.resourceA[4], 10u);
  EXPECT_FALSE(PlayerHasCostA(kSoldier, builder));
  EXPECT_FALSE(PlayerPayCostA(kSoldier, builder));
  // The refused payment must leave the remaining 10 as they were.
  EXPECT_EQ(gPlayerSlots.resourceA[4], 10u);
  PlayerRefundCostA(kSoldier, builder);
  EXPECT_EQ(gPlayerSlots.resourceA[4], 60u);
  EXPECT_EQ(gPlayerSlots.resourceB[4], 0u);
}

}  // namespace
