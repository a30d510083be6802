/*
 * Fires weapons through the public entry points, runs effect ticks and checks what struck, what
 * sounded and which effects remain. Arm fills one weapon record and gives it to unit type 0, a
 * fire call creates the shot, and Ticks moves it through flight and hit phase. Strikes and sounds
 * are read from the fixture's recorders. Since no recorded strike kills, a test that needs a death
 * sets the life bit itself.
 */
#include "world/effects/weapon_shots.h"

#include <gtest/gtest.h>

#include "world/effects/tests/shot_fixture.h"
#include "world/rules/unit_combat_values.h"

namespace {

using shottest::gSounds;
using shottest::gStrikes;

class WeaponShotsTest : public shottest::ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    shooter_ = MakeUnit(0, 0, 100, 100);
    // With op 100 and the 100s that Arm writes into the damage table, UnitDamageAgainst gives 100,
    // which the hold and bounce figures below build on.
    UnitAt(shooter_).op = 100;
  }
  // Gives unit type 0 the weapon as both its weapons.
  static WeaponRecord& Arm(int32_t weapon) {
    gUnitTypes[0].groundWeapon = gUnitTypes[0].airWeapon = weapon;
    WeaponRecord& w = gWeaponTable[weapon];
    // Bits 0 to 4, so ground and sky units are both valid targets.
    w.targetMask = 0x1F;
    // -1 keeps the weapon silent unless a test sets a sound.
    w.launchSound = -1;
    for (int i = 0; i < 8; ++i) w.advantageDamage[i] = 100;
    return w;
  }
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) UpdateEffects();
  }
  uint32_t shooter_ = 0;
};

TEST_F(WeaponShotsTest, StartFlashAtTheMuzzleLastsItsFrames) {
  WeaponRecord& w = Arm(5);
  const uint32_t target = MakeUnit(0, 1, 200, 100);
  // Success here means that nothing went wrong, not that an effect exists.
  EXPECT_TRUE(StartWeaponFlash(shooter_, target));  // no start frames: no flash
  EXPECT_TRUE(Active().empty());
  w.startFrames = 3;
  w.flashAtMuzzle = 1;
  // The shooter has direction 1, hence row 0: the muzzle lies at 100 + 7 and 100 - 9.
  gUnitTypes[0].weaponStart[0][0] = 7;
  gUnitTypes[0].weaponStart[0][1] = -9;
  ASSERT_TRUE(StartWeaponFlash(shooter_, target));
  const uint32_t e = EffectActiveHead();
  EXPECT_EQ(EffectAt(e).state, EFFECT_START_PHASE);
  EXPECT_EQ(EffectAt(e).x, 107);
  EXPECT_EQ(EffectAt(e).y, 91);
  // The frame goes 1, 2, 3 over three ticks, and the effect is freed on the tick that reaches
  // startFrames.
  Ticks(2);
  EXPECT_EQ(Active().size(), 1u);
  Ticks(1);
  EXPECT_TRUE(Active().empty());
  uint32_t spare = 0;
  // Takes every free record, so the next flash has none to use.
  while (EffectAlloc(spare)) {
  }
  EXPECT_FALSE(StartWeaponFlash(shooter_, target));
}

TEST_F(WeaponShotsTest, CloseCombatStrikesAtOnceWithoutAnEffect) {
  WeaponRecord& w = Arm(8);
  w.radius = 48;
  w.launchSound = 2;
  gWeaponFirstSound[8] = 40;
  const uint32_t target = MakeUnit(0, 1, 120, 100);
  // The result is not checked: for this kind it is the recorder's false.
  FireWeapon(shooter_, target, 8, 8);
  ASSERT_EQ(gStrikes.size(), 1u);
  EXPECT_EQ(gStrikes[0].target, target);
  EXPECT_EQ(gStrikes[0].radius, 48);
  EXPECT_EQ(gStrikes[0].amount, UnitDamageAgainst(shooter_, target));
  EXPECT_EQ(gStrikes[0].x, 120);
  ASSERT_EQ(gSounds.size(), 1u);
  // The weapon's first sound 40 plus its launch sound 2.
  EXPECT_EQ(gSounds[0], (std::pair<int32_t, uint32_t>{42, shooter_}));
  EXPECT_TRUE(Active().empty());
  // Its start flash still lasts its frames.
  w.startFrames = 3;
  ASSERT_TRUE(StartWeaponFlash(shooter_, target));
  Ticks(2);
  EXPECT_EQ(Active().size(), 1u);
  Ticks(1);
  EXPECT_TRUE(Active().empty());
}

