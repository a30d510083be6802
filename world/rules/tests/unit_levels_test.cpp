/*
 * Checks how experience becomes levels and how a level becomes growth of a unit's stats. A type's
 * formula gives the points for a level, its five weights decide which stats receive them, and
 * experience gain repeats that while the stored amount covers the next requirement. The fixture
 * fixes the random seed, and tests compare the draw counter before and after to show when growth
 * used the generator. The last two tests reach the same rules through the global hook tables that
 * items and upgrades call.
 */
#include <gtest/gtest.h>

#include "world/effects/effect_pool.h"
#include "world/items/item_rules.h"
#include "world/rules/unit_clamps.h"
#include "world/rules/unit_levels.h"
#include "world/upgrades/upgrade_research.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"

namespace {

class UnitLevelsTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kType = 7;

  void SetUp() override {
    EmptyWorld(16, 16);
    WeaponTablesReset();
    EffectPoolFresh();
    UnitTypeRecord& t = gUnitTypes[kType];
    // The requirement is expBase + level x expStep less the owner's reduction, so level 2 needs 50
    // + 200 = 250.
    t.expStep = 100;
    t.expBase = 50;
    // 100 percent makes one growth point worth one hit point or one mana.
    t.hpGainPercent = 100;
    t.mpGainPercent = 100;
    gMapHeaderBlock.gameRandom.seed = 77;
  }

  static UnitRecord& Spawn(int32_t level = 0, uint32_t owner = 0) {
    UnitRecord& r = UnitAt(UnitAlloc());
    r.type = kType;
    r.owner = owner;
    r.level = level;
    r.hp = r.maxHp = 100;
    r.mp = r.maxMp = 40;
    r.op = r.dp = r.vp = 10;
    return r;
  }
  // The experience functions and hooks take a unit as a byte offset into the pool, not as an
  // index. The reference must therefore point into gUnitPool, or the subtraction has no meaning.
  static uint32_t OffsetOf(const UnitRecord& r) { return static_cast<uint32_t>(&r - gUnitPool) * UNIT_RECORD_SIZE; }
  static uint32_t Draws() { return gMapHeaderBlock.gameRandom.draws; }
  static void Weights(int32_t hp, int32_t mp, int32_t op, int32_t dp, int32_t vp) {
    UnitTypeRecord& t = gUnitTypes[kType];
    t.hpShare = hp;
    t.mpShare = mp;
    t.opShare = op;
    t.dpShare = dp;
    t.vpShare = vp;
  }
};

TEST_F(UnitLevelsTest, ExperienceForTheNextLevel) {
  gMapHeaderBlock.expReduction[3] = 40;
  gMapHeaderBlock.expReduction[4] = 1000;
  EXPECT_EQ(UnitExpForNextLevel(Spawn(0)), 50);
  EXPECT_EQ(UnitExpForNextLevel(Spawn(2)), 250);
  // Owner 3 has a reduction of 40, giving 210. Owner 4's 1000 would push the result to -750, which
  // the lower bound turns into 1.
  EXPECT_EQ(UnitExpForNextLevel(Spawn(2, 3)), 210);
  EXPECT_EQ(UnitExpForNextLevel(Spawn(2, 4)), 1);  // at least 1
}

TEST_F(UnitLevelsTest, LevelPointKinds) {
  UnitTypeRecord& t = gUnitTypes[kType];
  t.pointFormulaBase = 5;
  t.pointFormulaValue1 = 3;
  t.pointFormulaValue2 = 2;
  struct Case {
    uint8_t kind;
    int32_t level, points;
  };
  // Kind 0 gives level + 1. Kind 1 gives 5 + 3 x 4 = 17 at level 3. Kind 3 divides level + 1 by
  // the second value with truncation, so levels 3 and 4 both give 5 + 3 x 2 = 11 and level 5 gives
  // 14. The unknown kind 9 falls back to the base, and a level below 0 gives no points at all, not
  // even the base.
  for (const Case& c : {Case{0, 3, 4}, Case{1, 3, 17}, Case{2, 3, 19}, Case{3, 3, 11}, Case{3, 4, 11},
                        Case{3, 5, 14}, Case{4, 3, 37}, Case{9, 3, 5}, Case{1, -1, 0}, Case{1, -5, 0}}) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " level " << c.level);
    t.pointFormulaKind = c.kind;
    EXPECT_EQ(UnitLevelPoints(Spawn(c.level)), c.points);
  }
  t.pointFormulaKind = 3;
  t.pointFormulaValue2 = 0;  // kind 3 without a divisor gives the base
  EXPECT_EQ(UnitLevelPoints(Spawn(3)), 5);
}

