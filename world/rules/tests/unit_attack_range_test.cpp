/*
 * Checks attack range and level bonuses of one prepared unit type against hand-computed numbers.
 * The fixture clears the map header, the unit pool and the type table before a test, then fills in
 * small steps and caps that a few levels can reach. Upgrade bonuses are set inside the tests, for
 * a single owner at a time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/rules/unit_attack_range.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

class UnitAttackRangeTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kArcher = 4, kWalker = 5, kSkyUnit = 6;

  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    UnitTypeRecord& t = gUnitTypes[kArcher];
    t.groundRange = 150;
    t.airRange = 90;
    t.rangeStep = 7;
    t.rangeMax = 30;
    t.attackDelay = 50;
    t.attackSpeedStep = 10;
    t.magicAttackStep = 4;
    t.magicAttackMax = 9;
    // Move type 3 makes this the target that selects airRange; kWalker stays zeroed and selects
    // groundRange.
    gUnitTypes[kSkyUnit].moveType = 3;
  }

  static uint32_t Spawn(uint32_t type, uint32_t owner, int32_t level = 0) {
    const uint32_t u = UnitAlloc();
    UnitAt(u).type = type;
    UnitAt(u).owner = owner;
    UnitAt(u).level = level;
    return u;
  }
};

TEST_F(UnitAttackRangeTest, RangeByTheTargetsClassPlusLevelAndOwnerBonuses) {
  gMapHeaderBlock.upgradeBonus[6][2][kArcher] = 12;
  const uint32_t walker = Spawn(kWalker, 5), sky = Spawn(kSkyUnit, 5);
  struct Case {
    uint32_t owner;
    int32_t level;
    int32_t ground, air;
  };
  // Level 5 would add 35 but the cap holds it at 30, so owner 2 reaches 150 + 30 + 12 = 192, while
  // owner 8 has no upgrade and stops at 180.
  for (const Case& c : {Case{1, 0, 150, 90}, Case{2, 0, 162, 102}, Case{1, 3, 171, 111}, Case{2, 5, 192, 132},
                        Case{8, 5, 180, 120}}) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " level " << c.level);
    const uint32_t a = Spawn(kArcher, c.owner, c.level);
    EXPECT_EQ(UnitAttackRange(a, walker), c.ground);
    EXPECT_EQ(UnitAttackRange(a, sky), c.air);
  }
}

TEST_F(UnitAttackRangeTest, LevelBonusesScaleAndStopAtTheirCaps) {
  gMapHeaderBlock.upgradeBonus[5][1][kArcher] = 3;
  const uint32_t a = Spawn(kArcher, 1, 3), neutral = Spawn(kArcher, 9, 3);
  EXPECT_EQ(UnitLevelDelayBonus(a), 50 * 3 * 10 / 100 + 3);
  EXPECT_EQ(UnitLevelDelayBonus(neutral), 15);
  EXPECT_EQ(UnitLevelRangeBonus(a), 21);
  // 3 x 4 = 12 is held at 9; level 2 below gives 8, just under the cap.
  EXPECT_EQ(UnitLevelCastBonus(a), 9);
  UnitAt(a).level = 2;
  EXPECT_EQ(UnitLevelCastBonus(a), 8);
  UnitAt(a).level = 10;
  EXPECT_EQ(UnitLevelRangeBonus(a), 30);
}

}  // namespace