TEST_F(WeaponShotsTest, StrikeFrameOneStrikesAtImpactAndAgainOnTheFirstHitTick) {
  WeaponRecord& w = Arm(5);
  // One tick may take up to 100 steps. The 50 pixels need about 25, so the shot lands in the first
  // tick and before its 66 steps run out.
  w.speed = 100;
  w.hitFrames = 3;
  w.strikeFrameCount = 2;
  w.strikeFrames[0] = 1;
  w.strikeFrames[1] = 1;  // a repeated entry strikes once
  const uint32_t target = MakeUnit(0, 1, 150, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 5, 5));
  Ticks(1);
  EXPECT_EQ(gStrikes.size(), 1u);  // the impact
  // The impact set the frame to 1, so the first hit tick matches strike frame 1 and then advances
  // to 2.
  Ticks(1);
  EXPECT_EQ(gStrikes.size(), 2u);  // frame 1 of the hit phase
  Ticks(1);
  EXPECT_EQ(gStrikes.size(), 2u);
  EXPECT_TRUE(Active().empty());  // frame 3 reached hitFrames
}

TEST_F(WeaponShotsTest, SpeedZeroFliesTheWholeWayInOneTick) {
  WeaponRecord& w = Arm(5);
  // The target is 80 pixels away, 40 steps, which fits into the 66 steps setup allows.
  w.speed = 0;
  w.hitFrames = 1;
  const uint32_t target = MakeUnit(0, 1, 180, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 5, 5));
  Ticks(1);
  const uint32_t e = EffectActiveHead();
  ASSERT_NE(e, 0u);
  // Impact and hit phase never share a tick, so even a single hit frame leaves the effect active
  // here.
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  EXPECT_EQ(EffectAt(e).x, 180);
  EXPECT_EQ(gStrikes.size(), 1u);
}

TEST_F(WeaponShotsTest, HomingShotThatNeverEntersTheBoxEndsUnstruck) {
  WeaponRecord& w = Arm(5);
  w.speed = 0;
  w.moveFlags = MISSILE_HOMING;
  gUnitTypes[2] = gUnitTypes[0];
  // With a negative width no position counts as inside, so the shot never arrives and its 100
  // homing steps run out.
  gUnitTypes[2].selectRect[2] = -1;  // a box nothing lies in
  const uint32_t target = MakeUnit(2, 1, 150, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 5, 5));
  Ticks(1);
  EXPECT_TRUE(Active().empty());
  EXPECT_TRUE(gStrikes.empty());
}

// Level 4: three bounces, four flights of 4/4, 3/4, 2/4 and 1/4 of the
// damage, each to a unit no earlier flight struck.
TEST_F(WeaponShotsTest, BoomerangBouncesThreeTimesAtLevelFour) {
  WeaponRecord& w = Arm(23);
  w.targetMask = 1;
  w.hitFrames = 2;
  UnitAt(shooter_).level = 4;
  std::vector<uint32_t> row;
  // Neighbours stand 40 apart. Half the range of 100 reaches the next unit but not the one 80
  // away, which forces the bounces to go along the row.
  for (int i = 0; i < 5; ++i) row.push_back(MakeUnit(0, 1, 200 + 40 * i, 100));
  ASSERT_TRUE(FireWeapon(shooter_, row[0], 23, 23));
  Ticks(20);
  ASSERT_EQ(gStrikes.size(), 4u);
  const int32_t full = UnitDamageAgainst(shooter_, row[0]);
  // 100 divides by 4 without a remainder, so the shares are exactly 100, 75, 50 and 25.
  ASSERT_EQ(full, 100);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gStrikes[i].target, row[i]) << i;
    // Later flights are launched from the struck unit but still credited to the first shooter.
    EXPECT_EQ(gStrikes[i].attacker, shooter_) << i;
    EXPECT_EQ(gStrikes[i].amount, full / 4 * (4 - i)) << i;
  }
  EXPECT_TRUE(Active().empty());
}

