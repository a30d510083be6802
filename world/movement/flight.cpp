/*
 * Steers and moves a flier by one tick, in one of two modes. Until the unit faces its target,
 * UnitFlightStep turns it by one facing and moves it along that facing's vector; from then on it
 * flies the straight line from a float position taken at that moment. Both modes take their pace
 * from airSpeed, which is adjusted after the move and so acts one tick later. Mode, float
 * position, accumulators and turn count stay in the unit record between ticks, and UnitFlightReset
 * must clear the mode before the unit can turn again.
 */
#include "world/movement/flight.h"

#include <algorithm>
#include <cmath>

#include "world/movement/unit_speed.h"
#include "world/orders/state_tables.h"
#include "world/random/game_random.h"
#include "world/services/direction_tables.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr FlightVector kVectors8[8] = {{0, -4}, {2, -2}, {4, 0}, {2, 2}, {0, 4}, {-2, 2}, {-4, 0}, {-2, -2}};
constexpr FlightVector kVectors16[16] = {{0, -4}, {1, -3}, {2, -2}, {3, -1}, {4, 0},  {3, 1},   {2, 2},   {1, 3},
                                         {0, 4},  {-1, 3}, {-2, 2}, {-3, 1}, {-4, 0}, {-3, -1}, {-2, -2}, {-1, -3}};
constexpr uint32_t kMaxTurns = 10;
constexpr int32_t kStopNear = 9;  // pixels: a straight flight that overshoots this close stops

// +1 clockwise, -1 counter-clockwise, 0 when facing the wanted way.
int32_t Turn(uint32_t facing, int32_t wanted, int32_t n) {
  // The second % n is needed because % keeps the sign of a negative difference: from 8 to 1 of 8,
  // -7 becomes 1, clockwise. A half turn (d = 4 of 8) also goes clockwise.
  const int32_t d = ((wanted - static_cast<int32_t>(facing)) % n + n) % n;
  if (d == 0) return 0;
  return d <= n / 2 ? 1 : -1;
}

// Returns 0 so that UnitFlightStep can pass it on as its own "stopped" result. The cell origin is
// rounded down to a multiple of 32 (x = 100 gives 96); the straight-line flag and the accumulators
// are left as they are.
uint32_t Stop(UnitRecord& u) {
  u.cellX = u.x & ~31;
  u.cellY = u.y & ~31;
  u.airSpeed = 0;
  u.airTurns = 0;
  return 0;
}

// Moves the position by whole pixels of the accumulator once it holds more
// than one; the rest stays, its sign kept. The position stays on the map.
void AdvanceAxis(int32_t& pos, int32_t& acc, int32_t size) {
  // Exactly 4 quarters wait for the next tick; 5 move one pixel and leave 1, -5 move one back and
  // leave -1.
  if (acc <= 4 && acc >= -4) return;
  pos += acc / 4;
  acc %= 4;
  pos = std::clamp(pos, 0, size * MAP_CELL_PIXELS - 1);
}

}  // namespace

// The subtraction is unsigned, so facing 0 wraps to a huge value and the one comparison rejects it
// too.
FlightVector MoveVector8(uint32_t facing) { return facing - 1 < 8 ? kVectors8[facing - 1] : FlightVector{0, 0}; }
FlightVector MoveVector16(uint32_t facing) {
  return facing - 1 < 16 ? kVectors16[facing - 1] : FlightVector{0, 0};
}

int32_t BrakeDistance(int32_t n, int32_t a) { return a * n * (n + 1) / 2; }

int32_t SpeedForDistance(int32_t d, int32_t a) {
  if (a < 1) a = 1;
  int32_t c = 1;
  // Speed n is reached at BrakeDistance(n, a) - a + 1: for a = 2 at distances 1, 5 and 11. The sum
  // is 64-bit so that it can pass a d near the 32-bit limit.
  for (int64_t s = 1; s <= d; s += int64_t{a} * c) ++c;
  return c - 1;
}

void FlightLineSteps(float fx, float fy, int32_t tx, int32_t ty, double& sx, double& sy) {
  // Also catches a start that lies on the target, where the length below would be zero.
  if (static_cast<float>(tx) == fx) {
    sx = 0;
    sy = 1;
    return;
  }
  // |cos| and |sin| of atan(dy / dx) are |dx| and |dy| over the length.
  const double dx = static_cast<double>(tx) - fx, dy = static_cast<double>(fy) - ty;
  const double length = std::sqrt(dx * dx + dy * dy);
  sx = std::fabs(dx) / length;
  sy = std::fabs(dy) / length;
}

