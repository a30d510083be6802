/*
 * Drives magic effects through their shared phases: the casting flash, the flight to a target and
 * the hit animation with its strikes and sounds. Each test fills a MagicRecord, places units,
 * makes an effect in the phase under test and steps it with Tick, which advances the game tick and
 * calls UpdateEffects. The later tests cover the shield, whose effect record, LIFE_SHIELDED bit
 * and spellSource link on the unit have to change together.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/effects/magic_effect.h"
#include "world/effects/magic_shield.h"
#include "world/effects/missile_flight.h"
#include "world/effects/tests/magic_fixture.h"

namespace {

constexpr int32_t kPlain = 6;  // a kind with the standard update

// A length of 0 behaves like 1, since both end on the first tick. With 3 the flash survives two
// ticks and ends on the third.
TEST_F(MagicTest, CastingFlashLastsStartFrames) {
  struct Case {
    int32_t startFrames;
    int ticksAlive;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 2}}) {
    Magic(kPlain).startFrames = c.startFrames;
    const uint32_t e = Effect(kPlain, EFFECT_START_PHASE, 0, 0, 10, 10);
    Ticks(c.ticksAlive);
    EXPECT_TRUE(Active(e)) << c.startFrames;
    Tick();
    EXPECT_FALSE(Active(e)) << c.startFrames;
  }
}

TEST_F(MagicTest, HitPhaseStrikesOnceOnRepeatedStepsAndPlaysListedSounds) {
  MagicRecord& m = Magic(kPlain);
  m.hitFrames = 4;
  m.strikeFrameCount = 2;
  // Step 1 is listed twice, yet the victim loses 10 once and stays at 90.
  m.strikeFrames[0] = m.strikeFrames[1] = 1;
  m.targetMask = kAllTargets;
  // Pairs of step and sound offset, closed by -1. With a first sound of 100, the pair 0, 5 asks
  // for sound 105 on step 0.
  const int32_t sounds[] = {0, 5, 2, 7, 3, 9, -1};
  std::memcpy(m.hitSounds, sounds, sizeof sounds);
  gMagicFirstSound[kPlain] = 100;
  const uint32_t caster = Unit(kWalker, 0, 100, 100), victim = Unit(kWalker, 1, 300, 300);
  const uint32_t e = Effect(kPlain, EFFECT_HIT_PHASE, caster, victim, 0, 0, 10);

  Ticks(3);
  EXPECT_TRUE(Active(e));
  EXPECT_EQ(EffectAt(e).x, 300);  // follows its target
  EXPECT_EQ(UnitAt(victim).hp, 90);
  Tick();
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(UnitAt(victim).hp, 90);
  const std::vector<SoundCall> want{{105, victim, 0, 0}, {107, victim, 0, 0}, {109, victim, 0, 0}};
  EXPECT_EQ(gSoundCalls, want);
}

// With hitFrames left unset, the single tick still plays the step 0 sound and strikes before the
// record is released.
TEST_F(MagicTest, NoHitFramesMeansOneTickOfSoundAndStrike) {
  MagicRecord& m = Magic(kPlain);
  m.strikeFrameCount = 1;
  m.strikeFrames[0] = 0;
  m.targetMask = kAllTargets;
  m.hitSounds[0] = 0, m.hitSounds[1] = 2, m.hitSounds[2] = -1;
  gMagicFirstSound[kPlain] = 40;
  const uint32_t caster = Unit(kWalker, 0, 100, 100), victim = Unit(kWalker, 1, 300, 300);
  const uint32_t e = Effect(kPlain, EFFECT_HIT_PHASE, caster, victim, 0, 0, 7);
  Tick();
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(UnitAt(victim).hp, 93);
  EXPECT_EQ(gSoundCalls.size(), 1u);
}

TEST_F(MagicTest, SoundsNeedAListAndTheSequencePlaysAtItsPoint) {
  Magic(kPlain).hitFrames = 2;
  gMagicFirstSound[kPlain] = 100;
  const uint32_t victim = Unit(kWalker, 1, 300, 300);
  // The list of kPlain opens with -1, so this effect stays silent although its first sound is set.
  Effect(kPlain, EFFECT_HIT_PHASE, 0, victim, 0, 0);
  MagicRecord& seq = Magic(37);
  seq.hitFrames = 2;
  seq.hitSounds[0] = 1, seq.hitSounds[1] = 3, seq.hitSounds[2] = -1;
  gMagicFirstSound[37] = 200;
  Effect(37, EFFECT_HIT_PHASE, 0, 0, 50, 60);
  Ticks(2);
  // Kind 37 has no target here, so its sound goes to the point 50, 60 with unit 0; 200 + 3 = 203.
  const std::vector<SoundCall> want{{203, 0, 50, 60}};
  EXPECT_EQ(gSoundCalls, want);
}

TEST_F(MagicTest, FlightEntersTheTargetsBoxThenHitsNextTick) {
  MagicRecord& m = Magic(kPlain);
  m.moveFrames = 3;
  m.hitFrames = 1;
  const uint32_t caster = Unit(kWalker, 0, 100, 100), victim = Unit(kWalker, 1, 100, 140);
  const uint32_t e = Effect(kPlain, 0, caster, victim, 100, 100);
  MagicFlightSetup(e, caster, victim, MapPoint{100, 100});
  UnitAt(victim).life |= LIFE_DEAD;  // a dead target's box is still the goal
  int ticks = 0;
  std::vector<int32_t> frames;
  while (!(EffectAt(e).state & EFFECT_HIT_PHASE) && ticks < 100) {
    Tick();
    ++ticks;
    frames.push_back(EffectAt(e).frame);
  }
  EXPECT_EQ(EffectAt(e).y, 132);  // 2 pixels a tick until inside the box (y 132-148)
  // The box starts 8 above the target, at 140 - 8 = 132. From 100 that is 32 pixels, or 16 ticks
  // at 2 pixels each.
  EXPECT_EQ(ticks, 16);
  EXPECT_EQ(frames[0], 1);
  EXPECT_EQ(frames[2], 0);  // wraps at moveFrames
  Tick();
  EXPECT_FALSE(Active(e));
}

// The flight keeps the aim point it was set up with, 40 pixels away. On arrival the victim's box
// is 100 pixels to the side, so no hit phase starts and no damage is done.
TEST_F(MagicTest, FlightWhoseTargetLeftTheLineEndsWithoutStriking) {
  MagicRecord& m = Magic(kPlain);
  m.moveFrames = 3;
  m.hitFrames = 2;
  m.strikeFrameCount = 1;
  m.strikeFrames[0] = 0;
  m.targetMask = kAllTargets;
  const uint32_t caster = Unit(kWalker, 0, 100, 100), victim = Unit(kWalker, 1, 100, 140);
  const uint32_t e = Effect(kPlain, 0, caster, victim, 100, 100, 10);
  MagicFlightSetup(e, caster, victim, MapPoint{100, 100});
  UnitAt(victim).x = 200;  // walks away sideways before the flight gets there
  Ticks(20);               // 20 ticks to its aim point
  ASSERT_TRUE(Active(e));
  Tick();  // one more to see it passed: the record goes back
  EXPECT_FALSE(Active(e));
  Ticks(2);
  EXPECT_EQ(UnitAt(victim).hp, 100);
}

TEST_F(MagicTest, KindSevenEndsAfterItsHitAnimation) {
  Magic(7).hitFrames = 5;
  const uint32_t e = Effect(7, EFFECT_HIT_PHASE, 0, 0, 10, 10);
  Ticks(4);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
}

TEST_F(MagicTest, KindsThirtyAndThirtyOneVanishOnTheirFirstTick) {
  const uint32_t a = Effect(30, EFFECT_HIT_PHASE, 0, 0, 0, 0), b = Effect(31, 0, 0, 0, 0, 0);
  Tick();
  EXPECT_FALSE(Active(a));
  EXPECT_FALSE(Active(b));
}

// An absorb must name both the unit and the shield its spellSource points to. The accepted call
// takes 20 from 50 and reports the 30 left; a refused call leaves the value alone.
TEST_F(MagicTest, ShieldIsSpentOnlyThroughTheUnitsLiveName) {
  const uint32_t unit = Unit(kWalker, 0, 10, 10);
  const uint32_t shield = Effect(2, EFFECT_HIT_PHASE, unit, unit, 10, 10, 50);
  UnitAt(unit).life |= LIFE_SHIELDED;
  UnitAt(unit).spellSource = shield;
  int32_t left = 0;
  EXPECT_TRUE(gCombatHooks.shieldAbsorb(unit, shield, 20, &left));
  EXPECT_EQ(left, 30);
  EXPECT_FALSE(gCombatHooks.shieldAbsorb(Unit(kWalker, 0, 0, 0), shield, 20, &left));  // not its unit

  gCombatHooks.shieldRelease(shield);
  EXPECT_FALSE(Active(shield));
  EXPECT_EQ(UnitAt(unit).life & LIFE_SHIELDED, 0u);
  EXPECT_EQ(UnitAt(unit).spellSource, 0u);
  // A stale name (the record is back on the free list) spends nothing.
  EXPECT_FALSE(ShieldEffectAbsorb(unit, shield, 20, &left));
  EXPECT_FALSE(ShieldEffectAbsorb(unit, 7, 20, &left));
  // The released record can still be read, and its value shows that neither refused call spent
  // anything.
  EXPECT_EQ(EffectAt(shield).value, 30);
}

}  // namespace

namespace {

// The bolt of 30 uses up the shield's 20 and the remaining 10 reach the unit, 100 to 90. The
// shield is released while the walk is still on the bolt, so the walk must cope with losing the
// record it would step next.
TEST_F(MagicTest, AStrikeThatSpendsTheShieldReleasesItWithinTheWalk) {
  Magic(2).hitFrames = 10;
  MagicRecord& bolt = Magic(kPlain);
  bolt.hitFrames = 1;
  bolt.strikeFrameCount = 1;
  bolt.strikeFrames[0] = 0;
  bolt.targetMask = kAllTargets;
  const uint32_t caster = Unit(kWalker, 1, 0, 0), unit = Unit(kWalker, 0, 200, 200);
  const uint32_t shield = Effect(2, EFFECT_HIT_PHASE, unit, unit, 200, 200, 20);
  UnitAt(unit).life |= LIFE_SHIELDED;
  UnitAt(unit).spellSource = shield;
  Effect(kPlain, EFFECT_HIT_PHASE, caster, unit, 0, 0, 30);  // newer: stepped before the shield
  Tick();
  EXPECT_FALSE(Active(shield));
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_EQ(UnitAt(unit).hp, 90);
  EXPECT_EQ(UnitAt(unit).life & LIFE_SHIELDED, 0u);
  EXPECT_EQ(UnitAt(unit).spellSource, 0u);
}

}  // namespace
