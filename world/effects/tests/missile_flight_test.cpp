/*
 * Checks how an effect record is set up for flight, moved in 2-pixel steps, turned toward a moving
 * target and brought to an end. A setup call fills in the steps, spans, aim and state bits, and
 * the step calls then move the record until they report arrival or loss. The expected numbers
 * follow from the fixture's range of 100 and 20 x 20 unit boxes. Strikes go to a recorder, so a
 * piercing shot's hits can be counted while the units stay alive.
 */
#include "world/effects/missile_flight.h"

#include <gtest/gtest.h>

#include "world/effects/tests/shot_fixture.h"

namespace {

using shottest::gStrikes;

// Calls the flight functions directly instead of running effect ticks, so a test decides itself
// when to reaim, pierce and step.
class MissileFlightTest : public shottest::ShotFixture {
 protected:
  uint32_t Shot(uint32_t kind = 5) {
    uint32_t e = 0;
    EXPECT_TRUE(EffectAlloc(e));
    EffectAt(e).kind = kind;
    EffectAt(e).hitCount = 0;
    // The largest unsigned value, so whatever distance is measured first counts as closer.
    EffectAt(e).lastDistance = ~0u;
    return e;
  }
  // Steps until arrival; the number of steps taken, or -1 after `limit`.
  static int StepsToArrival(uint32_t e, uint32_t flags, int limit = 1000) {
    // Counting starts at 1, so arrival on the first call gives 1. The failure value -1 lies below
    // that, which lets a check for more than 0 catch a shot that never lands.
    for (int i = 1; i <= limit; ++i)
      if (MissileStep(e, flags) == FlightResult::Arrived) return i;
    return -1;
  }
};

TEST_F(MissileFlightTest, HeadingStepsBySignsOfTheAim) {
  struct Case {
    int32_t dx, dy, sx, sy, facing;
  };
  // Y grows downward and facings run clockwise from 1, straight up: {0, -40} steps by -2 in y with
  // facing 1, {40, 0} by 2 in x with facing 3. A zero aim still steps by -2 in y, so the shot is
  // never without movement.
  const Case cases[] = {
      {0, 0, 0, -2, 1},   {0, -40, 0, -2, 1}, {40, -40, 2, -2, 2}, {40, 0, 2, 0, 3},  {40, 40, 2, 2, 4},
      {0, 40, 0, 2, 5},   {-40, 40, -2, 2, 6}, {-40, 0, -2, 0, 7}, {-40, -40, -2, -2, 8},
  };
  for (const Case& c : cases) {
    const SignStep s = MissileHeading({500, 500}, {500 + c.dx, 500 + c.dy});
    EXPECT_EQ(s.stepX, c.sx) << c.dx << "," << c.dy;
    EXPECT_EQ(s.stepY, c.sy) << c.dx << "," << c.dy;
    // A zero aim has no direction of its own, so its facing is left open.
    if (c.dx != 0 || c.dy != 0) {
      EXPECT_EQ(s.facing, c.facing) << c.dx << "," << c.dy;
    }
  }
}

TEST_F(MissileFlightTest, SetupFromLaunchPointTowardTheCentre) {
  // The row is the facing minus one. The launch point therefore becomes 100 + 6 and 100 - 4, which
  // is (106, 96).
  gUnitTypes[0].weaponStart[2][0] = 6;  // facing 3
  gUnitTypes[0].weaponStart[2][1] = -4;
  const uint32_t shooter = MakeUnit(0, 0, 100, 100), target = MakeUnit(0, 1, 160, 120);
  UnitAt(shooter).direction = 3;
  struct Case {
    uint32_t flags;
    int32_t steps;
  };
  // Plain and piercing shots get half the range plus 16, here 100 / 2 + 16 = 66 steps. A homing
  // shot gets the full 100.
  for (const Case c : {Case{0, 100 / 2 + 16}, Case{MISSILE_HOMING, 100}, Case{MISSILE_PIERCING, 66}}) {
    const uint32_t e = Shot();
    ASSERT_TRUE(MissileSetup(e, shooter, target, c.flags));
    const EffectRecord& r = EffectAt(e);
    EXPECT_EQ(r.steps, c.steps);
    EXPECT_EQ(r.x, 106);
    EXPECT_EQ(r.y, 96);
    EXPECT_EQ(r.aimX, 160);
    EXPECT_EQ(r.aimY, 120);
    // Spans run from the launch point to the aim: 160 - 106 = 54 and 120 - 96 = 24. X is the
    // longer one, so the major-axis bit stays clear, and errorX starts at the x span.
    EXPECT_EQ(r.spanX, 54);
    EXPECT_EQ(r.spanY, 24);
    EXPECT_EQ(r.errorX, 54);
    EXPECT_EQ(r.state, 0u);
    EXPECT_EQ(r.stepX, 2);
    EXPECT_EQ(r.stepY, 2);
    EXPECT_EQ(r.source, shooter);
    EXPECT_EQ(r.target, target);
  }
  // Mostly vertical: y is the major axis.
  UnitAt(target).x = 110;
  // From (106, 96) the spans are now 4 and 204.
  UnitAt(target).y = 300;
  const uint32_t e = Shot();
  MissileSetup(e, shooter, target, 0);
  EXPECT_EQ(EffectAt(e).state, EFFECT_Y_MAJOR);
}

TEST_F(MissileFlightTest, AimAtTheLaunchPointArrivesOnStepTwoTwoPixelsUp) {
  const uint32_t shooter = MakeUnit(0, 0, 100, 100);
  const uint32_t e = Shot();
  // With the shooter as its own target, the aim equals the launch point and both spans are zero.
  MissileSetup(e, shooter, shooter, 0);
  EXPECT_EQ(EffectAt(e).stepX, 0);
  EXPECT_EQ(EffectAt(e).stepY, -2);
  EXPECT_EQ(StepsToArrival(e, 0), 2);
  EXPECT_EQ(EffectAt(e).x, 100);
  // Arrival is reported by the second call, yet the shot ends just one 2-pixel step above its
  // start.
  EXPECT_EQ(EffectAt(e).y, 98);
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  // Arrival resets the count that setup had filled from the range.
  EXPECT_EQ(EffectAt(e).steps, 0);
}

// A straight shot lands where it came closest to its aim point, whatever
// the target does meanwhile.
TEST_F(MissileFlightTest, StraightShotsLandNearestTheAimPoint) {
  struct Case {
    int32_t tx, ty;
  };
  const uint32_t shooter = MakeUnit(0, 0, 100, 100);
  // The aims cover odd distances, a steep slope, an up-left diagonal, straight down and a point
  // left of the map.
  for (const Case c : {Case{161, 100}, Case{130, 187}, Case{37, 64}, Case{100, 301}, Case{-50, 100}}) {
    const uint32_t target = MakeUnit(0, 1, c.tx, c.ty);
    const uint32_t e = Shot();
    MissileSetup(e, shooter, target, 0);
    UnitAt(target).x += 300;  // moves away: the shot keeps its aim point
    ASSERT_GT(StepsToArrival(e, 0), 0);
    const EffectRecord& r = EffectAt(e);
    // The larger of the two axis errors may be at most one step, since a 2-pixel step cannot land
    // exactly on an odd offset such as 61.
    const int32_t dx = std::abs(r.x - c.tx), dy = std::abs(r.y - c.ty);
    EXPECT_LE(std::max(dx, dy), 2) << c.tx << "," << c.ty;
  }
}

TEST_F(MissileFlightTest, HomingShotArrivesWhenItStopsClosingInInsideTheBox) {
  const uint32_t shooter = MakeUnit(0, 0, 100, 100), target = MakeUnit(0, 1, 200, 100);
  const uint32_t e = Shot();
  MissileSetup(e, shooter, target, MISSILE_HOMING);
  int steps = 0;
  // The break skips the increment, so steps counts the calls before the arriving one: (200 - 100)
  // / 2 = 50.
  for (; steps < 200; ++steps) {
    MissileReaim(e);
    if (MissileStep(e, MISSILE_HOMING) == FlightResult::Arrived) break;
  }
  EXPECT_EQ(EffectAt(e).x, 200);  // at the centre: the next step moved away
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  EXPECT_EQ(steps, 50);  // into the box at step 45, closest at 50, the 51st moved away
}

TEST_F(MissileFlightTest, ReaimTurnsTowardAMovedTargetAndRecomputesTheMajorAxis) {
  const uint32_t shooter = MakeUnit(0, 0, 100, 100), target = MakeUnit(0, 1, 110, 300);
  const uint32_t e = Shot();
  MissileSetup(e, shooter, target, MISSILE_HOMING);
  // Set by hand, to show that a later reaim touches no state bit except the major-axis one.
  EffectAt(e).state |= EFFECT_CLOSING_IN;
  ASSERT_TRUE(EffectAt(e).state & EFFECT_Y_MAJOR);
  MissileReaim(e);  // same facing: nothing changes
  EXPECT_EQ(EffectAt(e).spanY, 200);
  UnitAt(target).x = 400;
  UnitAt(target).y = 110;
  // From (100, 100) the aim is now 300 right and 10 down. The steps follow the signs, 2 and 2,
  // while the facing follows the angle and is 3, not the diagonal 4.
  MissileReaim(e);
  const EffectRecord& r = EffectAt(e);
  EXPECT_EQ(r.facing, 3);
  EXPECT_EQ(r.stepX, 2);
  EXPECT_EQ(r.stepY, 2);
  EXPECT_EQ(r.spanX, 300);
  EXPECT_EQ(r.spanY, 10);
  EXPECT_EQ(r.state, EFFECT_CLOSING_IN);  // the major-axis bit cleared, the others kept
  EXPECT_EQ(r.aimX, 110);                 // the launch-time aim stays
}

// Twenty units under one piercing step: all struck, sixteen recorded, the
// last four struck again on the next step; one hit effect per strike.
TEST_F(MissileFlightTest, PiercingShotStrikesTwentyAndRecordsSixteen) {
  gWeaponTable[5].targetMask = 1;
  gWeaponTable[5].hitSpriteCount = 1;
  const uint32_t shooter = MakeUnit(0, 0, 100, 100);
  std::vector<uint32_t> victims;
  // All victims share one spot, so a single call reaches them together. The friend, the sky unit
  // and the dead one stand there too and must be left out.
  for (int i = 0; i < 20; ++i) victims.push_back(MakeUnit(0, 1, 300, 100));
  const uint32_t friendOfShooter = MakeUnit(0, 0, 300, 100);
  const uint32_t sky = MakeUnit(1, 1, 300, 100);
  const uint32_t dead = MakeUnit(0, 1, 300, 100);
  UnitAt(dead).life |= LIFE_DEAD;
  const uint32_t e = Shot();
  MissileSetup(e, shooter, victims[0], MISSILE_PIERCING);
  // Puts the shot on the victims without flying it there.
  EffectAt(e).x = 300;
  EffectAt(e).y = 100;
  MissilePierce(e);
  ASSERT_EQ(gStrikes.size(), 20u);
  EXPECT_EQ(EffectAt(e).hitCount, 16u);
  // Live-list order is newest first.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(EffectAt(e).hitUnits[i], victims[19 - i]);
  // The shot itself plus one hit effect per strike, which takes the shot's kind.
  EXPECT_EQ(ActiveOfKind(5).size(), 1u + 20u);
  for (const auto& s : gStrikes) {
    EXPECT_EQ(s.radius, 0);
    EXPECT_EQ(s.attacker, shooter);
  }
  gStrikes.clear();
  MissilePierce(e);
  ASSERT_EQ(gStrikes.size(), 4u);
  // The record holds victims 19 down to 4, so 3 down to 0 are struck again, in list order.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gStrikes[i].target, victims[3 - i]);
  EXPECT_EQ(EffectAt(e).hitCount, 16u);
  EXPECT_TRUE(MissileAlreadyHit(e, victims[19]));
  EXPECT_FALSE(MissileAlreadyHit(e, victims[0]));
  (void)friendOfShooter, (void)sky;
}

TEST_F(MissileFlightTest, PiercingHitEffectsStopWhenThePoolIsFullButStrikesGoOn) {
  gWeaponTable[5].targetMask = 1;
  gWeaponTable[5].hitSpriteCount = 1;
  const uint32_t shooter = MakeUnit(0, 0, 100, 100);
  for (int i = 0; i < 5; ++i) MakeUnit(0, 1, 300, 100);
  const uint32_t e = Shot();
  MissileSetup(e, shooter, shooter, MISSILE_PIERCING);
  EffectAt(e).x = 300;
  EffectAt(e).y = 100;
  uint32_t spare = 0;
  // The shot was allocated first. With these 508 records also taken, the five strikes use up
  // whatever is left, and a free head of 0 shows the pool is empty.
  for (int i = 0; i < 508; ++i) ASSERT_TRUE(EffectAlloc(spare));
  MissilePierce(e);
  EXPECT_EQ(gStrikes.size(), 5u);
  EXPECT_EQ(EffectFreeHead(), 0u);
}

TEST_F(MissileFlightTest, MagicFlightEntersTheBoxAndStaysThere) {
  const uint32_t caster = MakeUnit(0, 0, 100, 100), target = MakeUnit(0, 1, 100, 200);
  const uint32_t e = Shot(61);
  MagicFlightSetup(e, caster, target, {100, 100});
  EXPECT_EQ(EffectAt(e).steps, -1);
  EXPECT_EQ(EffectAt(e).state, EFFECT_Y_MAJOR);
  // Starting at 1 counts the arriving call as well: 100 + 45 x 2 = 190. Unlike a homing shot, a
  // magic flight arrives on entering the box and does not go on to the centre.
  int steps = 1;
  while (MagicFlightStep(e) == FlightResult::Moving) ++steps;
  EXPECT_EQ(steps, 45);  // y 190 is the box's top edge
  EXPECT_EQ(EffectAt(e).y, 190);
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
}

// A magic flight never turns, so one that misses its target's box must still
// end: it is lost once a step no longer brings it closer to its aim point.
TEST_F(MissileFlightTest, MagicFlightThatMissesTheBoxIsLostPastItsAimPoint) {
  UnitTypeRecord& dot = gUnitTypes[2];  // a box of one pixel
  dot.version = 100;
  struct Case {
    const char* what;
    int32_t type, targetY, movedToX;
    int steps;
  };
  // In the first case the aim at y 200 is reached on step 50, and step 51 moves away. In the
  // second, steps 25 and 26 land on y 150 and 152, both one pixel from 151, so step 26 brings no
  // gain.
  const Case cases[] = {
      {"target walked off the line", 0, 200, 300, 51},
      {"box between two steps", 2, 151, 100, 26},
  };
  for (const Case& c : cases) {
    EffectPoolFresh();
    UnitPoolFresh();
    const uint32_t caster = MakeUnit(0, 0, 100, 100), target = MakeUnit(static_cast<uint32_t>(c.type), 1, 100, c.targetY);
    const uint32_t e = Shot(61);
    // Setup must overwrite this, because no step could come closer than 0 and the flight would be
    // lost at once.
    EffectAt(e).lastDistance = 0;  // left over from the record's previous use
    MagicFlightSetup(e, caster, target, {100, 100});
    // Moved after setup, so the stored aim still points at the old place.
    UnitAt(target).x = c.movedToX;
    int steps = 1;
    FlightResult r;
    while ((r = MagicFlightStep(e)) == FlightResult::Moving && steps < 1000) ++steps;
    EXPECT_EQ(r, FlightResult::Lost) << c.what;
    EXPECT_EQ(steps, c.steps) << c.what;
    EXPECT_NE(EffectAt(e).state, EFFECT_HIT_PHASE) << c.what;
  }
}

}  // namespace
