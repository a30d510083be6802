/*
 * Checks how UpdateEffects walks the active effects. It steps weapon shots itself, hands magic
 * kinds to gUpdateMagicEffect numbered from 61, and carries on when one step releases the record
 * that was due next.
 */
#include <gtest/gtest.h>

#include "world/effects/tests/shot_fixture.h"

namespace {

class EffectUpdateTest : public shottest::ShotFixture {};

std::vector<std::pair<uint32_t, int32_t>> gMagicSteps;

TEST_F(EffectUpdateTest, WeaponKindsStepHereAndMagicKindsInTheirModule) {
  gWeaponTable[5].startFrames = 5;
  uint32_t shot = 0, magic = 0, levelUp = 0;
  ASSERT_TRUE(EffectAlloc(shot));
  EffectAt(shot).kind = 5;
  EffectAt(shot).state = EFFECT_START_PHASE;
  EffectAt(shot).frame = 0;
  ASSERT_TRUE(EffectAlloc(magic));
  EffectAt(magic).kind = 61 + 12;
  ASSERT_TRUE(EffectAlloc(levelUp));
  EffectAt(levelUp).kind = 106;
  UpdateEffects();
  EXPECT_EQ(EffectAt(shot).frame, 1);
  // Until the hook is set below, both magic effects just add to the unhandled count.
  EXPECT_EQ(gMagicUpdatesUnhandled, 2u);

  gMagicSteps.clear();
  gUpdateMagicEffect = [](uint32_t e, int32_t kind) { gMagicSteps.push_back({e, kind}); };
  UpdateEffects();
  // The newest effect comes first in the walk, and kind 106 arrives as 106 - 61 = 45.
  EXPECT_EQ(gMagicSteps, (std::vector<std::pair<uint32_t, int32_t>>{{levelUp, 45}, {magic, 12}}));
  EXPECT_EQ(EffectAt(shot).frame, 2);
}

// A shot released by the update of the effect before it in the walk is not
// stepped; the walk goes on with the one after it.
TEST_F(EffectUpdateTest, ReleasedSuccessorIsSkipped) {
  gWeaponTable[5].startFrames = 5;
  uint32_t old = 0, shot = 0, magic = 0;
  ASSERT_TRUE(EffectAlloc(old));
  ASSERT_TRUE(EffectAlloc(shot));
  ASSERT_TRUE(EffectAlloc(magic));
  for (uint32_t e : {old, shot}) {
    EffectAt(e).kind = 5;
    EffectAt(e).state = EFFECT_START_PHASE;
    EffectAt(e).frame = 0;
  }
  EffectAt(magic).kind = 61;
  // Static because the lambda captures nothing and still has to reach the handle.
  static uint32_t s_shot;
  s_shot = shot;
  gUpdateMagicEffect = [](uint32_t, int32_t) { EffectFree(s_shot); };
  UpdateEffects();
  EXPECT_EQ(EffectAt(old).frame, 1);
  EXPECT_EQ(EffectAt(shot).frame, 0);
  // The released record is now at the head of the free list.
  EXPECT_EQ(EffectFreeHead(), shot);
}

}  // namespace