TEST_F(UnitLevelsTest, GrowthPointsGoToTheWeightedStats) {
  gUnitTypes[kType].pointFormulaKind = 1;
  gUnitTypes[kType].pointFormulaValue1 = 6;  // 6 points at level 0
  struct Case {
    const char* name;
    int32_t hp, mp, op, dp, vp;  // weights
    int32_t maxHp, maxMp, attack, defence, vpValue;
  };
  // With a single nonzero weight all 6 points must land in one stat whatever the generator
  // returns, so the results are exact.
  for (const Case& c : {Case{"hit points", 1, 0, 0, 0, 0, 106, 40, 10, 10, 10},
                        Case{"mana", 0, 1, 0, 0, 0, 100, 46, 10, 10, 10},
                        Case{"attack", 0, 0, 1, 0, 0, 100, 40, 16, 10, 10},
                        Case{"defence", 0, 0, 0, 1, 0, 100, 40, 10, 16, 10},
                        Case{"VP", 0, 0, 0, 0, 1, 100, 40, 10, 10, 16}}) {
    SCOPED_TRACE(c.name);
    Weights(c.hp, c.mp, c.op, c.dp, c.vp);
    UnitRecord& u = Spawn();
    const uint32_t before = Draws();
    UnitLevelUp(u);
    EXPECT_EQ(u.maxHp, c.maxHp);
    // Current hit points rise together with the maximum, so a full unit stays full.
    EXPECT_EQ(u.hp, c.maxHp);
    EXPECT_EQ(u.maxMp, c.maxMp);
    EXPECT_EQ(u.op, c.attack);
    EXPECT_EQ(u.dp, c.defence);
    EXPECT_EQ(u.vp, c.vpValue);
    EXPECT_EQ(u.level, 0);  // the caller counts the level
    EXPECT_GT(Draws(), before);
    EXPECT_EQ((Draws() - before) % 5, 0u);  // five draws a round
  }
}

TEST_F(UnitLevelsTest, EveryPointIsCountedOnceAndZeroWeightsChangeNothing) {
  gUnitTypes[kType].pointFormulaKind = 1;
  gUnitTypes[kType].pointFormulaValue1 = 40;
  gUnitTypes[kType].hpGainPercent = 200;
  gUnitTypes[kType].mpGainPercent = 300;
  Weights(3, 2, 5, 4, 1);
  UnitRecord& u = Spawn();
  UnitLevelUp(u);
  // The draws decide which stat gets a point, but not how many points there are. Dividing out the
  // gains, 2 hit points and 3 mana a point, turns every stat back into points, and the sum has to
  // be 40.
  const int32_t points = (u.maxHp - 100) / 2 + (u.maxMp - 40) / 3 + (u.op - 10) + (u.dp - 10) + (u.vp - 10);
  EXPECT_EQ(points, 40);

  // No weight, or weights whose 32-bit total of ten times their sum wraps
  // to 0 or below (3e8 gives 3e9): no growth and no draw.
  for (const int32_t weight : {0, 300000000}) {
    // A zero total has to stop the growth before the first round, since no stat could ever take a
    // point.
    SCOPED_TRACE(weight);
    Weights(weight, 0, 0, 0, 0);
    UnitRecord& still = Spawn();
    const uint32_t before = Draws();
    UnitLevelUp(still);
    EXPECT_EQ(still.maxHp, 100);
    EXPECT_EQ(still.op, 10);
    EXPECT_EQ(Draws(), before);
  }
}

// The accumulators are 32-bit words: with attack weighted 2.1e8 and defence
// -2e8 (total 1e8) defence sinks by 2e9 a round and wraps positive in the
// second, taking 2 of the 50 points; unbounded sums would give attack all 50.
TEST_F(UnitLevelsTest, AccumulatorsWrapAsThirtyTwoBitWords) {
  gUnitTypes[kType].pointFormulaKind = 1;
  gUnitTypes[kType].pointFormulaValue1 = 50;
  Weights(0, 0, 210000000, -200000000, 0);
  UnitRecord& u = Spawn();
  const uint32_t before = Draws();
  UnitLevelUp(u);
  // After two rounds defence stands at -4e9, and adding 2^32 gives 294967296, the positive value
  // behind its 2 points. Attack takes the other 48.
  EXPECT_EQ(u.op, 10 + 48);
  EXPECT_EQ(u.dp, 10 + 2);
  EXPECT_EQ(Draws() - before, 15u);  // three rounds
}