TEST_F(WeaponShotsTest, BounceCountByLevel) {
  Arm(23).targetMask = 1;
  const uint32_t target = MakeUnit(0, 1, 200, 100);
  struct Case {
    int32_t level;
    uint32_t bounces;
  };
  // The cases sit on both sides of the thresholds 2 and 4, and level 9 shows that the count stops
  // at 3.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
    UnitAt(shooter_).level = c.level;
    uint32_t e = 0;
    ASSERT_TRUE(FireWeaponEffect(shooter_, target, 23, 23, e));
    EXPECT_EQ(EffectAt(e).hitUnits[BOUNCES_LEFT], c.bounces) << c.level;
    EXPECT_EQ(EffectAt(e).hitUnits[BOUNCE_VICTIMS], 0u);
  }
}

// A boomerang that cannot reach its target is given up after flying
// farther than any map is wide, without striking.
TEST_F(WeaponShotsTest, BoomerangThatNeverArrivesEnds) {
  // Speed 0 lets the whole step allowance be used up within the single tick below.
  Arm(23).speed = 0;
  gWeaponTable[23].moveFlags = MISSILE_HOMING;
  gUnitTypes[2] = gUnitTypes[0];
  gUnitTypes[2].selectRect[2] = -1;
  const uint32_t target = MakeUnit(2, 1, 400, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 23, 23));
  Ticks(1);
  EXPECT_TRUE(Active().empty());
  EXPECT_TRUE(gStrikes.empty());
}

TEST_F(WeaponShotsTest, BeamStrikesOnceAndEndsWithItsShooter) {
  WeaponRecord& w = Arm(30);
  w.hitFrames = 5;
  const uint32_t target = MakeUnit(0, 1, 200, 130);
  uint32_t e = 0;
  ASSERT_TRUE(FireWeaponEffect(shooter_, target, 30, 30, e));
  // A beam has no flight, so it is in its hit phase as soon as it is made.
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  // For a beam, errorX and errorY hold the far end of the line.
  EXPECT_EQ(EffectAt(e).errorX, 200);
  EXPECT_EQ(EffectAt(e).errorY, 130);
  Ticks(1);
  ASSERT_EQ(gStrikes.size(), 1u);
  EXPECT_EQ(gStrikes[0].radius, 0);
  UnitAt(target).x = 260;
  Ticks(1);
  EXPECT_EQ(gStrikes.size(), 1u);
  EXPECT_EQ(EffectAt(e).errorX, 260);  // follows the target
  // Two of the five hit frames have played, so the effect ends here because of the shooter and not
  // by running out.
  UnitAt(shooter_).life |= LIFE_DEAD;
  Ticks(1);
  EXPECT_TRUE(Active().empty());
}

TEST_F(WeaponShotsTest, PlacedShotsStrikeOnceThenPlayTheirHitFrames) {
  for (int32_t kind : {34, 38}) {
    // A fresh pool for each kind, so Active sees the current shot alone.
    EffectPoolFresh();
    gStrikes.clear();
    WeaponRecord& w = Arm(kind);
    w.hitFrames = 3;
    w.strikeFrameCount = 1;
    w.strikeFrames[0] = 2;
    const uint32_t target = MakeUnit(0, 1, 220, 100);
    uint32_t e = 0;
    ASSERT_TRUE(FireWeaponEffect(shooter_, target, kind, kind, e));
    // Kind 34 sits on the target, kind 38 on the shooter.
    EXPECT_EQ(EffectAt(e).x, kind == 34 ? 220 : 100);
    Ticks(3);
    // One direct strike on the first tick, then one on the third, when the frame has gone from 0
    // to 2. That same tick reaches hitFrames and frees the effect.
    ASSERT_EQ(gStrikes.size(), 2u) << kind;
    EXPECT_EQ(gStrikes[0].radius, 0);
    EXPECT_TRUE(Active().empty());
  }
}

TEST_F(WeaponShotsTest, PoisonArrowHoldsItsVictim) {
  WeaponRecord& w = Arm(20);
  w.speed = 0;
  w.hitFrames = 1;
  // The hold applies to targets whose type carries this flag.
  gUnitTypes[0].targetFlags = 1u << 3;
  const uint32_t target = MakeUnit(0, 1, 160, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 20, 20));
  Ticks(1);
  EXPECT_EQ(gStrikes.size(), 1u);
  EXPECT_TRUE(UnitAt(target).life & LIFE_EFFECT_6);
  EXPECT_EQ(UnitAt(target).holdTicks, 11u);  // min(100 / 4 + 1, 11)
}

