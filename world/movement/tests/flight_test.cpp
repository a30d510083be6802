/*
 * Checks the flight arithmetic alone and then whole ticks of UnitFlightStep on a single unit. The
 * fixture gives each test a fresh pool, cleared unit types, built direction tables and a 64 by 64
 * map with one Sky unit. Tests set up a situation with Place and SetSpeeds, run one or more ticks
 * and read the record back. Because the step keeps its mode and counters in that record, a test
 * that places the unit twice must clear by hand what the first run left behind.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "world/movement/flight.h"
#include "world/movement/unit_speed.h"
#include "world/random/game_random.h"
#include "world/services/direction_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/sorted_unit_list.h"
#include "world/map/cell_passable.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kFlier = 5;

class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    // UnitFlightStep gets its wanted facing through the direction services, so their tables are
    // built before any test flies.
    DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
    gMapProperties.width = gMapProperties.height = 64;
    UnitTypeRecord& t = gUnitTypes[kFlier];
    t.moveType = MOVE_CLASS_SKY;
    SetSpeeds(1, 1);
    t.frameCount[1] = 12;
    unit = UnitAlloc();
    UnitRecord& u = At();
    u.type = kFlier;
    u.state = 10;  // walking: the frame is kept
  }

  // Maximum speed and step value (the acceleration) of the type.
  static void SetSpeeds(int32_t maxSpeed, int32_t step) {
    gUnitTypes[kFlier].moveStride[2][0][0] = maxSpeed;
    gUnitTypes[kFlier].moveStride[2][1][0] = step;
  }
  UnitRecord& At() const { return UnitAt(unit); }
  // Leaves moveFlags, the accumulators, the float position and the turn count untouched, so they
  // carry over from an earlier step in the same test.
  void Place(int32_t x, int32_t y, int32_t tx, int32_t ty, uint32_t facing, uint32_t speed) {
    UnitRecord& u = At();
    u.x = x, u.y = y, u.targetX = tx, u.targetY = ty, u.direction = facing, u.airSpeed = speed;
  }

  uint32_t unit = 0;
};

TEST(FlightMathTest, VectorsBrakingAndSpeedForDistance) {
  EXPECT_EQ(MoveVector8(2).x, 2);
  EXPECT_EQ(MoveVector8(2).y, -2);
  EXPECT_EQ(MoveVector8(7).x, -4);
  EXPECT_EQ(MoveVector16(4).x, 3);
  EXPECT_EQ(MoveVector16(4).y, -1);
  EXPECT_EQ(MoveVector16(16).x, -1);
  EXPECT_EQ(MoveVector8(0).x, 0);
  EXPECT_EQ(MoveVector16(17).y, 0);
  EXPECT_EQ(BrakeDistance(3, 2), 12);
  EXPECT_EQ(BrakeDistance(0, 5), 0);
  struct Case {
    int32_t d, a, speed;
  };
  // At a = 2 the speed rises at 5 and 11, so the cases sit on both sides of each edge. Step values
  // 0 and -3 must give the same as 1, and a negative distance gives speed 0.
  for (const Case c : {Case{0, 2, 0}, Case{4, 2, 1}, Case{5, 2, 2}, Case{10, 2, 2}, Case{11, 2, 3}, Case{12, 2, 3},
                       Case{100, 1, 13}, Case{100, 0, 13}, Case{100, -3, 13}, Case{-5, 1, 0}})
    EXPECT_EQ(SpeedForDistance(c.d, c.a), c.speed) << c.d << " " << c.a;
}

TEST(FlightMathTest, LineStepsAreTheAbsoluteCosineAndSineOfTheLine) {
  double sx = 0, sy = 0;
  FlightLineSteps(10.0f, 10.0f, 10, 500, sx, sy);
  EXPECT_EQ(sx, 0.0);
  EXPECT_EQ(sy, 1.0);
  // A 3-4-5 triangle of length 50: 30 / 50 and 40 / 50. The target lies upward, yet the sine comes
  // out positive.
  FlightLineSteps(0.0f, 0.0f, 30, -40, sx, sy);
  EXPECT_EQ(sx, 0.6);
  EXPECT_EQ(sy, 0.8);
  FlightLineSteps(100.5f, 7.25f, -3, 7, sx, sy);
  EXPECT_NEAR(sx * sx + sy * sy, 1.0, 1e-15);
  EXPECT_GT(sx, 0.99);
}

TEST_F(FlightTest, ATargetStraightBehindTurnsClockwise) {
  // The wanted facing is 5, four steps either way of eight, so the tie rule decides. With sixteen
  // facings it is 9, again exactly half way round.
  Place(1000, 1000, 1000, 1500, 1, 0);  // facing up, the target straight down
  EXPECT_EQ(UnitFlightStep(unit), 2u);
  EXPECT_EQ(At().airTurns, 1u);
  gUnitTypes[kFlier].moveMethod = 1;  // sixteen facings: 1 turns to 2 as well
  Place(1000, 1000, 1000, 1500, 1, 0);
  At().airTurns = 0;
  EXPECT_EQ(UnitFlightStep(unit), 2u);
  // From 2 to 1 is fifteen steps clockwise of sixteen, more than half, so the turn goes back.
  Place(1000, 1000, 1000, 500, 2, 0);  // target up: back counter-clockwise
  EXPECT_EQ(UnitFlightStep(unit), 1u);
}

TEST_F(FlightTest, QuarterPixelsMoveOnlyPastOnePixel) {
  // Facing 2, target down-left: the unit turns to 3 and gathers exactly 4
  // quarter pixels, which do not move it; a second 4 moves it 2 pixels.
  Place(1000, 1000, 0, 2000, 2, 1);
  EXPECT_EQ(UnitFlightStep(unit), 3u);
  EXPECT_EQ(At().x, 1000);
  EXPECT_EQ(At().airSubX, 4);
  Place(1000, 1000, 0, 2000, 2, 1);
  At().airSubX = 4;
  EXPECT_EQ(UnitFlightStep(unit), 3u);
  EXPECT_EQ(At().x, 1002);
  EXPECT_EQ(At().airSubX, 0);
  // Negative amounts truncate toward zero and keep their sign.
  Place(1000, 1000, 2000, 0, 6, 3);
  // The unit turns to 7, vector (-4, 0), and r = 3 adds -12: -15 quarters are -3 pixels with -3
  // left over.
  At().airSubX = -3;
  SetSpeeds(3, 1);
  EXPECT_EQ(UnitFlightStep(unit), 7u);
  EXPECT_EQ(At().x, 997);
  EXPECT_EQ(At().airSubX, -3);
}

TEST_F(FlightTest, TenTurnsWithoutFacingTheTargetStop) {
  Place(1000, 1000, 1000, 1500, 1, 4);
  // The next turn is the tenth. It stops the unit before the move, although the speed was 4 and
  // the target is still far away.
  At().airTurns = 9;
  EXPECT_EQ(UnitFlightStep(unit), 0u);
  EXPECT_EQ(At().airSpeed, 0u);
  EXPECT_EQ(At().airTurns, 0u);
}

TEST_F(FlightTest, BrakingStartsBelowTheBrakeDistance) {
  SetSpeeds(3, 2);
  // Facing the target in straight-line mode at speed 6 (r = 3): distance 15
  // before, 12 after the move: full speed stays wanted.
  Place(100, 100, 115, 100, 3, 6);
  // The brake distance of speed 3 at step 2 is 12, and 12 is not below it, so the wanted airSpeed
  // stays 3 x 2 = 6.
  EXPECT_EQ(UnitFlightStep(unit), 3u);
  EXPECT_EQ(At().x, 103);
  EXPECT_EQ(At().airSpeed, 6u);
  // 10 after the move: speed 2 may stop in time, so the step drops one.
  Place(100, 100, 113, 100, 3, 6);
  // Without this the unit would still be in straight-line mode and fly on from the old float
  // position 103 instead of the new 100. Speed 2 then asks for airSpeed 4, and one tick lowers 6
  // only to 5.
  At().moveFlags = 0;
  EXPECT_EQ(UnitFlightStep(unit), 3u);
  EXPECT_EQ(At().airSpeed, 5u);
}

TEST_F(FlightTest, StraightFlightFloatsArePinnedBitForBit) {
  SetSpeeds(4, 1);
  // Facing 4 already points at the target, so the first tick enters straight-line mode without a
  // turn.
  Place(100, 100, 900, 537, 4, 0);
  std::vector<uint32_t> bits;
  for (int i = 0; i < 40; ++i) {
    UnitFlightStep(unit);
    bits.push_back(std::bit_cast<uint32_t>(At().flightX));
    bits.push_back(std::bit_cast<uint32_t>(At().flightY));
  }
  EXPECT_EQ(At().x, static_cast<int32_t>(At().flightX));
  EXPECT_EQ(bits.size(), 80u);
  // 231.64024 and 171.90839 after 40 ticks, speed rising to 4.
  EXPECT_EQ(bits[78], 0x4367A3E7u) << std::hex << bits[78];
  EXPECT_EQ(bits[79], 0x432BE88Cu) << std::hex << bits[79];
  EXPECT_EQ(At().x, 231);
  EXPECT_EQ(At().y, 171);
  // It flies on, brakes and stops next to the target with speed 0.
  int ticks = 0;
  while (UnitFlightStep(unit) != 0 && ticks < 1000) ++ticks;
  EXPECT_LT(ticks, 1000);
  // 9 is the largest distance at which an overshooting straight flight stops.
  EXPECT_LE(UnitDistance(At().x, At().y, 900, 537), 9);
  EXPECT_EQ(At().airSpeed, 0u);
  EXPECT_EQ(At().cellX, At().x & ~31);
}

TEST_F(FlightTest, ResetDrawsAFrameOnlyOutsideWalkingStates) {
  UnitRecord& u = At();
  // The extra bit shows that the reset clears the straight-line flag alone.
  u.moveFlags = MOVE_STRAIGHT_LINE | 1;
  u.airSubX = 3, u.airSubY = -2, u.airTurns = 5, u.flightX = 2.5f, u.stateTimer = 99;
  const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
  UnitFlightReset(unit);
  EXPECT_EQ(u.moveFlags, 1u);
  EXPECT_EQ(u.airSubX, 0);
  EXPECT_EQ(u.airTurns, 0u);
  EXPECT_EQ(u.flightX, 0.0f);
  EXPECT_EQ(u.stateTimer, 99u);
  // An unchanged draw count matters as much as the kept frame: an extra draw would shift the
  // random numbers that follow.
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws);
  u.state = 1;
  gMapHeaderBlock.gameRandom.seed = 12345;
  UnitFlightReset(unit);
  // The bound is the frameCount[1] of 12 from SetUp; with the seed fixed, the frame drawn is
  // repeatable.
  EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, 12u);
  EXPECT_EQ(u.stateTimer, 9u);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws + 1);
}

TEST_F(FlightTest, MaximumSpeedTakesBonusesOnlyForPlayers) {
  SetSpeeds(5, 1);
  gMapHeaderBlock.upgradeBonus[7][2][kFlier] = 3;
  gMagicTable[34].defenceEffect = 4;
  At().owner = 2;
  // 5 + 3 from the upgrade; haste then adds the 4 set above, which makes 12.
  EXPECT_EQ(UnitMaxSpeed(unit), 8);
  EXPECT_EQ(UnitSpeedBonus(unit), 3);
  At().status = STATUS_HASTE;
  EXPECT_EQ(UnitMaxSpeed(unit), 12);
  EXPECT_EQ(UnitSpeedBonus(unit), 7);
  At().owner = 8;  // no bonus at all, haste included, as in ground steps
  EXPECT_EQ(UnitMaxSpeed(unit), 5);
  EXPECT_EQ(UnitSpeedBonus(unit), 0);
}

}  // namespace