uint32_t UnitFlightStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const bool sixteen = t.moveMethod != 0;
  const int32_t n = sixteen ? 16 : 8, tx = u.targetX, ty = u.targetY;
  const int32_t wanted = sixteen ? VectorToFacing16(u.x, u.y, tx, ty) : VectorToFacing(u.x, u.y, tx, ty);
  const int32_t turn = Turn(u.direction, wanted, n);
  if (turn == 0) {
    if ((u.moveFlags & MOVE_STRAIGHT_LINE) == 0) {
      u.moveFlags |= MOVE_STRAIGHT_LINE;
      // The line's start is taken once, on entering the mode; taking it again each tick would drop
      // the fraction of a pixel gathered so far.
      u.airSubX = u.airSubY = 0;
      u.flightX = static_cast<float>(u.x);
      u.flightY = static_cast<float>(u.y);
    }
  } else if ((u.moveFlags & MOVE_STRAIGHT_LINE) == 0) {
    // A turn is one step, so a flight in straight-line mode never turns.
    u.direction = static_cast<uint32_t>(((static_cast<int32_t>(u.direction) - 1 + turn) % n + n) % n + 1);
    // The count runs on over ticks until Stop or UnitFlightReset clears it, which ends a flight
    // that circles its target.
    if (++u.airTurns >= kMaxTurns) return Stop(u);
  }

  const int32_t a = std::max(t.moveStride[2][1][0], 1);
  // Whole speed steps only: airSpeed 5 at a = 2 moves like 4, with r = 2. A unit at rest has r = 0
  // and gains speed before it first moves.
  const int32_t r = static_cast<int32_t>(u.airSpeed / static_cast<uint32_t>(a));
  const int32_t d0 = UnitDistance(u.x, u.y, tx, ty);
  if ((u.moveFlags & MOVE_STRAIGHT_LINE) == 0) {
    const FlightVector v = sixteen ? MoveVector16(u.direction) : MoveVector8(u.direction);
    int32_t subX = u.airSubX + v.x * r, subY = u.airSubY + v.y * r;
    int32_t x = u.x, y = u.y;
    AdvanceAxis(x, subX, gMapProperties.width);
    AdvanceAxis(y, subY, gMapProperties.height);
    u.x = x;
    u.y = y;
    u.airSubX = subX;
    u.airSubY = subY;
    u.cellX = x & ~31;
    u.cellY = y & ~31;
    const int32_t d1 = UnitDistance(u.x, u.y, tx, ty);
    // Stops a unit that was on the target and has just moved one pixel off it.
    if (d1 <= 1 && d1 > d0) return Stop(u);
  } else {
    double sx, sy;
    FlightLineSteps(u.flightX, u.flightY, tx, ty, sx, sy);
    sx *= r;
    sy *= r;
    const float fx = u.flightX, fy = u.flightY;
    // The steps carry no sign, so each axis takes its own from the side the target lies on; after
    // an overshoot this leads back.
    if (u.x != tx) u.flightX = static_cast<float>(fx + (tx > fx ? sx : -sx));
    if (static_cast<float>(ty) != fy) u.flightY = static_cast<float>(fy + (ty > fy ? sy : -sy));
    u.x = static_cast<int32_t>(u.flightX);
    u.y = static_cast<int32_t>(u.flightY);
    const int32_t d1 = UnitDistance(u.x, u.y, tx, ty);
    // A distance that grew means the target was passed. Stop sets the cell origin itself, so
    // returning before the lines below is fine.
    if (d1 > d0 && d1 <= kStopNear) return Stop(u);
    u.cellX = u.x & ~31;
    u.cellY = u.y & ~31;
  }

  const int32_t d = UnitDistance(u.x, u.y, tx, ty);
  int32_t m = UnitMaxSpeed(unit);
  if (d < BrakeDistance(m, a)) m = SpeedForDistance(d, a);
  // At distance 0 SpeedForDistance gives 0, so arriving on the exact point stops the unit at once,
  // whatever its speed.
  if (m <= 0) return Stop(u);
  const int32_t wantedSpeed = m * a, speed = static_cast<int32_t>(u.airSpeed);
  if (speed < wantedSpeed) u.airSpeed += 1;
  else if (speed > wantedSpeed) u.airSpeed -= 1;
  if (u.airSpeed == 0) return Stop(u);
  return u.direction;
}

void UnitFlightReset(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // Needed before a new target: in this mode the facing is never changed.
  u.moveFlags &= ~MOVE_STRAIGHT_LINE;
  u.airSubX = u.airSubY = 0;
  u.flightX = u.flightY = 0;
  u.airTurns = 0;
  if ((UnitOrderFlags(unit) & STATE_FLAG_WALKING) == 0)
    u.stateTimer = GameRandom(static_cast<uint32_t>(gUnitTypes[u.type].frameCount[1]));
}
