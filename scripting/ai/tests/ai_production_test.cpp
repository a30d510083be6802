// Research and production of a computer player.
#include <gtest/gtest.h>

#include "scripting/ai/ai_producers.h"
#include "scripting/ai/ai_production.h"
#include "scripting/ai/ai_production_tables.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/orders/order_requests.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

// Type 98 belongs to placement class 1, so in the building test below its site is looked for from
// placeClass1.
constexpr int32_t kSupply = 98;  // tribe 0's supply building
constexpr int32_t kResearch = 5;  // an upgrade the main building researches

class AiProductionTest : public AiFixture {
 protected:
  // Adds priced buildings, a main building that trains and researches, and a builder that builds
  // to the base fixture's world. Tests that loop over cases call it again for a fresh start, so a
  // case must set its own values after this call.
  void SetUp() override {
    AiFixture::SetUp();
    FirstComputer();
    // At 0 the enemy's units add no targets. Its towers still do, as the first case of the enemy
    // army test shows.
    gAiState.unitByEnemy[0] = 0;
    gAiState.noSupplyByUnit[0] = 0;
    for (int32_t t : {kSupply, kBarracks}) {
      // Copies the main building's record before its training and upgrade lists are filled below,
      // so the two smaller buildings do not take over those entries.
      gUnitTypes[t] = gUnitTypes[kMain];
      gUnitTypes[t].gridWidth = gUnitTypes[t].gridHeight = 2;
      gUnitTypes[t].berryCost = 100;
    }
    UnitTypeRecord& main = gUnitTypes[kMain];
    main.producibleCount = 1;
    main.producibleTypes[0] = kBuilder;
    main.upgradeCount = 1;
    main.upgradeTypes[0] = kResearch;
    UnitTypeRecord& builder = gUnitTypes[kBuilder];
    builder.buildableCount = 2;
    builder.buildableTypes[0] = kSupply;
    builder.buildableTypes[1] = kBarracks;
    UpgradeTableReset();
    gUpgradeTable[kResearch].maxLevel = 2;
    gUpgradeTable[kResearch].formulas[UPGRADE_FORMULA_COST_A].initial = 300;
    // Kept after the list edits above, so that the index is built with the entries of the main
    // building and the builder in place.
    AiBuildProducerIndex();
    gPlayerSlots.resourceA[0] = 1000;
  }
  // Places a unit and raises its owner's typeCount by hand, as the targets are measured against
  // that count.
  static uint32_t Finished(int32_t type, int32_t owner, int32_t cx, int32_t cy) {
    const uint32_t u = Place(type, owner, cx, cy);
    UnitAt(u).bag[0] = 0;
    ++gMapHeaderBlock.typeCount[owner][type];
    return u;
  }
  // Keeps the kind bits of the pending order alone. A unit that was given no order reads as 0.
  static uint32_t Request(uint32_t u) { return UnitAt(u).pending.code & ORDER_KIND_MASK; }
};

