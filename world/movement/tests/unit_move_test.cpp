#include <gtest/gtest.h>

#include "world/movement/arrival.h"
#include "world/movement/separation.h"
#include "world/movement/tests/walk_world.h"
#include "world/movement/unit_move.h"
#include "world/random/game_random.h"

namespace {

class UnitMoveTest : public WalkWorld {};

TEST_F(UnitMoveTest, ADestinationPastTheMapIsClampedAndTheStartDrawsAFrame) {
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_MOVE_START);
  UnitRecord& u = UnitAt(unit);
  u.targetX = 5000;
  u.targetY = -7;
  const uint32_t seed = gMapHeaderBlock.gameRandom.seed, draws = Draws();
  EXPECT_EQ(UnitMoveStart(unit), 3u);
  EXPECT_EQ(u.targetX, kCells * 32 - 32);
  EXPECT_EQ(u.targetY, 0);
  EXPECT_EQ(u.airTurns, 4u);
  EXPECT_EQ(u.moveMode, 2u);
  EXPECT_EQ(Draws(), draws + 1);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, 8u);
  gMapHeaderBlock.gameRandom.seed = seed;
  EXPECT_EQ(u.stateTimer, GameRandom(8));
  EXPECT_EQ(u.stateTimer, 2u);
  // A walking state keeps its frame; standing on the waypoint starts nothing.
  u.state = STATE_MOVE_WALK;
  u.stateTimer = 6;
  const uint32_t before = Draws();
  u.targetX = u.x;
  u.targetY = u.y;
  u.life |= LIFE_HOLD_POSITION;
  EXPECT_EQ(UnitMoveStart(unit), 0u);
  EXPECT_EQ(u.stateTimer, 6u);
  EXPECT_EQ(Draws(), before);
  EXPECT_TRUE(u.life & LIFE_HOLD_POSITION);
}

TEST_F(UnitMoveTest, WalkingFollowsTheTableAndStopsWithin31Pixels) {
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_MOVE_WALK);
  UnitRecord& u = UnitAt(unit);
  u.targetX = 100;
  u.targetY = 400;
  UnitMoveStart(unit);
  int steps = 0;
  while (UnitMoveStep(unit) != 0 && steps < 500) ++steps;
  EXPECT_EQ(u.x, 100);
  EXPECT_GE(u.y, 400 - 31);
  EXPECT_LE(u.y, 400);
  EXPECT_EQ(u.cellY, u.y & ~31);
  // A frame at or past the cycle starts it again.
  u.stateTimer = 200;
  u.targetY = 800;
  UnitMoveStart(unit);
  UnitMoveStep(unit);
  EXPECT_EQ(u.stateTimer, 0u);
}

TEST_F(UnitMoveTest, ABlockedStepUpTriesUpRightUpLeftRightLeftNeverBack) {
  // At the top right corner of cell (10, 10), heading up: the cells above
  // and beside are walled, only left stays open.
  Block(10, 9);
  Block(11, 9);
  Block(9, 9);
  Block(11, 10);
  const uint32_t unit = Spawn(kWalker, 10 * 32 + 31, 10 * 32 + 1, STATE_MOVE_WALK);
  UnitRecord& u = UnitAt(unit);
  u.wayX = u.targetX = 10 * 32 + 31;
  u.wayY = u.targetY = 2 * 32;
  u.direction = 1;
  EXPECT_EQ(UnitMoveStep(unit), 7u);
  EXPECT_EQ(u.x, 10 * 32 + 28);
  EXPECT_EQ(u.direction, 7u);
  // Coming from the right (heading 3), left would reverse: no way on.
  u.x = 10 * 32 + 31;
  u.direction = 3;
  EXPECT_EQ(UnitMoveStep(unit), 0u);
  EXPECT_EQ(u.direction, 3u);  // the last alternative tried
  EXPECT_EQ(u.x, 10 * 32 + 31);
}

TEST_F(UnitMoveTest, ADiagonalIntoACornerSlidesOnePixel) {
  SetWalker(kWalker, MOVE_CLASS_LAND, 40);
  for (auto [x, y] : {std::pair{12, 8}, {12, 10}, {10, 8}}) Block(x, y);
  const uint32_t unit = Spawn(kWalker, 350, 321, STATE_MOVE_WALK);
  UnitRecord& u = UnitAt(unit);
  u.wayX = u.targetX = 900;
  u.wayY = u.targetY = 0;
  u.direction = 2;
  EXPECT_EQ(UnitMoveStep(unit), 3u);
  EXPECT_EQ(u.x, 351);
  EXPECT_EQ(u.y, 321);
  // With the whole cell that way closed too there is no slide, and with the
  // last two alternatives walled no way on.
  Block(11, 9);
  Block(12, 11);
  Block(9, 8);
  u.x = 350;
  u.direction = 2;
  EXPECT_EQ(UnitMoveStep(unit), 0u);
}

TEST_F(UnitMoveTest, TheSpeedBonusLengthensMovingComponentsForPlayersOnly) {
  gUnitTypes[kWalker].moveStride[1][0][0] = 3;
  gUnitTypes[kWalker].moveStride[1][0][1] = 0;
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_IDLE, 3);
  gMapHeaderBlock.upgradeBonus[7][3][kWalker] = 2;
  StepVector s = UnitStepDelta(unit, 2);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, 0);
  s = UnitStepDelta(unit, 7);
  EXPECT_EQ(s.x, -5);
  UnitAt(unit).owner = 8;
  gMapHeaderBlock.upgradeBonus[7][0][kWalker] = 2;
  EXPECT_EQ(UnitStepDelta(unit, 7).x, -3);
  EXPECT_EQ(UnitStepDelta(unit, 9).x, 0);
}

