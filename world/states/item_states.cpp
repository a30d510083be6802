/*
 * Carries out two kinds of item order: dropping a carried item or handing it over, and using an
 * item at a point. Each start handler goes straight to the use state when the unit is near enough
 * and otherwise starts a walk, whose handler repeats the nearness test each tick. The slot waits
 * in `carry` until the use handler reads it, and that handler ends the order whatever came of it.
 */
#include "world/items/item_rules.h"
#include "world/movement/arrival.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/abilities/cast_ability.h"
#include "world/states/everyday_states.h"
#include "world/states/state_steps.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kUsableItem = 27;   // the one item used at a point
constexpr int32_t kUsableMagic = 37;  // the ability it casts

// The bag index of slot 3-6 (anything past 5 is the last).
int BagIndex(int32_t slot) { return slot >= 3 && slot <= 5 ? slot - 3 : 3; }

}  // namespace

void StateItemStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (UnitNearTarget(unit)) {
    u.state = STATE_ITEM_USE;
    return;
  }
  UnitMoveStart(unit);
  u.state = STATE_ITEM_WALK;
}

void StateItemUse(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (!UnitOffsetValid(u.target)) {
    UnitDropItem(unit, u.carry);
    AvatarUpdate(unit);
  } else {
    UnitGiveItem(unit, u.target, u.carry);
    AvatarUpdate(u.target);
    AvatarUpdate(unit);
    UnitHold(unit, 2);
  }
  EndOrderAtHome(unit);
}

void StateItemWalk(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (UnitNearTarget(unit)) {
    u.state = STATE_ITEM_USE;
    return;
  }
  if (UnitMoveStep(unit) != 0) return;
  if (UnitOffsetValid(u.target)) {
    const UnitRecord& t = UnitAt(u.target);
    // The walk ended short: a target that has moved away from the order point is walked to again,
    // while one still standing there ends the order.
    if (t.x != u.orderX || t.y != u.orderY) {
      u.targetX = u.orderX = t.x;
      u.targetY = u.orderY = t.y;
      UnitMoveStart(unit);
      return;
    }
  }
  EndOrderAtHome(unit);
}

void StateUseItemStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // Kept because the walk handler restores the target point from here before the use.
  u.orderX = u.targetX;
  u.orderY = u.targetY;
  if (UnitNearSecondPoint(unit)) {
    u.state = STATE_USE_ITEM;
    u.stateTimer = 0;
    return;
  }
  UnitMoveStart(unit);
  u.state = STATE_USE_ITEM_WALK;
}

void StateUseItem(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t slot = u.carry;
  if (slot > 2) {
    const int i = BagIndex(slot);
    // Only a successful cast empties the slot, so a failed one keeps the item. Slot 5, for
    // example, is bag place 2.
    if (u.bag[i] == kUsableItem && CastAbility(kUsableMagic, unit, u.target, u.targetX, u.targetY)) u.bag[i] = 0;
  }
  UnitNextQueuedOrder(unit);
}

void StateUseItemWalk(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (UnitNearSecondPoint(unit)) {
    u.targetX = u.orderX;
    u.targetY = u.orderY;
    u.state = STATE_USE_ITEM;
    u.stateTimer = 0;
    return;
  }
  if (UnitMoveStep(unit) == 0) UnitNextQueuedOrder(unit);
}
