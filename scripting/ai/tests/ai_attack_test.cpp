// The attack decision, waves and threat defence of computer players.
#include <gtest/gtest.h>

#include "scripting/ai/ai_attack.h"
#include "scripting/ai/ai_groups.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"

namespace {

// Checks when player 0 launches a wave at player 1, how much of the pool that wave takes, and how
// a reported threat is answered. SetUp zeroes the launch settings and gives player 1 a single main
// building, so a test switches on just what it examines. Pool then supplies fighters of known
// strength, and Launched runs one attack decision at a chosen tick. Tests that loop over cases
// call SetUp again, so that units and groups do not carry over.
class AiAttackTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    FirstComputer();
    AiState& s = gAiState;
    s.attackState[0] = 1;
    s.attackInterval[0] = s.attackCounter[0] = s.attackWinable[0] = s.unitByEnemy[0] = s.attackBack[0] = 0;
    s.attackUnit[0] = -1;
    s.attackUnitPs[0] = 0;
    s.lastAttackTick[0] = 0;
    gMapHeaderBlock.supplyCap[0] = 100;
    gSupplyUsed[0] = 0;
    target_ = Place(kMain, 1, 50, 50);
  }
  // n fighters of player p in an army pool group, each of strength 100.
  static void Pool(int p, int n, int32_t cx = 10, int32_t cy = 10) {
    // An existing pool group is reused, so a second call for the same player adds to it.
    int32_t g = AiFindGroup(p, 6, 0);
    if (g < 0) g = AiAllocGroup(p, 6);
    for (int k = 0; k < n; ++k) {
      const uint32_t u = Place(kFighter, p, cx + k % 8, cy + k / 8);
      // Strength is the sum 90 + 6 + 4 = 100, and one hit point less makes it 99.
      UnitAt(u).hp = 90, UnitAt(u).op = 6, UnitAt(u).dp = 4;
      AiMoveToGroup(u, g);
    }
  }
  static int32_t Launched(uint32_t tick) {
    gMapHeaderBlock.tick = tick;
    // Counting the difference keeps waves launched earlier in the same test out of the result.
    const int32_t before = gAiState.waveCount[0];
    AiAttack(0);
    return gAiState.waveCount[0] - before;
  }
  uint32_t target_ = 0;
};

// The figures fit whole seconds of 22 ticks: 1341 / 22 gives 60, which is not more than the
// interval, and 1342 / 22 gives 61.
TEST_F(AiAttackTest, AnIntervalLaunchesOnceMoreThanItsSecondsHavePassed) {
  Pool(0, 3);
  gAiState.attackInterval[0] = 60;
  for (uint32_t tick : {1320u, 1341u}) EXPECT_EQ(Launched(tick), 0) << tick;
  EXPECT_EQ(Launched(1342), 1);
  EXPECT_EQ(gAiState.lastAttackTick[0], 1342);
  const int32_t wave = AiFindGroup(0, 22, 0);
  ASSERT_GT(wave, 0);
  EXPECT_EQ(gAiState.groups[0][wave].count, 3);
  EXPECT_EQ(gAiState.groups[0][wave].x, UnitAt(target_).x);  // no base: straight at the target
  // At tick 2800 another 1458 ticks have passed, more than the first launch needed, so it is the
  // gathering state that holds this one back.
  gAiState.attackState[0] = 22;  // a wave still gathers
  EXPECT_EQ(Launched(2800), 0);
}

