/*
 * Checks how two or three units become one. The kept unit already carries the merged type when
 * UnitMerge runs; its base stats come from that type, its level and experience are averages,
 * progress is a sum, and hit points and mana keep the parts' combined share of their maximum.
 * Growth is then paid again for the levels below the merged one. A partner of 0 means there is no
 * third unit.
 */
#include <gtest/gtest.h>

#include "world/rules/unit_merge.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

class UnitMergeTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kPairType = 42, kTripleType = 43, kPart = 5;

  void SetUp() override {
    EmptyWorld(16, 16);
    for (uint32_t type : {kPairType, kTripleType}) {
      UnitTypeRecord& t = gUnitTypes[type];
      t.hp = 200;
      t.mp = 80;
      t.op = 12;
      t.dp = 6;
      t.vp = 3;
      t.commandFlags = 0x30;
      t.magicFlags = 0x4;
      // Kind 0 pays level + 1 points, and with attack as the only weight the growth shows up in op
      // alone.
      t.pointFormulaKind = 0;
      t.opShare = 1;  // one attack a growth point
    }
    gMapHeaderBlock.gameRandom.seed = 5;
  }

  static uint32_t Spawn(int32_t level, int32_t hp, int32_t maxHp, int32_t mp, int32_t maxMp) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = kPart;
    r.level = level;
    r.hp = hp;
    r.maxHp = maxHp;
    r.mp = mp;
    r.maxMp = maxMp;
    r.exp = 10 * level;
    r.progress = level;
    return u;
  }
};

TEST_F(UnitMergeTest, TwoUnitsOfLevels3And4GiveLevel3) {
  // The level is (3 + 4) / 2 = 3 after truncation, experience (30 + 40) / 2 = 35, and the parts
  // hold 150 of 200 hit points.
  const uint32_t kept = Spawn(3, 50, 100, 0, 0), partner = Spawn(4, 100, 100, 0, 0);
  UnitRecord& u = UnitAt(kept);
  u.type = kPairType;
  u.toggles = 0xFF;
  UnitMerge(kept, partner, 0);
  EXPECT_EQ(u.level, 3);
  EXPECT_EQ(u.op, 12 + 1 + 2 + 3);  // base, then the growth of levels 0-2
  EXPECT_EQ(u.dp, 6);
  EXPECT_EQ(u.maxHp, 200);
  EXPECT_EQ(u.hp, 150);  // 75 % of the new maximum
  EXPECT_EQ(u.maxMp, 80);
  EXPECT_EQ(u.mp, 0);    // no mana to share
  EXPECT_EQ(u.exp, 35);
  EXPECT_EQ(u.progress, 7);
  EXPECT_EQ(u.abilities, 0x30u);
  EXPECT_EQ(u.magics, 0x4u);
  EXPECT_EQ(u.toggles, 0u);
  EXPECT_FALSE(u.status & STATUS_CLOAK);
}

TEST_F(UnitMergeTest, ThreeUnitsOfLevels3To5IntoType43GiveLevel4) {
  gUnitTypes[kTripleType].abilityFlags = 2;  // cloaked by nature
  // Shares are taken over the sums: 30 of 300 hit points is 10 percent, 15 of 60 mana is 25
  // percent.
  const uint32_t kept = Spawn(3, 10, 100, 10, 20), a = Spawn(4, 10, 100, 5, 20), b = Spawn(5, 10, 100, 0, 20);
  UnitRecord& u = UnitAt(kept);
  u.type = kTripleType;
  UnitMerge(kept, a, b);
  EXPECT_EQ(u.level, 4);
  EXPECT_EQ(u.hp, 20);  // 10 %
  EXPECT_EQ(u.mp, 20);  // 25 %
  EXPECT_EQ(u.exp, 40);
  EXPECT_EQ(u.progress, 12);
  EXPECT_TRUE(u.status & STATUS_CLOAK);
}

// A pair whose merged type is 43 never reads the empty record 0 as a third
// unit: the kept unit counts again.
TEST_F(UnitMergeTest, APairIntoType43CountsTheKeptUnitTwice) {
  // Reading this record would give level (3 + 6 + 60) / 3 = 23 instead of 4.
  gUnitPool[0].level = 60;  // what record 0 would add if it were read
  gUnitPool[0].exp = 600;
  const uint32_t kept = Spawn(3, 50, 100, 0, 0), partner = Spawn(6, 50, 100, 0, 0);
  UnitRecord& u = UnitAt(kept);
  u.type = kTripleType;
  UnitMerge(kept, partner, 0);
  EXPECT_EQ(u.level, 4);  // (3 + 6 + 3) / 3
  EXPECT_EQ(u.exp, 40);
  EXPECT_EQ(u.progress, 12);
}

TEST_F(UnitMergeTest, NoMaximumHitPointsToShareKeepsThemWholeAndAtLeast1) {
  const uint32_t kept = Spawn(0, 0, 0, 0, 0), partner = Spawn(0, 0, 0, 0, 0);
  UnitAt(kept).type = kPairType;
  UnitMerge(kept, partner, 0);
  // With no maximum there is no share to compute, so the unit gets the full 200.
  EXPECT_EQ(UnitAt(kept).hp, 200);

  const uint32_t weak = Spawn(0, 0, 100, 0, 0), other = Spawn(0, 0, 100, 0, 0);
  UnitAt(weak).type = kPairType;
  UnitMerge(weak, other, 0);
  // Here the share is a real 0 percent, and the result is raised to 1.
  EXPECT_EQ(UnitAt(weak).hp, 1);
}

}  // namespace
