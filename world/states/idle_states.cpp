/*
 * Runs units that have no order, along with the strolls and item pickups they begin. Each tick a
 * queued order goes first; otherwise, whenever the state timer is a multiple of 32, the unit may
 * step aside, fetch an item or attack, and if nothing came of that its idle animation advances.
 * That animation moves the same timer, so it also paces the scans, and its wrap to 0 is the moment
 * a neutral unit may start to wander. Walks end when the move step returns 0.
 */
#include "world/map/map_layers.h"
#include "world/map_objects/map_objects.h"
#include "world/movement/arrival.h"
#include "world/movement/separation.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/random/game_random.h"
#include "world/state/map_properties_block.h"
#include "world/states/combat_states.h"
#include "world/states/everyday_states.h"
#include "world/states/state_steps.h"
#include "world/targeting/target_choice.h"
#include "world/targeting/target_rules.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kNeutralOwner = 8;
constexpr uint32_t kWanderChance = 10, kWanderHit = 8, kWanderSpan = 192;
constexpr int32_t kWanderHalf = 96;

// A wander coordinate around home, kept on the map.
int32_t WanderCoordinate(int32_t home, int32_t cells) {
  // With draws from 0 to 191, the mask leaves 0 to 160 in steps of 32, so the offset runs from -96
  // to 64: a home of 320 gives 224 to 384.
  int32_t v = home + (static_cast<int32_t>(GameRandom(kWanderSpan) & ~31u) - kWanderHalf);
  if (v < 0) v = 0;
  else if (v >= cells * MAP_CELL_PIXELS) v = cells * MAP_CELL_PIXELS - 32;
  return v;
}

void IdleAnimation(uint32_t unit) {
  if (!IdleFrameStep(unit)) return;
  UnitRecord& u = UnitAt(unit);
  if (!(u.abilities & ABILITY_WANDERS) || u.owner != kNeutralOwner) return;
  // Drawn only after the tests above, so other units use up no random number here; one value in
  // ten starts a walk.
  if (GameRandom(kWanderChance) != kWanderHit) return;
  const int32_t y = WanderCoordinate(u.homeY, gMapProperties.height);
  const int32_t x = WanderCoordinate(u.homeX, gMapProperties.width);
  u.target = 0;
  u.targetX = x;
  u.targetY = y;
  u.state = STATE_WANDER;
  UnitMoveStart(unit);
}

// The item pickup and target scan of an idle unit that may attack; true
// when the unit took up something to do.
bool IdleActs(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if ((u.orderFlags & ORDER_FLAG_BUILDING_ATTACK) && (u.abilities & ABILITY_TAKES_ITEMS)) {
    uint32_t object = 0;
    int32_t x = 0, y = 0;
    if (FindItemToPickUp(unit, object, x, y)) {
      u.target = object;
      u.targetX = x;
      u.targetY = y;
      if (UnitAtOrderPoint(unit) || !(u.life & LIFE_HOLD_POSITION)) {
        MapObjectReserve(object, unit);
        u.state = STATE_PICKUP_START;
        return true;
      }
    }
  }
  const uint32_t target = AcquireTarget(unit);
  if (target == 0) return false;
  const TargetRange range = UnitTargetInRange(unit, target);
  // A unit holding position does not chase, and a range result that is neither in nor out of range
  // refuses the target too.
  const bool chase = range == TargetRange::OutOfRange && !(u.life & LIFE_HOLD_POSITION);
  if (range != TargetRange::InRange && !chase) return false;
  u.target = target;
  u.targetX = UnitAt(target).x;
  u.targetY = UnitAt(target).y;
  u.status &= ~STATUS_CHASING;
  if (chase) {
    u.state = STATE_CHASE;
    UnitMoveStart(unit);
  } else {
    // The attack handler runs in this same tick, starting from a timer of 0.
    u.stateTimer = 0;
    u.state = STATE_ATTACK;
    StateAttack(unit);
  }
  return true;
}

void PickUp(uint32_t unit) {
  UnitPickUpAtTarget(unit);
  UnitHold(unit, 2);
  UnitGoIdle(unit);
}

}  // namespace

void StateIdle(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.queueCount != 0) {
    UnitNextQueuedOrder(unit);
    return;
  }
  u.status |= STATUS_IDLE;
  u.dormant = 0;
  if ((u.stateTimer & 31) == 0) {
    if (OverlapToStepAside(unit)) return;
    if (!(u.life & LIFE_TRANSFORMED) && (u.abilities & ABILITY_ATTACKS) && IdleActs(unit)) return;
  }
  IdleAnimation(unit);
}

void StateWander(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) UnitGoIdle(unit);
}

void StatePickupStart(uint32_t unit) {
  if (UnitAtOrderPoint(unit)) {
    PickUp(unit);
    return;
  }
  UnitAt(unit).state = STATE_PICKUP_WALK;
  UnitMoveStart(unit);
}

void StatePickupWalk(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) PickUp(unit);
}