TEST_F(AiAttackTest, CounterAndWinableLaunchByCountStrengthOrAFullSupply) {
  struct Case {
    const char* name;
    int32_t counter, winable, units, enemyUnits, used;
    int32_t launched;
  };
  // The percentage must be exceeded: 120 percent of 499 is 598.8, below 600, but of 500 it is
  // exactly 600.
  const Case cases[] = {
      {"9 of 10", 10, 0, 9, 0, 0, 0},
      {"9 of 10 near the cap", 10, 0, 9, 0, 95, 1},
      {"10 of 10", 10, 0, 10, 0, 0, 1},
      {"600 against 499 at 120", 0, 120, 6, 5, 0, 1},  // the enemy's 5 at 100 less one point
      {"600 against 500 at 120", 0, 120, 6, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gAiState.attackCounter[0] = c.counter;
    gAiState.attackWinable[0] = c.winable;
    gSupplyUsed[0] = c.used;
    Pool(0, c.units);
    Pool(1, c.enemyUnits, 40, 40);
    // The case is picked by the 499 in its name, so renaming it would leave the enemy at 500.
    if (c.enemyUnits != 0 && std::string_view(c.name).find("499") != std::string_view::npos)
      UnitAt(gMapHeaderBlock.unitLive).hp -= 1;  // the newest enemy unit
    EXPECT_EQ(Launched(10), c.launched);
  }
}

TEST_F(AiAttackTest, AHumanEnemysHomeIsNeverWeakEnough) {
  EXPECT_EQ(AiHomeDefence(1).strength, 9'000'000);
  EXPECT_EQ(AiHomeDefence(1).count, 20'000);
  Pool(0, 20);
  gAiState.attackBack[0] = 1;
  EXPECT_EQ(Launched(10), 0);
}

TEST_F(AiAttackTest, AWaveTakesItsShareOrItsMinimumOfThePool) {
  struct Case {
    int32_t pool, taken;
  };
  // Half of 20 is 10, above the minimum of 5. Half of 6 is only 3, so the minimum decides and one
  // fighter stays.
  for (const Case& c : {Case{20, 10}, Case{6, 5}}) {
    SetUp();
    gAiState.attackUnit[0] = 5;
    gAiState.attackUnitPs[0] = 50;
    Pool(0, c.pool);
    const int32_t wave = AiLaunchAttack(0);
    ASSERT_GT(wave, 0);
    EXPECT_EQ(gAiState.groups[0][wave].count, c.taken) << c.pool;
    EXPECT_EQ(gAiState.groups[0][AiFindGroup(0, 6, 0)].count, c.pool - c.taken);
  }
}

TEST_F(AiAttackTest, NoEnemyLeftGivesNoPoints) {
  UnitRemove(target_);
  AiComputeAttackPoints(0);
  EXPECT_EQ(gAiState.attackTarget[0].x, -1);
  EXPECT_EQ(gAiState.movePoint[0].x, -1);
  EXPECT_EQ(AiLaunchAttack(0), 0);
}

TEST_F(AiAttackTest, AlliedComputersEachLendThroughTheirOwnDefenceGroup) {
  for (int p = 0; p < 8; ++p) {
    gPlayerSlots.types[p] = 1;
    gPlayerSlots.allianceMask[p] = 0xFF;
    Pool(p, 1, 4 + 4 * p, 4);
  }
  // Owner 8 lies outside the alliance mask 0xFF, which covers players 0 to 7.
  const uint32_t raider = Place(kFighter, 8, 30, 30);
  // Seven fighters would only equal this strength of 700, and the eighth is expected to be lent
  // too.
  UnitAt(raider).hp = 700, UnitAt(raider).op = UnitAt(raider).dp = 0;
  UnitAt(raider).abilities |= 0x20;
  gAiState.taskSlots[0][0] = AiPoint{30 * 32, 31 * 32};
  AiRunTaskSlots(0);
  for (int p = 0; p < 8; ++p) {
    const int32_t d = AiFindGroup(p, 31, 0);
    ASSERT_GT(d, 0) << p;
    EXPECT_EQ(gAiState.groups[p][d].count, 1) << p;
    EXPECT_EQ(gAiState.groups[p][d].strength, 100) << p;
  }

  UnitRemove(raider);  // the threat is gone: the slot and player 0's group are freed
  AiRunTaskSlots(0);
  EXPECT_EQ(gAiState.taskSlots[0][0].x, -1);
  EXPECT_EQ(AiFindGroup(0, 31, 0), -1);
}

}  // namespace
