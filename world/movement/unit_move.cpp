/*
 * Moves a unit one step per call towards a waypoint, and from there to its destination.
 * UnitMoveStart clamps the destination, has UnitPathRequest choose the waypoint and sets the
 * direction, so it must run before the first UnitMoveStep. Each step keeps the current direction
 * inside a cell, turns towards the waypoint at a cell border, and falls back on Detour when the
 * cell ahead is closed. The waypoint, direction and walk frame live in the unit record between
 * calls. Sky units branch off to the flight code in both functions.
 */
#include "world/movement/unit_move.h"

#include <algorithm>

#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/movement/flight.h"
#include "world/movement/unit_speed.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/path/path_search.h"
#include "world/random/game_random.h"
#include "world/state/map_properties_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kWalkFrames = 64;
// Real directions are 1 to 8, which leaves 0 and 99 free as markers inside the detour rows.
constexpr uint32_t kSlide = 0;
constexpr uint32_t kNone = 99;
constexpr int32_t kArrived = 32;

// The alternatives of a blocked direction, in order, with the slide's place.
constexpr uint32_t kDetours[8][5] = {
    {2, 8, 3, 7, kNone}, {3, 1, kSlide, 4, 8}, {4, 2, 5, 1, kNone}, {5, 3, kSlide, 6, 2},
    {6, 4, 7, 3, kNone}, {7, 5, kSlide, 8, 4}, {8, 6, 1, 5, kNone}, {1, 7, kSlide, 2, 6},
};

// The shift rounds down, so pixel -1 gives cell -1 and is refused; dividing by 32 would give cell
// 0.
bool CellOnMap(int32_t x, int32_t y) { return MapInBounds(x >> 5, y >> 5); }

// One-pixel moves along the axes of diagonal d2, when the whole cell that
// way is open: the axis of the row's first alternative first.
uint32_t Slide(uint32_t unit, uint32_t d2) {
  UnitRecord& u = UnitAt(unit);
  const StepVector diagonal = DirectionStep(d2);
  // Looks a full cell ahead: from (350, 321) in direction 2 this tests (382, 289), which lies in
  // cell (11, 9).
  if (!CellPassableForUnit(unit, {u.x + 32 * diagonal.x, u.y + 32 * diagonal.y})) return 0;
  for (int i = 0; i < 2; ++i) {
    const uint32_t a = kDetours[d2 - 1][i];
    const StepVector s = DirectionStep(a);
    if (CellPassableForUnit(unit, {u.x + s.x, u.y + s.y})) {
      UnitPlaceAt(unit, u.x + s.x, u.y + s.y);
      u.direction = a;
      return a;
    }
  }
  return 0;
}

uint32_t Detour(uint32_t unit, uint32_t d2) {
  UnitRecord& u = UnitAt(unit);
  // Saved first because the loop overwrites direction with each alternative it tries, and the last
  // one stays there even when all fail.
  const uint32_t previous = u.direction;
  for (const uint32_t a : kDetours[d2 - 1]) {
    if (a == kNone) break;
    if (a == kSlide) {
      if (const uint32_t slid = Slide(unit, d2)) return slid;
      continue;
    }
    // Turning straight back would undo the previous step. A unit heading 3 that is blocked upwards
    // therefore skips 7, the last entry of its row.
    if (previous == OppositeDirection(a)) continue;
    u.direction = a;
    const StepVector s = UnitStepDelta(unit, a);
    if (CellPassableForUnit(unit, {u.x + s.x, u.y + s.y})) {
      UnitPlaceAt(unit, u.x + s.x, u.y + s.y);
      return a;
    }
  }
  return 0;
}

}  // namespace

void UnitPlaceAt(uint32_t unit, int32_t x, int32_t y) {
  UnitRecord& u = UnitAt(unit);
  u.x = x;
  u.y = y;
  u.cellX = x & ~31;
  u.cellY = y & ~31;
}

void UnitAdvanceWalkFrame(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // The signed 64-bit type keeps a zero or negative cycle length below the frame, which then
  // resets to 0, instead of becoming a huge unsigned limit.
  const int64_t cycle = std::min(gUnitTypes[u.type].aniLength[1], kWalkFrames);
  if (++u.stateTimer >= cycle) u.stateTimer = 0;
}

