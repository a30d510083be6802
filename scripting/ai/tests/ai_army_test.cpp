// Army groups of computer players: placement of new units, orders by kind
// and the waves' progress.
#include <gtest/gtest.h>

#include "scripting/ai/ai_army.h"
#include "scripting/ai/ai_groups.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/orders/order_requests.h"
#include "world/state/player_setup_block.h"

namespace {

constexpr int32_t kDetector = 5;  // tribe 0's detector, also its transport

class AiArmyTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    FirstComputer();
    gAiState.huntFound[0] = 0;
    gAiState.exceptTriggerTeam[0] = 0;
  }
  static int32_t KindOf(uint32_t u) { return gAiState.groups[0][AiUnitGroup(u)].kind; }
  static uint32_t Request(uint32_t u) { return UnitAt(u).pending.code & ORDER_KIND_MASK; }
};

TEST_F(AiArmyTest, ArrivalRadiiByKindAndSize) {
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {22, 10, 416}, {24, 3, 288}, {7, 10, 256}, {9, 0, 192}, {13, 4, 256}, {8, 1, 256}, {28, 2, 288},
  };
  for (const auto& [kind, count, radius] : cases) EXPECT_EQ(AiArrivalRadius(kind, count), radius) << kind << " " << count;

  // Ten members of a gathering wave: one 416 pixels off has arrived, one 417 off is sent on.
  const int32_t wave = AiAllocGroup(0, 22);
  gAiState.groups[0][wave].count = 10;
  gAiState.groups[0][wave].x = 100, gAiState.groups[0][wave].y = 100;
  const uint32_t near = Place(kFighter, 0, 0, 0), far = Place(kFighter, 0, 0, 0);
  UnitAt(near).x = 516, UnitAt(near).y = 100;
  UnitAt(far).x = 517, UnitAt(far).y = 100;
  for (uint32_t u : {near, far}) {
    AiSetUnitGroup(u, wave);
    AiGroupUnitStep(u);
  }
  EXPECT_EQ(gAiState.groups[0][wave].arrived, 1);
  EXPECT_EQ(Request(near), 0u);
  EXPECT_EQ(Request(far), REQUEST_ATTACK);
}

// Members idle at their group's point: a hunting party and a wave at the
// building it attacks take buildings as targets; a gathering wave and the
// pool do not.
TEST_F(AiArmyTest, OnlyHuntersAndAttackingWavesTurnOnBuildingAttack) {
  const std::pair<int32_t, bool> cases[] = {{8, true}, {24, true}, {22, false}, {28, false}, {7, false}, {6, false}};
  for (const auto& [kind, buildings] : cases) {
    SCOPED_TRACE(kind);
    SetUp();
    const int32_t g = AiAllocGroup(0, kind);
    gAiState.groups[0][g].x = 10 * 32, gAiState.groups[0][g].y = 10 * 32;
    const uint32_t u = Place(kFighter, 0, 10, 10);
    AiSetUnitGroup(u, g);
    AiGroupUnitStep(u);
    EXPECT_EQ((UnitAt(u).orderFlags & 0x80000000u) != 0, buildings);
    EXPECT_EQ(Request(u), 0u);
  }
}

TEST_F(AiArmyTest, AWaveThatNeverGathersIsReplannedAfterNineSteps) {
  for (bool enemyLeft : {true, false}) {
    SCOPED_TRACE(enemyLeft);
    SetUp();
    if (enemyLeft) Place(kMain, 1, 50, 50);
    const uint32_t u = Place(kFighter, 0, 10, 10);
    UnitAt(u).state = 2;  // walking, never idle at the point
    const int32_t wave = AiAllocGroup(0, 22);
    gAiState.groups[0][wave].x = 40 * 32, gAiState.groups[0][wave].y = 40 * 32;
    AiMoveToGroup(u, wave);
    for (int step = 1; step <= 8; ++step) AiCommandArmy(0);
    EXPECT_EQ(gAiState.groups[0][wave].kind, 22);
    EXPECT_EQ(gAiState.attackState[0], 22);
    AiCommandArmy(0);
    EXPECT_EQ(gAiState.groups[0][wave].kind, enemyLeft ? 24 : 6);
    EXPECT_EQ(gAiState.groups[0][wave].age, 0);
  }
}

TEST_F(AiArmyTest, NewUnitsJoinTheGroupTheirKindCallsFor) {
  struct Case {
    const char* name;
    int32_t detectorsOwned;
    bool hunting, teamed;
    int32_t kind;
  };
  const Case cases[] = {
      {"a detector the enemy's cloakers call for", 1, false, false, 9},
      {"a detector beyond the need is a transport", 2, false, false, 18},
      {"a fighter founds a hunting party", 0, true, false, 8},
      {"a fighter joins the pool", 0, false, false, 6},
      {"a trigger team's unit sits apart", 0, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gUnitTypes[kDetector] = gUnitTypes[kFighter];
    gUnitTypes[kDetector].abilityFlags = 1;  // detector
    gMapHeaderBlock.typeCount[1][22] = 1;  // one enemy unit a detector answers: a need of 1
    uint32_t u = 0;
    for (int k = 0; k < c.detectorsOwned; ++k) u = Place(kDetector, 0, 10 + k, 10);
    if (c.detectorsOwned == 0) u = Place(kFighter, 0, 10, 10);
    gUnitTypes[kFighter].targetFlags = 2;  // takes levels
    if (c.hunting) {
      gAiState.huntFound[0] = 1;
      gAiState.hunt[0] = 20;
      gAiState.huntPoint[0].point = AiPoint{900, 700};
    }
    if (c.teamed) {
      gAiState.exceptTriggerTeam[0] = 1;
      gAiHooks.triggerTeamOfUnit = [](uint32_t) { return 3; };
    }
    AiAssignGroup(u);
    EXPECT_EQ(KindOf(u), c.kind);
    if (c.hunting) {
      EXPECT_EQ(gAiState.groups[0][AiUnitGroup(u)].x, 900);
    }
    if (c.teamed) {
      AiCommandArmy(0);
      EXPECT_EQ(Request(u), 0u);
      EXPECT_EQ(UnitAt(u).queueCount, 0u);
    }
  }
}

TEST_F(AiArmyTest, TheArmyStepRecountsAndFreesEmptyGroups) {
  const int32_t empty = AiAllocGroup(0, 6);
  gAiState.groups[0][empty].count = 5;  // stale
  const uint32_t u = Place(kFighter, 0, 10, 10);
  UnitAt(u).orderFlags |= 1u << 31;
  AiCommandArmy(0);
  EXPECT_EQ(gAiState.groups[0][empty].kind, 6);  // the new fighter joined it
  EXPECT_EQ(gAiState.groups[0][empty].count, 1);
  EXPECT_EQ(gAiState.groups[0][empty].arrived, 1);
  EXPECT_EQ(UnitAt(u).orderFlags >> 31, 0u);  // the pool takes back the attack mode
  UnitRemove(u);
  AiCommandArmy(0);
  EXPECT_EQ(gAiState.groups[0][empty].kind, 0);
}

}  // namespace
