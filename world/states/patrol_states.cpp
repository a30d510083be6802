/*
 * Walks a unit back and forth between its starting point and the order point, fighting on the way.
 * The two legs share one walk and one fight routine, told apart by a `Leg` that holds the states
 * and selects the end point. A walk turns into a fight when a target is in range, and a fight that
 * finds no further target resumes the same leg. A `target` of 0 means nothing is being hunted.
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

// Magic kinds whose casters look for targets on patrol.
constexpr uint32_t kScanningMagics = 0x7242;

// The two legs of a patrol: back to the work point (the patrol's start) or
// out to the order point.
struct Leg {
  uint32_t walk, fight;
  bool back;
};
constexpr Leg kBack{STATE_PATROL_BACK, STATE_PATROL_FIGHT_BACK, true};
constexpr Leg kOut{STATE_PATROL_OUT, STATE_PATROL_FIGHT_OUT, false};

bool Scans(const UnitRecord& u) { return (u.abilities & ABILITY_ATTACKS) || (u.magics & kScanningMagics); }

void WalkTo(uint32_t unit, const Leg& leg) {
  UnitRecord& u = UnitAt(unit);
  u.targetX = leg.back ? u.workX : u.orderX;
  u.targetY = leg.back ? u.workY : u.orderY;
  UnitMoveStart(unit);
  u.state = leg.walk;
}

void Fight(uint32_t unit, const Leg& leg) {
  UnitRecord& u = UnitAt(unit);
  u.state = leg.fight;
  u.status &= ~STATUS_CHASING;
  // The fight handler runs in the same tick as the switch.
  if (leg.back) StatePatrolFightBack(unit);
  else StatePatrolFightOut(unit);
}

void PatrolWalk(uint32_t unit, const Leg& leg) {
  UnitRecord& u = UnitAt(unit);
  if (Scans(u))
    if (const uint32_t n = AcquireTarget(unit)) u.target = n;
  if (u.target != 0 && UnitTargetInRange(unit, u.target) == TargetRange::InRange) {
    Fight(unit, leg);
    return;
  }
  if (UnitMoveStep(unit) != 0) return;
  // A walk that ends with a target set goes to the fight even when out of range; there the outcome
  // of the attack step decides whether to look for a new target or resume the leg.
  if (u.target != 0) Fight(unit, leg);
  else WalkTo(unit, leg.back ? kOut : kBack);  // turn at the end of the leg
}

void PatrolFight(uint32_t unit, const Leg& leg) {
  UnitRecord& u = UnitAt(unit);
  const int32_t outcome = UnitAttackStep(unit);
  if (outcome != ATTACK_TARGET_LOST && outcome != ATTACK_OUT_OF_REACH) return;
  if (const uint32_t n = AcquireTarget(unit)) {
    AimAt(unit, n);
    // The state is still the fight, so the next tick attacks the new target.
    if (UnitTargetInRange(unit, n) == TargetRange::InRange) return;
    UnitMoveStart(unit);
    u.state = leg.walk;
    return;
  }
  u.target = 0;
  WalkTo(unit, leg);
  u.status |= STATUS_CHASING;
}

}  // namespace

void StatePatrolStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.workX = u.x;
  u.workY = u.y;
  // A patrol whose two ends coincide has no leg to walk.
  if (u.orderX == u.x && u.orderY == u.y) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (Scans(u)) {
    if (const uint32_t n = AcquireTarget(unit)) {
      u.target = n;
      const TargetRange range = UnitTargetInRange(unit, n);
      if (range == TargetRange::InRange) {
        u.state = STATE_PATROL_FIGHT_OUT;
        StatePatrolFightOut(unit);
        return;
      }
      if (range == TargetRange::OutOfRange) {
        AimAt(unit, n);
        UnitMoveStart(unit);
        u.state = STATE_PATROL_OUT;
        return;
      }
    }
  }
  // Also reached when the range is neither in nor out, so the target just found is dropped.
  u.target = 0;
  WalkTo(unit, kOut);
}

void StatePatrolBack(uint32_t unit) { PatrolWalk(unit, kBack); }
void StatePatrolOut(uint32_t unit) { PatrolWalk(unit, kOut); }
void StatePatrolFightBack(uint32_t unit) { PatrolFight(unit, kBack); }
void StatePatrolFightOut(uint32_t unit) { PatrolFight(unit, kOut); }
