/*
 * Moves units to a point or keeps them near another unit. A move walks until the move step returns
 * 0, then picks up what lies at the target point, makes the place home and ends. A follow
 * alternates between walking and waiting, until the followed unit dies or leaves the world; a
 * follow order on a building becomes a plain walk.
 */
#include "world/map/cell_passable.h"
#include "world/movement/arrival.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/states/everyday_states.h"
#include "world/states/state_steps.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_sight_range.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kFollowMinimum = 35;

// A followed unit that is gone (or a target that names no unit) ends the follow.
bool TargetGone(const UnitRecord& u) {
  return !UnitOffsetValid(u.target) || (UnitAt(u.target).life & (LIFE_DEAD | LIFE_OUT_OF_WORLD));
}

bool TargetCellPassable(uint32_t unit) {
  const UnitRecord& t = UnitAt(UnitAt(unit).target);
  return CellPassableForUnit(unit, {t.cellX, t.cellY});
}

// Walks again toward the followed unit's cell.
void ReAim(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  u.targetX = t.cellX;
  u.targetY = t.cellY;
  UnitMoveStart(unit);
}

// Radii up to 32 become 35, while 33 and 34 pass unchanged, so this is not a plain maximum.
int32_t AtLeast35(int32_t r) { return r <= 32 ? kFollowMinimum : r; }

}  // namespace

void StateMoveStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (UnitAtOrderPoint(unit)) {
    u.state = STATE_MOVE_ARRIVE;
    return;
  }
  u.state = STATE_MOVE_WALK;
  UnitMoveStart(unit);
}

void StateMoveArrive(uint32_t unit) {
  UnitPickUpAtTarget(unit);
  EndOrderAtHome(unit);
}

void StateMoveWalk(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) UnitAt(unit).state = STATE_MOVE_ARRIVE;
}

void StateFollowStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  UnitMoveStart(unit);
  u.status |= STATUS_CHASING;
  if (UnitOffsetValid(u.target) && UnitAt(u.target).type < FIRST_BUILDING_TYPE) {
    u.state = STATE_FOLLOW_WALK;
    StateFollowWalk(unit);
    return;
  }
  u.target = 0;  // a building is walked to, not followed
  u.state = STATE_GOTO_POINT;
  StateGotoPoint(unit);
}

void StateGotoPoint(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) EndOrderAtHome(unit);
}

void StateFollowWalk(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (TargetGone(u)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  const int32_t d = UnitCentreDistance(unit, u.target);
  // A quarter of the sight range: with 200 the walk stops at 50, and the wait handler lets the
  // target get more than 150 away before walking on. The gap keeps the unit from switching states
  // at each small move.
  const int32_t r = AtLeast35(UnitSightRange(unit) / 4);
  if (d <= r || !TargetCellPassable(unit)) {
    u.state = STATE_FOLLOW_WAIT;
    u.stateTimer = 0;
    return;
  }
  // A new aim is taken when the walk has ended or the timer stands at 0, since the target may have
  // moved meanwhile.
  if (UnitMoveStep(unit) != 0 && u.stateTimer != 0) return;
  ReAim(unit);
  u.stateTimer = 0;
}

void StateFollowWait(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (TargetGone(u)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  const int32_t d = UnitCentreDistance(unit, u.target);
  const int32_t sight = UnitSightRange(unit);
  const int32_t r = AtLeast35((sight >> 1) + (sight >> 2));
  if (d > r && TargetCellPassable(unit)) {
    u.state = STATE_FOLLOW_WALK;
    ReAim(unit);
    return;
  }
  IdleFrameStep(unit);
}
