#include "world/movement/arrival.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/states/special_states.h"
#include "world/states/state_steps.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// A target that names no unit ends the order.
bool HasTarget(uint32_t unit) {
  if (UnitOffsetValid(UnitAt(unit).target)) return true;
  UnitNextQueuedOrder(unit);
  return false;
}

void StartTaking(UnitRecord& u) {
  u.state = STATE_TAKE;
  u.stateTimer = 0;
}

}  // namespace

void StateTakeStart(uint32_t unit) {
  if (!HasTarget(unit)) return;
  UnitRecord& u = UnitAt(unit);
  if (UnitBoxTouchesTarget(unit)) {
    StartTaking(u);
  } else {
    u.state = STATE_TAKE_WALK;
    ReAimAtTarget(unit);
  }
  UnitGoIdle(u.target);
}

// `carry` is what the unit wants to carry in all; the other unit gives the
// missing amount only when it carries strictly more than that.
void StateTake(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (!UnitOffsetValid(u.target) || (UnitAt(u.target).life & LIFE_DEAD) || u.progress > u.carry) {
    UnitNextQueuedOrder(unit);
    return;
  }
  UnitRecord& from = UnitAt(u.target);
  const int32_t want = u.carry - u.progress;
  if (from.progress > want) {
    u.progress += want;
    from.progress -= want;
  }
  UnitNextQueuedOrder(unit);
}

void StateTakeWalk(uint32_t unit) {
  if (!HasTarget(unit)) return;
  UnitRecord& u = UnitAt(unit);
  if (UnitBoxTouchesTarget(unit)) {
    StartTaking(u);
    return;
  }
  if (UnitMoveStep(unit) != 0 && u.stateTimer != 0) return;
  ReAimAtTarget(unit);
}
