/*
 * Checks the level-up preview against numbers worked out by hand. Fields builds a formula with
 * full gain percents, At runs LevelUpPreviewAt with a seeded random source, and the tests compare
 * the experience, points and steps it leaves. A preview at level L covers L - 1 level-ups,
 * numbered from 1, so the expected values are sums over those. The last test stores the same
 * fields in two record types and reads them back.
 */
#include "landwright/scenario/pages/level_up_preview.h"

#include <gtest/gtest.h>

namespace {

LevelUpFields Fields(uint8_t kind, uint8_t base, uint8_t v1, uint8_t v2) {
  LevelUpFields f;
  f.formulaKind = kind;
  f.formulaBase = base;
  f.formulaValue1 = v1;
  f.formulaValue2 = v2;
  f.hpGainPercent = f.mpGainPercent = 100;
  return f;
}

LevelUpPreview At(const LevelUpFields& f, int32_t level, uint32_t seed = 7) {
  LevelUpRandom random(seed);
  LevelUpPreview p;
  EXPECT_TRUE(LevelUpPreviewAt(f, level, random, p));
  return p;
}

int32_t PointSum(const LevelUpPreview& p) {
  int32_t s = 0;
  for (int32_t v : p.points) s += v;
  return s;
}

TEST(LevelUpPreviewTest, LevelOneShowsTheBaseAndNothingGained) {
  LevelUpFields f = Fields(4, 9, 9, 9);
  f.shares[kShareHp] = 10;
  f.expBase = 40;
  f.expStep = 25;
  f.steps[0] = 7;
  const LevelUpPreview p = At(f, 1);
  EXPECT_EQ(p.expNeeded, 40);
  EXPECT_EQ(p.expAccumulated, 0);
  EXPECT_EQ(p.formulaValue, 0);
  EXPECT_EQ(PointSum(p), 0);
  for (int32_t v : p.steps) EXPECT_EQ(v, 0);
}

// One share takes every point; the formula value is the last level-up's.
TEST(LevelUpPreviewTest, FormulaValuesAndTheirPoints) {
  struct Case {
    uint8_t kind, base, v1, v2;
    int32_t level, formulaValue, hpPoints;
  };
  // The last level-up is number level - 1: kind 4 with value2 2 gives 2, 6 and 12 on the way to
  // level 4, and kind 0 ignores its nines and gives 1, 2 and 3.
  const Case cases[] = {
      {1, 5, 3, 0, 2, 8, 8},        // 5 + 3 x 1
      {4, 0, 0, 2, 4, 12, 2 + 6 + 12},
      {3, 6, 9, 0, 4, 6, 18},       // value2 0: the base each time
      {0, 9, 9, 9, 4, 3, 1 + 2 + 3},
      {5, 4, 9, 9, 3, 4, 8},
  };
  for (const Case& c : cases) {
    LevelUpFields f = Fields(c.kind, c.base, c.v1, c.v2);
    f.shares[kShareHp] = 10;
    const LevelUpPreview p = At(f, c.level);
    EXPECT_EQ(p.formulaValue, c.formulaValue) << int{c.kind};
    EXPECT_EQ(p.points[kShareHp], c.hpPoints) << int{c.kind};
    EXPECT_EQ(PointSum(p), c.hpPoints) << int{c.kind};
  }
}

TEST(LevelUpPreviewTest, ExperienceAndStepsWithTheirCaps) {
  LevelUpFields f = Fields(0, 0, 0, 0);
  f.expBase = 100;
  f.expStep = 10;
  f.steps[0] = 30;  // attack speed, at most 100
  f.steps[1] = 5;   // range, cap 12
  f.steps[2] = 3;   // move speed in eighths, cap 10
  f.steps[3] = 2;   // sight, cap 100
  // The caps are shifted by one against the steps: caps[0] limits steps[1], while steps[0] stops
  // at a fixed 100. Over 8 level-ups steps[0] would reach 240 and steps[1] 40.
  f.caps[0] = 12;
  f.caps[1] = 10;
  f.caps[2] = 100;
  const LevelUpPreview p = At(f, 9);
  EXPECT_EQ(p.expNeeded, 180);
  EXPECT_EQ(p.expAccumulated, 100 * 8 + 10 * (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7));
  EXPECT_EQ(p.steps[0], 100);
  EXPECT_EQ(p.steps[1], 12);
  EXPECT_EQ(p.steps[2], 3);  // 24 / 8
  EXPECT_EQ(p.steps[3], 16);
  EXPECT_EQ(p.formulaValue, 0) << "no shares: nothing handed out";
}

TEST(LevelUpPreviewTest, GainPercentsTruncatePerLevelUp) {
  LevelUpFields f = Fields(1, 1, 0, 0);  // one point a level-up
  f.shares[kShareHp] = 10;
  f.hpGainPercent = 50;
  // Half of one point truncates to 0 at each of the 19 level-ups; scaling the total instead would
  // give 9.
  EXPECT_EQ(At(f, 20).points[kShareHp], 0);
}

TEST(LevelUpPreviewTest, AboveTheLimitNothingChanges) {
  LevelUpFields f = Fields(1, 1, 0, 0);
  LevelUpRandom random(1);
  LevelUpPreview p;
  p.expNeeded = 1234;
  EXPECT_FALSE(LevelUpPreviewAt(f, LEVEL_UP_PREVIEW_MAX + 1, random, p));
  EXPECT_EQ(p.expNeeded, 1234);
}

// Large formulas hand out every point, shared by the weights, without
// handing them out one at a time; at the largest level the sums wrap.
TEST(LevelUpPreviewTest, HugeFormulasShareEveryPointByWeight) {
  LevelUpFields f = Fields(4, 255, 255, 255);
  for (int32_t& s : f.shares) s = 10;
  f.shares[kShareVp] = 0;
  for (int32_t level : {200, LEVEL_UP_PREVIEW_MAX}) {
    const LevelUpPreview p = At(f, level);
    int64_t expected = 0;
    // The sum is kept in 64 bits and cut to 32 only for the comparison, so it matches a wrapped
    // total. At level 200 it is 345116745, which still fits.
    for (int64_t i = 1; i < level; ++i) expected += 255 + 255 * i + 255 * (i * (i + 1) / 2);
    EXPECT_EQ(PointSum(p), static_cast<int32_t>(expected)) << level;
    EXPECT_EQ(p.points[kShareVp], 0);
    if (level == 200) {
      // Four equal weights should each get about a quarter, give or take 1% of the total. A
      // wrapped total has no useful quarter, so only level 200 is checked.
      for (int k : {kShareHp, kShareMp, kShareOp, kShareDp}) EXPECT_NEAR(p.points[k], expected / 4, expected / 100);
    }
  }
}

TEST(LevelUpFieldsTest, BothRecordsCarryTheSameFields) {
  LevelUpFields f = Fields(4, 1, 2, 3);
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) f.shares[k] = k + 1;
  f.expStep = 11;
  f.expBase = 12;
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) f.steps[k] = static_cast<uint8_t>(20 + k);
  // Values from 300 up do not fit in a byte, so a cap narrowed on the way would not come back
  // equal.
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) f.caps[k] = static_cast<uint16_t>(300 + k);
  UnitOverride o{};
  UnitTypeRecord t{};
  StoreLevelUpFields(f, o);
  StoreLevelUpFields(f, t);
  for (const LevelUpFields& back : {LevelUpFieldsOf(o), LevelUpFieldsOf(t)}) {
    EXPECT_EQ(std::memcmp(back.shares, f.shares, sizeof f.shares), 0);
    EXPECT_EQ(std::memcmp(back.steps, f.steps, sizeof f.steps), 0);
    EXPECT_EQ(std::memcmp(back.caps, f.caps, sizeof f.caps), 0);
    EXPECT_EQ(back.formulaValue2, 3);
    EXPECT_EQ(back.expBase, 12);
  }
  // Named members are checked too, because a round trip alone would pass if storing and loading
  // swapped the same two shares.
  EXPECT_EQ(t.mpShare, 2);  // stored as HP, OP, DP, MP, VP
  EXPECT_EQ(o.opShare, 3);
}

}  // namespace
