/*
 * Tests the measures that the targeting rules build on: centres and the distance between them,
 * sight range, facings, and nearness to a unit or an order point. It shares the targeting fixture.
 */
#include "world/services/direction_tables.h"
#include "world/targeting/tests/targeting_fixture.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_facing.h"
#include "world/targeting/unit_sight_range.h"

namespace {

using UnitMeasuresTest = TargetingFixture;

TEST_F(UnitMeasuresTest, CentresAreTheSelectionBoxMiddleRoundedDown) {
  // Odd sizes show the rounding: 21 halves to 10 and 41 to 20, which puts the centre at (500,
  // 389).
  const int32_t box[4] = {-10, -31, 21, 41};
  std::memcpy(gUnitTypes[kTower].selectRect, box, sizeof box);
  const uint32_t t = Spawn(kTower, 0, 500, 400);
  const MapPoint c = UnitCentre(t);
  EXPECT_EQ(c.x, 500 - 10 + 10);
  EXPECT_EQ(c.y, 400 - 31 + 20);
  const uint32_t u = Spawn(kFighter, 1, 600, 389);  // centre (600, 389)
  EXPECT_EQ(UnitCentreDistance(t, u), 100 + 0 / 4);
  EXPECT_EQ(UnitCentreDistance(u, t), 100);
}

TEST_F(UnitMeasuresTest, SightAddsTheOwnersUpgradeButNeutralsGetNone) {
  gUnitTypes[kFighter].sight = 200;
  gMapHeaderBlock.upgradeBonus[8][2][kFighter] = 30;
  // A decoy: if a neutral owner or player 3 were given player 0's entry, the sight would come out
  // as 1200.
  gMapHeaderBlock.upgradeBonus[8][0][kFighter] = 1000;
  EXPECT_EQ(UnitSightRange(Spawn(kFighter, 2, 0, 0)), 230);
  EXPECT_EQ(UnitSightRange(Spawn(kFighter, 8, 0, 0)), 200);
  EXPECT_EQ(UnitSightRange(Spawn(kFighter, 3, 0, 0)), 200);
}

TEST_F(UnitMeasuresTest, FacingsLoadDistanceAndTheOrderPoint) {
  // Facings are looked up in these tables, so they have to be built before the first FaceTarget.
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  const uint32_t a = Spawn(kFighter, 0, 300, 300), b = Spawn(kFighter, 1, 332, 300), c = Spawn(kFighter, 1, 332, 304);
  // Facing 1 is straight up and the numbers run clockwise, so right is 3 and left is 7.
  EXPECT_EQ(FaceTarget(a, b), 3);
  EXPECT_EQ(FaceTarget(b, a), 7);
  EXPECT_EQ(FacingBetweenPoints({10, 10}, {10, -50}), 1);
  EXPECT_TRUE(WithinLoadDistance(a, b));   // 32
  EXPECT_FALSE(WithinLoadDistance(a, c));  // 32 + 4 / 4 = 33
  UnitRecord& r = UnitAt(a);
  r.targetX = 300, r.targetY = 301;
  EXPECT_FALSE(AtOrderPoint(a));
  r.targetY = 300;
  EXPECT_TRUE(AtOrderPoint(a));
}

}  // namespace