TEST_F(WeaponShotsTest, BubbleOnABubbledUnitRefreshesTheHoldAndEnds) {
  WeaponRecord& w = Arm(39);
  w.speed = 0;
  w.hitFrames = 12;
  const uint32_t target = MakeUnit(0, 1, 160, 100);
  ASSERT_TRUE(FireWeapon(shooter_, target, 39, 39));
  Ticks(1);
  EXPECT_TRUE(UnitAt(target).life & LIFE_EFFECT_17);
  EXPECT_EQ(Active().size(), 1u);
  EXPECT_TRUE(gStrikes.empty());  // a bubble deals no damage
  // Lowered by hand, so that a refresh by the second bubble can be seen.
  UnitAt(target).holdTicks = 3;
  ASSERT_TRUE(FireWeapon(shooter_, target, 39, 39));
  Ticks(1);
  EXPECT_EQ(Active().size(), 1u);
  // 2 x 100 + 1. The second effect renews the hold and frees itself, leaving the first one as the
  // only bubble.
  EXPECT_EQ(UnitAt(target).holdTicks, 201u);
  Ticks(20);  // loops while the unit is bubbled
  EXPECT_EQ(Active().size(), 1u);
  UnitAt(target).life &= ~LIFE_EFFECT_17;
  // The loop leaves the frame between 0 and 8, so twelve ticks reach frame 12 from wherever it
  // stopped.
  Ticks(12);
  EXPECT_TRUE(Active().empty());
}

TEST_F(WeaponShotsTest, TrailShotLeavesACopyEveryTick) {
  WeaponRecord& w = Arm(32);
  w.speed = 1;
  w.moveFrames = 2;
  const uint32_t target = MakeUnit(0, 1, 400, 100);
  uint32_t shot = 0;
  ASSERT_TRUE(FireWeaponEffect(shooter_, target, 32, 32, shot));
  Ticks(1);
  // The copy was allocated last, so it heads the active list.
  const uint32_t first = EffectActiveHead();
  ASSERT_NE(first, shot);
  EXPECT_EQ(EffectAt(first).state & EFFECT_TRAIL, EFFECT_TRAIL);
  // The copy is taken before the shot moves its one step of 2 pixels.
  EXPECT_EQ(EffectAt(first).x, EffectAt(shot).x - 2);  // left where the shot was
  Ticks(3);
  const std::vector<uint32_t> all = ActiveOfKind(32);
  // The shot and the copies of four ticks.
  ASSERT_EQ(all.size(), 5u);
  int trails = 0;
  for (uint32_t e : all) trails += (EffectAt(e).state & EFFECT_TRAIL) != 0;
  EXPECT_EQ(trails, 4);
  EXPECT_EQ(EffectAt(shot).frame, 0);  // the shot's own frame does not advance
  // A copy is not advanced in the tick that makes it, so after four ticks it has 3 steps, and 3 /
  // 2 gives frame 1.
  EXPECT_EQ(EffectAt(first).frame, 1);  // half speed: steps 3
  Ticks(1);
  // The first copy ended at 2 x moveFrames steps, and its record, last in,
  // is the tick's new copy.
  EXPECT_EQ(ActiveOfKind(32).size(), 5u);
  EXPECT_EQ(EffectActiveHead(), first);
  EXPECT_EQ(EffectAt(first).steps, 0);
}

TEST_F(WeaponShotsTest, FullPoolFailsTheFiringAfterTheSound) {
  WeaponRecord& w = Arm(5);
  w.launchSound = 0;
  const uint32_t target = MakeUnit(0, 1, 200, 100);
  uint32_t spare = 0;
  while (EffectAlloc(spare)) {
  }
  EXPECT_FALSE(FireWeapon(shooter_, target, 5, 5));
  // A missile plays its launch sound before asking for a record, so the sound is heard although
  // the firing fails.
  EXPECT_EQ(gSounds.size(), 1u);
  gSounds.clear();
  EXPECT_FALSE(FireWeapon(shooter_, target, 30, 30));
  EXPECT_TRUE(gSounds.empty());  // the beam sounds only once made
}

TEST_F(WeaponShotsTest, AirWeaponAgainstSkyTargets) {
  const uint32_t sky = MakeUnit(1, 1, 200, 100), ground = MakeUnit(0, 1, 200, 100);
  EXPECT_EQ(ChooseWeapon(3, 4, sky), 4);
  EXPECT_EQ(ChooseWeapon(3, 4, ground), 3);
}

}  // namespace
