/*
 * Aims units, compares targets and renews chases for the fighting states, checking that a target
 * names a unit before reading its position or type.
 */
#include "world/states/combat_steps.h"

#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

bool NamesUnit(uint32_t t) { return UnitOffsetValid(t) && UnitAt(t).type < static_cast<uint32_t>(UNIT_TYPE_COUNT); }

}  // namespace

void AimAt(uint32_t unit, uint32_t t) {
  UnitRecord& u = UnitAt(unit);
  u.target = t;
  if (!NamesUnit(t)) return;
  u.targetX = UnitAt(t).x;
  u.targetY = UnitAt(t).y;
}

void AttackIn(uint32_t unit, uint32_t t, uint32_t state) {
  AimAt(unit, t);
  UnitAt(unit).state = state;
}

bool PreferredOver(uint32_t t, uint32_t n) {
  if (!NamesUnit(t) || !NamesUnit(n)) return false;
  return gUnitTypes[UnitAt(t).type].counterPriority < gUnitTypes[UnitAt(n).type].counterPriority;
}

void ChaseReAim(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // The old point is saved before aiming overwrites it. If it was 320,160 and is so again after
  // the new start, the order ends; 352,160 lets the chase go on.
  const int32_t x = u.targetX, y = u.targetY;
  AimAt(unit, u.target);
  u.status |= STATUS_CHASING;
  UnitMoveStart(unit);
  if (u.targetX == x && u.targetY == y) UnitNextQueuedOrder(unit);
}