TEST_F(UnitMoveTest, OnlyWalkingUnitsArePushedOnePixelApart) {
  const uint32_t idle = Spawn(kWalker, 200, 200), walker = Spawn(kWalker, 204, 200, STATE_MOVE_WALK);
  Spawn(kWalker, 201, 200, STATE_MOVE_WALK);  // idle units are on no push list
  const uint32_t same = Spawn(kWalker, 500, 500, STATE_MOVE_WALK), other = Spawn(kWalker, 500, 500, STATE_MOVE_WALK);
  UnitListsRebuild();
  GroundSeparate(idle);
  EXPECT_EQ(UnitAt(idle).x, 200);
  GroundSeparate(walker);
  EXPECT_EQ(UnitAt(walker).x, 205);
  EXPECT_EQ(UnitAt(walker).cellX, 192);
  // On one point: a random direction, drawn once.
  const uint32_t draws = Draws();
  GroundSeparate(same);
  EXPECT_EQ(Draws(), draws + 1);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, 8u);
  EXPECT_EQ(UnitAt(same).x, 499);
  EXPECT_EQ(UnitAt(same).y, 500);
  // Never onto a wall or off the map.
  Block(14, 15);
  UnitAt(other).x = 480;
  UnitAt(other).y = 500;
  UnitAt(same).x = 481;
  GroundSeparate(other);
  EXPECT_EQ(UnitAt(other).x, 480);
}

TEST_F(UnitMoveTest, AnIdleUnitOnAnotherStepsAsideUnlessThatOneDoes) {
  const uint32_t a = Spawn(kWalker, 300, 300), b = Spawn(kWalker, 303, 300);
  UnitListsRebuild();
  EXPECT_TRUE(OverlapToStepAside(a));
  EXPECT_EQ(UnitAt(a).state, STATE_STEP_ASIDE);
  EXPECT_EQ(UnitAt(a).target, b);
  EXPECT_FALSE(OverlapToStepAside(b));  // a steps aside already
  UnitAt(a).state = STATE_IDLE;
  UnitAt(b).life |= LIFE_EFFECT_27;
  EXPECT_FALSE(OverlapToStepAside(b));
  EXPECT_FALSE(OverlapToStepAside(Spawn(kFlier, 300, 300)));
}

}  // namespace

namespace {

class ArrivalTest : public WalkWorld {};

TEST_F(ArrivalTest, ArrivalTestsMeasureTheirOwnWay) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  // Target point: both axes within 32, unless dormant; the order point below 32.
  u.targetX = 132, u.targetY = 68;
  EXPECT_TRUE(UnitAtOrderPoint(unit));
  EXPECT_FALSE(UnitNearTarget(unit));  // without a target: 32 + 32 / 4 = 40 away
  u.dormant = 1;
  EXPECT_FALSE(UnitAtOrderPoint(unit));
  u.orderX = 131, u.orderY = 100;
  EXPECT_TRUE(UnitNearSecondPoint(unit));
  u.orderX = 132;
  EXPECT_FALSE(UnitNearSecondPoint(unit));
  // A target unit: 32 by the distance; a main building asks the worker's
  // reach rule (boxes of -8..8 scaled by three reach 24 pixels), never while
  // dormant.
  const uint32_t other = Spawn(kWalker, 124, 112);
  u.target = other;
  EXPECT_TRUE(UnitNearTarget(unit));  // 24 + 12 / 4 = 27
  UnitAt(other).x = 133;
  EXPECT_FALSE(UnitNearTarget(unit));
  UnitAt(other).type = 112;
  std::memcpy(gUnitTypes[112].collisionRect, gUnitTypes[kWalker].collisionRect, sizeof gUnitTypes[112].collisionRect);
  UnitAt(other).x = 120;
  EXPECT_FALSE(UnitNearTarget(unit));
  u.dormant = 0;
  EXPECT_TRUE(UnitNearTarget(unit));
  UnitAt(other).x = 133;
  EXPECT_FALSE(UnitNearTarget(unit));
  UnitAt(other).x = 120;
  // A target value that names no unit counts as none.
  u.target = 0x80000003;
  u.targetX = 100, u.targetY = 100;
  EXPECT_TRUE(UnitNearTarget(unit));
}

// The walker's box -8..8 grown by its offsets again spans -16..16; the
// target's box -8..8 touches it while the centres lie less than 24 apart on
// both axes. A target of another size counts with its own box.
TEST_F(ArrivalTest, BoxesTouchWithinTheGrownBoxAndNotEdgeToEdge) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  const uint32_t other = Spawn(kWalker, 100, 100);
  UnitAt(unit).target = other;
  const struct {
    int32_t dx, dy;
    bool touches;
  } kCases[] = {{23, 0, true}, {24, 0, false}, {-23, 0, true}, {-24, 0, false},
                {0, 23, true}, {0, -24, false}, {23, -23, true}, {23, 24, false}};
  for (const auto& c : kCases) {
    UnitAt(other).x = 100 + c.dx, UnitAt(other).y = 100 + c.dy;
    EXPECT_EQ(UnitBoxTouchesTarget(unit), c.touches) << c.dx << ", " << c.dy;
  }
  const int32_t wide[4] = {-40, -8, 80, 16};
  std::memcpy(gUnitTypes[kFlier].collisionRect, wide, sizeof wide);
  UnitAt(other).type = kFlier;
  UnitAt(other).x = 155, UnitAt(other).y = 100;  // its box starts at 115
  EXPECT_TRUE(UnitBoxTouchesTarget(unit));
  UnitAt(other).x = 156;
  EXPECT_FALSE(UnitBoxTouchesTarget(unit));
  UnitAt(unit).target = 0x80000003;  // names no unit
  EXPECT_FALSE(UnitBoxTouchesTarget(unit));
}

}  // namespace