StepVector UnitStepDelta(uint32_t unit, uint32_t d) {
  const UnitRecord& u = UnitAt(unit);
  // The subtraction is unsigned, so direction 0 wraps to a huge value and this one test refuses
  // both 0 and anything above 8.
  if (d - 1 >= 8) return {0, 0};
  const uint32_t frame = u.stateTimer < kWalkFrames ? u.stateTimer : 0;
  const auto& pair = gUnitTypes[u.type].moveStride[d - 1][frame];
  StepVector s{pair[0], pair[1]};
  const int32_t b = UnitSpeedBonus(unit);
  if (b != 0) {
    // The bonus goes along the sign of the step: with a bonus of 2, 3 becomes 5 and -3 becomes -5.
    // A zero component stays zero, or a straight walk would drift sideways.
    if (s.x != 0) s.x += s.x > 0 ? b : -b;
    if (s.y != 0) s.y += s.y > 0 ? b : -b;
  }
  return s;
}

void UnitPathRequest(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // A unit off the map (only a crafted record stands there) walks straight.
  if (!CellOnMap(u.x, u.y) || !CellOnMap(u.targetX, u.targetY)) return;
  PathFind(unit, {u.x >> 5, u.y >> 5}, {u.targetX >> 5, u.targetY >> 5});
  if (gPathSearch.goalReplaced) {
    u.targetX = gPathSearch.goal.x * 32 + 16;
    u.targetY = gPathSearch.goal.y * 32 + 16;
  }
  // On a straight way the waypoint stays as the caller left it, which is why UnitMoveStart sets it
  // before asking for a path.
  if (!gPathSearch.straight) {
    u.wayX = gPathSearch.next.x * 32 + 16;
    u.wayY = gPathSearch.next.y * 32 + 16;
  }
}

uint32_t UnitMoveStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t w = gMapProperties.width * MAP_CELL_PIXELS, h = gMapProperties.height * MAP_CELL_PIXELS;
  // A target past the edge lands on the origin of the last cell: on a map of 32 cells, 5000
  // becomes 992.
  if (u.targetY >= h) u.targetY = h - 32;
  else if (u.targetY < 0) u.targetY = 0;
  if (u.targetX >= w) u.targetX = w - 32;
  else if (u.targetX < 0) u.targetX = 0;
  u.wayX = u.targetX;
  u.wayY = u.targetY;
  if (gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) {
    UnitFlightReset(unit);
    return u.direction;
  }
  UnitPathRequest(unit);
  const uint32_t d = static_cast<uint32_t>(DirectionTo(unit, {u.wayX, u.wayY}));
  if (d == 0) return 0;
  u.direction = d;
  u.airTurns = 4;
  u.life &= ~LIFE_HOLD_POSITION;
  // A unit already walking, as when UnitMoveStep plans again, keeps its frame and takes no random
  // number.
  if (!(UnitOrderFlags(unit) & STATE_FLAG_WALKING))
    u.stateTimer = GameRandom(static_cast<uint32_t>(gUnitTypes[u.type].frameCount[1]));
  u.airSpeed = 0;
  u.moveMode = 2;
  return d;
}

uint32_t UnitMoveStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.status & STATUS_CANNOT_MOVE) {
    UnitGoIdle(unit);
    return u.direction;
  }
  const UnitTypeRecord& type = gUnitTypes[u.type];
  UnitAdvanceWalkFrame(unit);
  if (type.moveType == MOVE_CLASS_SKY) return UnitFlightStep(unit);

  const StepVector s = UnitStepDelta(unit, u.direction);
  const int32_t d0 = ApproxDistance(u.wayX - u.x, u.wayY - u.y);
  const int32_t d1 = ApproxDistance(u.wayX - (u.x + s.x), u.wayY - (u.y + s.y));
  // The step would lead away, so the waypoint is reached: with 1 pixel left, a step of 3 ends 2
  // pixels beyond. A zero step gives equal distances and does not count.
  if (d1 > d0) {
    u.wayX = u.targetX;
    u.wayY = u.targetY;
    if (ApproxDistance(u.targetX - u.x, u.targetY - u.y) < kArrived) return 0;
    return UnitMoveStart(unit);
  }
  const int32_t nx = u.x + s.x, ny = u.y + s.y;
  if (!CellOnMap(nx, ny)) return 0;
  // The unit stays in the cell it already occupies, so neither a passability test nor a new cell
  // origin is needed.
  if ((nx & ~31) == (u.x & ~31) && (ny & ~31) == (u.y & ~31)) {
    u.x = nx;
    u.y = ny;
    return u.direction;
  }
  const uint32_t d2 = static_cast<uint32_t>(DirectionTo(unit, {u.wayX, u.wayY}));
  if (d2 == 0 || d2 > 8) return 0;
  const StepVector s2 = UnitStepDelta(unit, d2);
  if (CellPassableForUnit(unit, {u.x + s2.x, u.y + s2.y})) {
    UnitPlaceAt(unit, u.x + s2.x, u.y + s2.y);
    u.direction = d2;
    return d2;
  }
  return Detour(unit, d2);
}