// The wanted supply is divided by what one building gives and rounded up: 50 / 8 is 6.25, so the
// target becomes 7, while 40 / 8 gives exactly 5. A divisor of zero or less must leave the old
// target of 3 standing.
TEST_F(AiProductionTest, SupplyBuildingsFollowTheSupplyInUseUpToTheCap) {
  struct Case {
    int32_t used, percent, cap, perBuilding, target;
  };
  const Case cases[] = {
      {40, 125, 200, 8, 7},  // 50 supply wanted
      {100, 100, 30, 8, 5},  // held to the cap and 10: 40
      {40, 125, 200, 0, 3},  // a building that gives none leaves the target alone
      {40, 125, 200, -4, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    gSupplyUsed[0] = c.used;
    gAiState.noSupplyByUnit[0] = c.percent;
    gMapHeaderBlock.supplyCap[0] = c.cap;
    gUnitTypes[kSupply].foodUsed = c.perBuilding;
    gAiState.makeTargets[0][kSupply] = 3;
    // With nothing to spend the turn can buy nothing, so the targets are all there is to check.
    gPlayerSlots.resourceA[0] = 0;
    AiProduce(0);
    EXPECT_EQ(gAiState.makeTargets[0][kSupply], c.target) << c.used << " " << c.cap << " " << c.perBuilding;
  }
}

TEST_F(AiProductionTest, TheEnemysArmyAndTowersAddTargets) {
  struct Case {
    int32_t unitByEnemy;
    int32_t answers1, answers6;
  };
  // The enemy owns 2 of type 1 (answered by 1 at 100% and 6 at 30%) and 3 towers (6 at 35%).
  for (const Case& c : {Case{0, 0, 1}, Case{20, 2, 1 + 1}}) {
    SetUp();
    gMapHeaderBlock.typeCount[1][1] = 2;
    // Two of type 99 and one of type 131 are counted together as the three towers: 35% of 3 is
    // 1.05, cut to 1. Taken type by type, 0.7 and 0.35 would both be cut to 0.
    gMapHeaderBlock.typeCount[1][99] = 2;
    gMapHeaderBlock.typeCount[1][131] = 1;
    gAiState.unitByEnemy[0] = c.unitByEnemy;
    gPlayerSlots.resourceA[0] = 0;
    AiProduce(0);
    EXPECT_EQ(gAiState.extraTargets[0][1], c.answers1) << c.unitByEnemy;
    EXPECT_EQ(gAiState.extraTargets[0][6], c.answers6) << c.unitByEnemy;
  }
}

TEST_F(AiProductionTest, TheFirstTribesScoutsAreDetectorsUpToTheNeedAndTransportsBeyondIt) {
  // Type 5 is tribe 0's detector and its transport. With the enemy's two
  // units of type 22 one detector is wanted; owned scouts beyond it are
  // transports, whose target is the owned count, so the turn trains none.
  struct Case {
    int32_t enemySpecials, owned, extra;
  };
  // In {2, 3, 3} one scout serves as the detector and the other two as transports, so the target
  // equals the three owned. In {0, 2, 2} no detector is wanted and both are transports.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 1}, Case{2, 1, 1}, Case{2, 3, 3}, Case{0, 2, 2}}) {
    SetUp();
    gMapHeaderBlock.typeCount[1][22] = c.enemySpecials;
    gMapHeaderBlock.typeCount[0][5] = c.owned;
    gPlayerSlots.resourceA[0] = 0;
    AiProduce(0);
    EXPECT_EQ(gAiState.extraTargets[0][5], c.extra) << c.enemySpecials << " " << c.owned;
    // The target may exceed the owned count by the one missing detector at most, and by nothing
    // when the enemy has no units of type 22.
    EXPECT_LE(gAiState.extraTargets[0][5] - c.owned, c.enemySpecials > 0 ? 1 : 0);
  }
}

TEST_F(AiProductionTest, AnotherTargetAndTheTablesEntryByEntry) {
  // A counter list ends at type -1, so it can be walked without a length. Type 50 for tribe 3 and
  // the tribe number 4, which is out of range, both give a list that starts with -1, so the first
  // entry can be read even then.
  const AiCounterPair* t0 = AiCounters(0, 2);
  EXPECT_EQ(t0[0].type, 13);
  EXPECT_EQ(t0[1].percent, 20);
  EXPECT_EQ(t0[2].type, -1);
  EXPECT_EQ(AiCounters(1, 1)[2].type, 29);
  EXPECT_EQ(AiCounters(3, 50)[0].type, -1);
  EXPECT_EQ(AiCounters(4, 1)[0].type, -1);
  // Type 14 has no pickup rule and reads back as zeros for both the base type and the item.
  const std::tuple<int32_t, int32_t, int32_t> pickups[] = {{10, 1, 9},   {11, 3, 5},  {12, 3, 6},  {13, 4, 7},
                                                           {91, 15, 23}, {93, 92, 24}, {94, 2, 25}, {95, 6, 26},
                                                           {14, 0, 0}};
  for (const auto& [type, base, item] : pickups) {
    EXPECT_EQ(AiPickupRuleOf(type).baseType, base) << type;
    EXPECT_EQ(AiPickupRuleOf(type).item, item) << type;
  }
  int32_t targets[170] = {};
  targets[10] = 1, targets[11] = 2, targets[12] = 3, targets[35] = 4, targets[43] = 1, targets[45] = 1;
  // Adds the parts of each composite to the targets already there. Type 3 goes into both 11 and
  // 12, so 2 + 3 makes 5, and a type 35 takes two of type 34, so 4 of them make 8.
  for (const AiComponentRule& r : gAiComponentRules) targets[r.part] += r.factor * targets[r.composite];
  EXPECT_EQ(targets[1], 1);
  EXPECT_EQ(targets[3], 5);
  EXPECT_EQ(targets[34], 8);
  EXPECT_EQ(targets[39], 3);
  EXPECT_EQ(targets[36], 1);
  EXPECT_EQ(targets[40], 1);
}

