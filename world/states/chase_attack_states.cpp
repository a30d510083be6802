/*
 * Runs the fight between a chase state, which closes in on a target, and an attack state, which
 * swings at it. Reaching the target runs the first attack step in the same tick; losing reach
 * leads back to the chase, or ends the order of a unit holding position. Both states may change
 * target through AcquireTarget.
 */
#include "world/combat/attack_step.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/states/combat_states.h"
#include "world/states/combat_steps.h"
#include "world/targeting/target_choice.h"
#include "world/targeting/target_rules.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

void AttackNow(uint32_t unit, uint32_t t) {
  AttackIn(unit, t, STATE_ATTACK);
  StateAttack(unit);
}

// Outcome 0: the target is out of reach. A unit holding position gives up;
// any other chases it.
void OnOutOfReach(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.life & LIFE_HOLD_POSITION) {
    UnitNextQueuedOrder(unit);
    return;
  }
  AttackIn(unit, u.target, STATE_CHASE);
  UnitMoveStart(unit);
}

// Outcome 1: after every swing the unit turns to the target it now prefers.
void OnSwingEnded(uint32_t unit) {
  // With no target found, the unit keeps the one it has.
  if (const uint32_t n = AcquireTarget(unit)) AimAt(unit, n);
}

// Outcomes 2 and 3: the swing plays on.
void OnSwinging(uint32_t) {}

// Outcome 4: while the weapon cools down the target must stay in reach.
void OnCoolingDown(uint32_t unit) {
  switch (UnitTargetInRange(unit, UnitAt(unit).target)) {
    case TargetRange::InRange: break;
    case TargetRange::Invalid: UnitNextQueuedOrder(unit); break;
    case TargetRange::OutOfRange: OnOutOfReach(unit); break;
  }
}

}  // namespace

// Indexed by the attack step's outcome, so the order of the entries must match the outcome
// numbers.
const AttackOutcomeHandler AttackOutcomeTable[ATTACK_OUTCOME_COUNT] = {OnOutOfReach, OnSwingEnded, OnSwinging,
                                                                       OnSwinging, OnCoolingDown};

void StateChase(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t t = u.target;
  if (UnitTargetInRange(unit, t) == TargetRange::InRange) {
    AttackNow(unit, t);
    return;
  }
  const uint32_t n = AcquireTarget(unit);
  // The current target is kept only if its priority value is strictly lower: 3 against 5 stays, 5
  // against 5 lets the new one be tried.
  if (n != 0 && !PreferredOver(t, n)) {
    const TargetRange range = UnitTargetInRange(unit, n);
    if (range == TargetRange::InRange) {
      AttackNow(unit, n);
      return;
    }
    if (range == TargetRange::OutOfRange && n != t) {
      // Stored first because ChaseReAim aims at whatever the target field names.
      u.target = n;
      ChaseReAim(unit);
      return;
    }
  }
  // The target is tested again only once the walk has ended.
  if (UnitMoveStep(unit) != 0) return;
  switch (UnitTargetInRange(unit, t)) {
    case TargetRange::InRange: AttackNow(unit, t); break;
    case TargetRange::Invalid: UnitNextQueuedOrder(unit); break;
    case TargetRange::OutOfRange: ChaseReAim(unit); break;
  }
}

void StateAttack(uint32_t unit) {
  const int32_t outcome = UnitAttackStep(unit);
  // A lost target is handled before the table, which has no entry for it; a replacement is aimed
  // at without leaving the state.
  if (outcome == ATTACK_TARGET_LOST) {
    const uint32_t n = AcquireTarget(unit);
    if (n == 0) UnitNextQueuedOrder(unit);
    else AimAt(unit, n);
    return;
  }
  if (outcome >= 0 && outcome < ATTACK_OUTCOME_COUNT) AttackOutcomeTable[outcome](unit);
}
