/*
 * Runs a unit's attack orders as a state machine in which u.state names the step to run next. An
 * order with a target fights and chases that one unit until it is lost or invalid. An order
 * without one walks to the order point, picks up targets on the way and resumes the walk when none
 * is left. Chasing overwrites the target point, while orderX and orderY keep the destination for
 * the way back. Some changes of state run the next state's function in the same call.
 */
#include "world/combat/attack_step.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/services/game_hooks.h"
#include "world/state/player_setup_block.h"
#include "world/states/combat_states.h"
#include "world/states/combat_steps.h"
#include "world/states/state_steps.h"
#include "world/targeting/target_choice.h"
#include "world/targeting/target_rules.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// The message line that tells the local player a target cannot be attacked.
constexpr int32_t kCannotAttackLine = 115;

// Takes the first attack step in this same call. StateAttackOrdered only sets the chase state and
// never calls back here, so the two cannot loop.
void FightOrdered(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.state = STATE_ATTACK_ORDERED;
  u.stateTimer = 0;
  u.status &= ~STATUS_CHASING;
  StateAttackOrdered(unit);
}

void FightOnTheWay(uint32_t unit, uint32_t t) {
  UnitRecord& u = UnitAt(unit);
  AttackIn(unit, t, STATE_ATTACK_MOVE_FIGHT);
  u.stateTimer = 0;
  u.status &= ~STATUS_CHASING;
  StateAttackMoveFight(unit);
}

// Back on the way to the order point with no target.
void WalkToOrderPoint(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // StateAttackMoveWalk reads a zero target at the end of a walk as the order being finished.
  u.target = 0;
  u.targetX = u.orderX;
  u.targetY = u.orderY;
  UnitMoveStart(unit);
  u.state = STATE_ATTACK_MOVE_WALK;
  u.status |= STATUS_CHASING;
}

// Only the message depends on the local player; the queue moves on for every owner, so machines
// stay in step.
void RefuseTarget(uint32_t unit) {
  if (UnitAt(unit).owner == gPlayerSlots.userPlayer) {
    AnnounceMessageLine(kCannotAttackLine);
  }
  UnitNextQueuedOrder(unit);
}

}  // namespace

void StateAttackOrder(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.orderTarget == 0) {
    StateAttackMove(unit);
    return;
  }
  switch (UnitTargetInRange(unit, u.target)) {
    case TargetRange::InRange: FightOrdered(unit); break;
    case TargetRange::Invalid: RefuseTarget(unit); break;
    case TargetRange::OutOfRange:
      UnitMoveStart(unit);
      u.state = STATE_ATTACK_ORDERED_CHASE;
      u.status |= STATUS_CHASING;
      StateAttackOrderedChase(unit);
      break;
  }
}

// Any other outcome leaves the state alone, so the attack goes on at the next call.
void StateAttackOrdered(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t outcome = UnitAttackStep(unit);
  if (outcome == ATTACK_TARGET_LOST) {
    EndOrderAtHome(unit);
  } else if (outcome == ATTACK_OUT_OF_REACH) {
    AimAt(unit, u.target);
    UnitMoveStart(unit);
    u.state = STATE_ATTACK_ORDERED_CHASE;
  }
}

void StateAttackOrderedChase(uint32_t unit) {
  switch (UnitTargetInRange(unit, UnitAt(unit).target)) {
    case TargetRange::InRange: FightOrdered(unit); break;
    case TargetRange::Invalid: UnitNextQueuedOrder(unit); break;
    case TargetRange::OutOfRange:
      // A walk that ended with the target still out of range is aimed again.
      if (UnitMoveStep(unit) == 0) ChaseReAim(unit);
      break;
  }
}

void StateAttackMove(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.status |= STATUS_IDLE;  // reacts to attacks on its own
  if (const uint32_t n = AcquireTarget(unit)) {
    u.target = n;
    const TargetRange range = UnitTargetInRange(unit, n);
    if (range == TargetRange::InRange) {
      u.state = STATE_ATTACK_MOVE_FIGHT;
      u.stateTimer = 0;
      return;
    }
    if (range == TargetRange::OutOfRange) {
      AimAt(unit, n);
      UnitMoveStart(unit);
      u.state = STATE_ATTACK_MOVE_WALK;
      // This looks for a target again before stepping, so the unit may go over to the chase or the
      // fight within this call.
      StateAttackMoveWalk(unit);
      return;
    }
  }
  // Reached when no target was found, or when the one found is invalid.
  u.targetX = u.orderX;
  u.targetY = u.orderY;
  UnitMoveStart(unit);
  u.state = STATE_ATTACK_MOVE_WALK;
  u.status |= STATUS_CHASING;
  StateAttackMoveWalk(unit);
}

// The target is reconsidered only when it is lost, out of reach or a swing has ended; any other
// outcome returns early and keeps it.
void StateAttackMoveFight(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t outcome = UnitAttackStep(unit);
  if (outcome == ATTACK_TARGET_LOST) {
    const uint32_t n = AcquireTarget(unit);
    if (n == 0) {
      WalkToOrderPoint(unit);
      return;
    }
    u.target = n;
  } else if (outcome == ATTACK_OUT_OF_REACH || outcome == ATTACK_SWING_ENDED) {
    const uint32_t t = u.target, n = AcquireTarget(unit);
    // The newcomer wins unless the current target is preferred over it, so a tie goes to the
    // newcomer.
    if (n != 0 && n != t && !PreferredOver(t, n)) u.target = n;
  } else {
    return;
  }
  AimAt(unit, u.target);
  if (UnitTargetInRange(unit, u.target) == TargetRange::InRange) return;
  // An invalid target gets here too; the chase state then walks back to the order point unless it
  // finds another.
  UnitMoveStart(unit);
  u.state = STATE_ATTACK_MOVE_CHASE;
}

void StateAttackMoveWalk(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (const uint32_t n = AcquireTarget(unit)) {
    if (UnitTargetInRange(unit, n) == TargetRange::InRange) {
      FightOnTheWay(unit, n);
      return;
    }
    AttackIn(unit, n, STATE_ATTACK_MOVE_CHASE);
    u.stateTimer = 0;
    u.status |= STATUS_CHASING;
    UnitMoveStart(unit);
    return;
  }
  if (UnitMoveStep(unit) != 0) return;
  // With a target still set, the walk was not simply the way to the order point, so the unit tries
  // to fight instead of ending the order.
  if (u.target == 0) EndOrderAtHome(unit);
  else FightOnTheWay(unit, u.target);
}

void StateAttackMoveChase(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t t = u.target, n = AcquireTarget(unit);
  // A better target is looked for before the current one is checked, so a switch can happen even
  // when the old target has become invalid.
  if (n != 0 && n != t && !PreferredOver(t, n)) {
    if (UnitTargetInRange(unit, n) == TargetRange::InRange) {
      FightOnTheWay(unit, n);
    } else {
      AimAt(unit, n);
      UnitMoveStart(unit);
    }
    return;
  }
  switch (UnitTargetInRange(unit, t)) {
    case TargetRange::InRange: FightOnTheWay(unit, t); break;
    case TargetRange::Invalid: WalkToOrderPoint(unit); break;
    case TargetRange::OutOfRange:
      if (UnitMoveStep(unit) != 0) break;
      // The walk ended short of a target that may have moved, so it starts again toward it.
      AimAt(unit, t);
      UnitMoveStart(unit);
      break;
  }
}
