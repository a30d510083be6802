/*
 * Moves a unit out of another's way. The first handler picks the direction away from its `target`,
 * and the second steps that way each tick until the unit's box is free, which ends the order. When
 * a third unit blocks the way, the request may be passed on to it.
 */
#include "world/map/cell_queries.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/orders/state_tables.h"
#include "world/random/game_random.h"
#include "world/states/everyday_states.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// A unit in the way that cannot be asked to step aside in turn.
bool CannotStepAside(const UnitRecord& other) {
  constexpr uint32_t kHeld = LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_EFFECT_17 | LIFE_EFFECT_27;
  const uint32_t code = other.state & STATE_CODE_MASK;
  return (other.life & kHeld) || code == STATE_STEP_ASIDE || code == STATE_STEPPING ||
         !(StateFlagsOf(other.state) & STATE_FLAG_IDLE);
}

}  // namespace

void StateStepAside(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // A target that names no unit (a crafted record) counts as standing here.
  const uint32_t d =
      UnitOffsetValid(u.target) ? static_cast<uint32_t>(DirectionTo(unit, {UnitAt(u.target).x, UnitAt(u.target).y})) : 0;
  // With no direction to flee from, one of the eight is drawn at random.
  u.direction = d == 0 ? 1 + GameRandom(8) : OppositeDirection(d);
  u.state = STATE_STEPPING;
  u.stateTimer = 0;
}

void StateStepping(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  UnitAdvanceWalkFrame(unit);
  const StepVector s = UnitStepDelta(unit, u.direction);
  const MapPoint p{u.x + s.x, u.y + s.y};
  uint32_t other = 0;
  switch (UnitBoxPlacementTest(unit, p, &other)) {
    case 0:
      UnitPlaceAt(unit, p.x, p.y);
      UnitNextQueuedOrder(unit);
      return;
    case 2:
      // Overlap with the unit being avoided is expected at first, so the step is taken and the
      // state goes on.
      if (other == u.target || u.stateTimer != 0) {
        UnitPlaceAt(unit, p.x, p.y);
        return;
      }
      if (!CannotStepAside(UnitAt(other))) {
        // The blocker is told to avoid this unit, which gives up its own step.
        UnitAt(other).target = unit;
        UnitAt(other).state = STATE_STEP_ASIDE;
      }
      UnitNextQueuedOrder(unit);
      return;
    default:
      UnitNextQueuedOrder(unit);
      return;
  }
}