TEST_F(AiProductionTest, UnitsTrainAtIdleProducersAndMissingProducersAreWanted) {
  const uint32_t main = Finished(kMain, 0, 10, 10);
  // One builder stands against a target of 3, so two are missing, yet the single main building
  // takes one order at a cost of 50. The target itself is not lowered by training.
  Finished(kBuilder, 0, 20, 20);
  gAiState.makeTargets[0][kBuilder] = 3;
  gAiState.makeTargets[0][3] = 2;  // nothing trains type 3: passed over
  gAiState.makeTargets[0][35] = 1;
  AiProduce(0);
  EXPECT_EQ(UnitAt(main).queueCount, 1u);  // one producer, one order this turn
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u - 50u);
  EXPECT_EQ(gAiState.makeTargets[0][kBuilder], 3);
  EXPECT_EQ(gAiState.makeTargets[0][34], 0);  // the component additions were taken back
}

TEST_F(AiProductionTest, AMergeNeedsTwoIdlePartners) {
  // A lone unit of type 34 must stay without an order. With two, both get the request and each
  // names the other as its target.
  for (int partners : {1, 2}) {
    SetUp();
    uint32_t units[2] = {};
    for (int k = 0; k < partners; ++k) units[k] = Finished(34, 0, 10 + 2 * k, 10);
    gAiState.makeTargets[0][35] = 1;
    AiProduce(0);
    EXPECT_EQ(Request(units[0]), partners == 2 ? REQUEST_MERGE : 0u) << partners;
    if (partners == 2) {
      EXPECT_EQ(UnitAt(units[0]).pending.target, units[1]);
      EXPECT_EQ(UnitAt(units[1]).pending.target, units[0]);
    }
  }
}

// Two builders and 1000 in hand would allow both buildings at 100 each, so neither hands nor money
// sets the limit. The reserve of 100 confirms that one was ordered; two would reserve 200.
TEST_F(AiProductionTest, OneBuildingAStep) {
  Finished(kMain, 0, 10, 10);
  const uint32_t a = Finished(kBuilder, 0, 30, 30);
  const uint32_t b = Finished(kBuilder, 0, 34, 30);
  gAiState.makeTargets[0][kSupply] = 1;
  gAiState.makeTargets[0][kBarracks] = 1;
  gAiState.placeClass1[0][0] = AiPoint{40, 40};
  gAiState.placeClass2[0][0] = AiPoint{20, 40};
  gAiState.rallyPoint[0] = AiPoint{50, 50};
  AiProduce(0);
  EXPECT_EQ((Request(a) == REQUEST_BUILD) + (Request(b) == REQUEST_BUILD), 1);
  EXPECT_EQ(gAiState.reservedSpend[0], 100);
}

TEST_F(AiProductionTest, ResearchIsOrderedSavedForOrPassedOver) {
  struct Case {
    const char* name;
    uint8_t level, flags;
    uint32_t resourceA;
    bool ordered;
    int32_t saving;
  };
  // The upgrade costs 300. At 299 the whole 300 is recorded as the sum to save, not the missing 1.
  // The last three cases have nothing in hand, so an upgrade that could still be ordered would
  // show up as saved for.
  const Case cases[] = {
      {"ordered", 0, 0, 1000, true, 0},
      {"saved for", 0, 0, 299, false, 300},
      {"at its maximum", 2, 0, 0, false, 0},
      {"under research", 0, UPGRADE_RESEARCHING, 0, false, 0},
      {"queued", 0, UPGRADE_QUEUED, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const uint32_t main = Finished(kMain, 0, 10, 10);
    gAiState.upgradeRequests[0][kResearch] = 3;
    // Each upgrade has four entries in a row, the level first and the flags second, so upgrade 5
    // uses entries 20 and 21.
    gMapHeaderBlock.upgradeState[0][kResearch * 4] = c.level;
    gMapHeaderBlock.upgradeState[0][kResearch * 4 + 1] = c.flags;
    gPlayerSlots.resourceA[0] = c.resourceA;
    gAiState.makeTargets[0][kBuilder] = 2;
    AiUpgrade(0);
    EXPECT_EQ(Request(main), c.ordered ? REQUEST_RESEARCH : 0u);
    EXPECT_EQ(gPlayerSlots.resourceA[0], c.ordered ? c.resourceA - 300 : c.resourceA);
    EXPECT_EQ(gAiState.upgradeSaving[0], c.saving);
    AiProduce(0);  // held back while saving
    // At 299 a builder for 50 could be paid, but saving for the upgrade blocks it. After a
    // research order 700 remains, nothing is being saved, and the builder is queued.
    EXPECT_EQ(UnitAt(main).queueCount, c.saving != 0 || c.resourceA < 50 ? 0u : 1u);
  }
}

}  // namespace
