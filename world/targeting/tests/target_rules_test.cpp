/*
 * Checks who may be attacked and from how far, by placing units at hand-worked coordinates and
 * comparing the answers of UnitTargetInRange, UnitCanAttackTarget and their helpers. The tests
 * change the shared type, weapon, terrain and fog tables directly, and the rules read them when
 * called, so one pair of units can be asked again after an edit. Most distances sit exactly on a
 * limit or one pixel past it, which pins down whether the compare is inclusive.
 */
#include "world/targeting/target_rules.h"
#include "world/targeting/tests/targeting_fixture.h"

namespace {

using TargetRulesTest = TargetingFixture;

TEST_F(TargetRulesTest, CloseCombatReachesSixteenPixelsOutButNotSeventeen) {
  // A 16 x 16 box centred on the attacker reaches 16 pixels from its position;
  // the target's own box starts 8 pixels before its position.
  const uint32_t a = Spawn(kFighter, 0, 400, 400);
  // The target's box starts at 424 - 8 = 416, exactly 16 from the attacker at 400; the next one
  // starts at 417 and misses by a pixel.
  const uint32_t near = Spawn(kFighter, 1, 400 + 16 + 8, 400);
  const uint32_t far = Spawn(kFighter, 1, 400 + 17 + 8, 400);
  const uint32_t below = Spawn(kFighter, 1, 400, 400 + 16 + 8);
  // This box ends at x = 376 + 8 = 384 and y = 375 + 8 = 383, so it is 16 away across but 17 away
  // down. One axis in reach is not enough.
  const uint32_t corner = Spawn(kFighter, 1, 400 - 24, 400 - 25);
  EXPECT_EQ(UnitTargetInRange(a, near), TargetRange::InRange);
  EXPECT_EQ(UnitTargetInRange(a, far), TargetRange::OutOfRange);
  EXPECT_EQ(UnitTargetInRange(a, below), TargetRange::InRange);
  EXPECT_EQ(UnitTargetInRange(a, corner), TargetRange::OutOfRange);
}

TEST_F(TargetRulesTest, MissilesCompareCentresWithTheAttackRangeWhateverTheTargetsSize) {
  const uint32_t a = Spawn(kArcher, 0, 400, 400);
  // The archer's range is 100, so a centre distance of 100 still hits and 101 does not.
  const uint32_t small = Spawn(kFighter, 1, 500, 400), beyond = Spawn(kFighter, 1, 501, 400);
  // -200 + 400 / 2 = 0, which keeps the centre on the position while the near edge comes 200
  // pixels closer. A rule that measured to the edge would accept the tower at 101 too.
  const int32_t big[4] = {-200, -200, 400, 400};  // same centre as its position
  std::memcpy(gUnitTypes[kTower].selectRect, big, sizeof big);
  std::memcpy(gUnitTypes[kTower].collisionRect, big, sizeof big);
  const uint32_t large = Spawn(kTower, 1, 500, 400), largeBeyond = Spawn(kTower, 1, 400, 501);
  EXPECT_EQ(UnitTargetInRange(a, small), TargetRange::InRange);
  EXPECT_EQ(UnitTargetInRange(a, beyond), TargetRange::OutOfRange);
  EXPECT_EQ(UnitTargetInRange(a, large), TargetRange::InRange);
  EXPECT_EQ(UnitTargetInRange(a, largeBeyond), TargetRange::OutOfRange);
}

TEST_F(TargetRulesTest, TheContactBuildingTakesPositionsInsideItsBoxEdgesIncluded) {
  // The fixture gives this type the bow; with the club it fights by contact, and its box rather
  // than a range decides.
  gUnitTypes[kContact].groundWeapon = kClub;
  const uint32_t a = Spawn(kContact, 0, 400, 400);
  EXPECT_EQ(UnitTargetInRange(a, Spawn(kFighter, 1, 408, 392)), TargetRange::InRange);
  // Only the target's position counts here: a fighter at 409 has a box starting at 401, well
  // inside, and is still out of range.
  EXPECT_EQ(UnitTargetInRange(a, Spawn(kFighter, 1, 409, 400)), TargetRange::OutOfRange);
  // The box runs from 400 - 8 = 392 to 392 + 16 = 408, and both end values belong to it.
  EXPECT_TRUE(PointInCollisionBox(a, 392, 408));
  EXPECT_FALSE(PointInCollisionBox(a, 391, 400));
  // Unsigned compares: a box reaching left of x = 0 wraps and holds nothing.
  const uint32_t edge = Spawn(kContact, 0, 4, 400);
  // The left edge is 4 - 8 = -4, which as an unsigned number is 4294967292, so even x = 0 compares
  // as lying before it.
  EXPECT_FALSE(PointInCollisionBox(edge, 0, 400));
}

TEST_F(TargetRulesTest, AFlyerOverWaterEscapesCloseCombatButNotMissiles) {
  const uint32_t fighter = Spawn(kFighter, 0, 400, 400), archer = Spawn(kArcher, 0, 380, 400);
  // The two flyers stand in different cells, (13, 12) and (12, 13), so turning one cell to water
  // leaves the other on ground.
  const uint32_t overWater = Spawn(kFlyer, 1, 420, 410), overGround = Spawn(kFlyer, 1, 400, 420);
  gMapTerrain[MapCellIndex(420 / 32, 410 / 32)] = TERRAIN_WATER_PASSABLE;
  EXPECT_FALSE(UnitCanAttackTarget(fighter, overWater));
  // The flyer is near enough for the club, so Invalid shows that the target is refused for what it
  // is and not for its distance.
  EXPECT_EQ(UnitTargetInRange(fighter, overWater), TargetRange::Invalid);
  EXPECT_TRUE(UnitCanAttackTarget(archer, overWater));
  EXPECT_EQ(UnitTargetInRange(archer, overWater), TargetRange::InRange);
  EXPECT_TRUE(UnitCanAttackTarget(fighter, overGround));
  // A Water attacker fighting hand to hand reaches only the one over water.
  gUnitTypes[kFighter].moveType = 4;
  EXPECT_TRUE(UnitCanAttackTarget(fighter, overWater));
  EXPECT_FALSE(UnitCanAttackTarget(fighter, overGround));
}

TEST_F(TargetRulesTest, InvalidAndOutOfRangeCases) {
  // One row of the table: an edit applied after both units are placed, and the answer expected
  // then. The lambdas capture nothing, which is what lets them convert to a plain function
  // pointer.
  struct Case {
    const char* what;
    void (*change)(UnitRecord& attacker, UnitRecord& target);
    TargetRange result;
  };
  // The first row proves that the placement itself is in range, so each later result comes from
  // its edit. A dormant attacker gives OutOfRange, but with a dead target the answer is Invalid:
  // the target's own faults take precedence. The fog value 0x1FE lacks bit 0, the only bit in
  // player 0's vision mask, and the mask 0x1E lacks bit 0 of the fixture's 0x1F.
  const Case cases[] = {
      {"as placed", [](UnitRecord&, UnitRecord&) {}, TargetRange::InRange},
      {"dead", [](UnitRecord&, UnitRecord& t) { t.life = 1u << 2; }, TargetRange::Invalid},
      {"out of the world", [](UnitRecord&, UnitRecord& t) { t.life = 1u << 7; }, TargetRange::Invalid},
      {"cannot be attacked", [](UnitRecord&, UnitRecord& t) { t.life = 1u << 29; }, TargetRange::Invalid},
      {"dormant attacker", [](UnitRecord& a, UnitRecord&) { a.dormant = 1; }, TargetRange::OutOfRange},
      {"dormant attacker, dead target", [](UnitRecord& a, UnitRecord& t) { a.dormant = 1, t.life = 4; },
       TargetRange::Invalid},
      {"cell not seen now",
       [](UnitRecord&, UnitRecord& t) { gFogGrid3[MapCellIndex(t.cellX >> 5, t.cellY >> 5)] = 0x1FE; },
       TargetRange::Invalid},
      {"cloaked, undetected", [](UnitRecord&, UnitRecord& t) { t.status = 0x40; }, TargetRange::Invalid},
      {"cloaked, detected", [](UnitRecord&, UnitRecord& t) {
         t.status = 0x40;
         // The only difference from the row before is this bit on the target's cell, and it turns
         // Invalid into InRange.
         gFogGrid1[MapCellIndex(t.cellX >> 5, t.cellY >> 5)] = 1u << 18;
       }, TargetRange::InRange},
      {"class the weapon cannot hit", [](UnitRecord&, UnitRecord&) { gWeaponTable[kClub].targetMask = 0x1E; },
       TargetRange::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Google Test runs SetUp once per test, not per row; calling it again keeps one row's fog or
    // weapon edit from reaching the next.
    SetUp();
    const uint32_t a = Spawn(kFighter, 0, 400, 400), t = Spawn(kFighter, 1, 420, 400);
    c.change(UnitAt(a), UnitAt(t));
    EXPECT_EQ(UnitTargetInRange(a, t), c.result);
  }
  const uint32_t a = Spawn(kFighter, 0, 400, 400);
  // Values that name no unit must come back as Invalid, the same answer a dead target gets.
  EXPECT_EQ(UnitTargetInRange(a, 0), TargetRange::Invalid);
  EXPECT_EQ(UnitTargetInRange(a, 465), TargetRange::Invalid);
  EXPECT_EQ(UnitTargetInRange(a, 2048 * 464), TargetRange::Invalid);
}

TEST_F(TargetRulesTest, DeadTargetsAndTheSearchRange) {
  const uint32_t t = Spawn(kFighter, 1, 10, 10);
  EXPECT_FALSE(TargetIsDead(t));
  UnitAt(t).life = 4;
  EXPECT_TRUE(TargetIsDead(t));
  EXPECT_TRUE(TargetIsDead(7)) << "an offset naming no record";
  gUnitTypes[kFighter].detection = 250;
  // Row 8 is the bonus that UnitSightRange adds for the owner. The search range must stay at 250
  // and not become 349.
  gMapHeaderBlock.upgradeBonus[8][1][kFighter] = 99;
  EXPECT_EQ(UnitSearchRange(t), 250);
}

}  // namespace