TEST_F(UnitLevelsTest, LevelDownTakesAGrowthAwayWithinBounds) {
  gUnitTypes[kType].pointFormulaKind = 1;
  gUnitTypes[kType].pointFormulaValue1 = 30;
  Weights(0, 0, 1, 0, 0);
  UnitRecord& zero = Spawn(0);
  const uint32_t before = Draws();
  UnitLevelDown(zero);  // nothing at level 0
  EXPECT_EQ(zero.op, 10);
  EXPECT_EQ(Draws(), before);

  // Level 2 was reached by the growth paid at level 1, which is 30 x (1 + 1) = 60 points, so that
  // is the amount taken back.
  UnitRecord& u = Spawn(2);
  UnitLevelDown(u);
  EXPECT_EQ(u.op, 0);     // level 1 paid 60 points; taken from 10, held at 0
  EXPECT_EQ(u.level, 2);  // the caller lowers it
  Weights(1, 0, 0, 0, 0);
  UnitRecord& frail = Spawn(2);
  frail.hp = 5;
  UnitLevelDown(frail);
  // The maximum loses the 60 points, 100 - 60 = 40. Current hit points would fall from 5 to below
  // 0 and are held at 1, so losing a level does not kill the unit.
  EXPECT_EQ(frail.maxHp, 40);
  EXPECT_EQ(frail.hp, 1);
}

TEST_F(UnitLevelsTest, ExperienceTurnsIntoLevels) {
  gUnitTypes[kType].pointFormulaKind = 0;
  Weights(0, 0, 1, 0, 0);
  // Each gain shows the level-up flash at the unit.
  gMagicTable[45].startFrames = 6;
  // With -1 the flash has no launch sound.
  gMagicTable[45].launchSound = -1;
  struct Case {
    const char* name;
    int32_t level, exp;
    bool gained;
    int32_t levelAfter, expAfter;
  };
  // Level 0 needs 50 and level 1 needs 150, so 207 pays for two levels and leaves 7. At the cap
  // leftover experience is set to 0, even when no level was gained and the call returns false.
  for (const Case& c : {Case{"exactly the requirement", 0, 50, true, 1, 0}, Case{"one short", 0, 49, false, 0, 49},
                        Case{"two levels and a rest", 0, 50 + 150 + 7, true, 2, 7},
                        Case{"at the cap the surplus goes", UNIT_LEVEL_MAX - 1, 1000000000, true, UNIT_LEVEL_MAX, 0},
                        Case{"already at the cap", UNIT_LEVEL_MAX, 1000000000, false, UNIT_LEVEL_MAX, 0}}) {
    SCOPED_TRACE(c.name);
    // The pool is not emptied between cases, so a new flash is recognised by the active head
    // changing from this value.
    const uint32_t before = EffectActiveHead();
    UnitRecord& u = Spawn(c.level);
    u.exp = c.exp;
    EXPECT_EQ(UnitGainExperience(OffsetOf(u)), c.gained);
    EXPECT_EQ(u.level, c.levelAfter);
    EXPECT_EQ(u.exp, c.expAfter);
    const uint32_t flash = EffectActiveHead();
    EXPECT_EQ(flash != before, c.gained);
    if (c.gained) {
      EXPECT_EQ(EffectAt(flash).kind, FIRST_MAGIC_EFFECT_KIND + 45);
      // The effect refers to its unit by the same byte offset the rules take.
      EXPECT_EQ(EffectAt(flash).source, OffsetOf(u));
      EXPECT_EQ(EffectAt(flash).state, EFFECT_START_PHASE);
    }
  }
}

TEST_F(UnitLevelsTest, ItemsLevelThroughTheseRules) {
  // Installing must come first, because the hooks called below are filled by it.
  UnitLevelRulesInstall();
  gUnitTypes[kType].pointFormulaKind = 0;
  Weights(0, 0, 1, 0, 0);
  UnitRecord& u = Spawn(0);
  // The hook only grows the stats, 1 point at level 0. The level itself stays 0, which is why the
  // requirement checked next is still 50.
  gItemHooks.levelUp(OffsetOf(u));
  EXPECT_EQ(u.op, 11);
  EXPECT_EQ(gItemHooks.expForNextLevel(OffsetOf(u)), 50);
  u.exp = 50;
  EXPECT_TRUE(gItemHooks.gainExperience(OffsetOf(u)));
  gItemHooks = {};
}

// The experience upgrade turns a unit's stored experience into levels
// through the same rules.
TEST_F(UnitLevelsTest, TheExperienceUpgradeLevelsThroughTheseRules) {
  UnitLevelRulesInstall();
  gUnitTypes[kType].pointFormulaKind = 0;
  Weights(0, 0, 1, 0, 0);
  // A fatal check, so a missing hook ends the test here instead of being called through a null
  // pointer.
  ASSERT_NE(gUpgradeHooks.gainExperience, nullptr);
  UnitRecord& u = Spawn(0);
  u.exp = 50;
  gUpgradeHooks.gainExperience(OffsetOf(u));
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(u.exp, 0);
  // The hook tables are globals that outlive the fixture, so they are emptied for the tests that
  // follow.
  gItemHooks = {};
  gUpgradeHooks = {};
}

}  // namespace
