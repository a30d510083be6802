/*
 * Takes transports and passengers through loading and unloading. StateLoadStart checks the pair
 * and starts the walk; StateLoadFetch moves the transport and StateLoadApproach the passenger, and
 * whichever finds the other near first does the boarding. StateUnload sends the transport to its
 * order point or lets a single passenger out, and StateUnloading sets passengers down one by one.
 * A passenger inside names its transport in target and its size is part of the transport's carry;
 * Board and SetDown keep the two sides in step, and the transport's busyTicks paces both ways out.
 */
#include "world/states/transport_states.h"

#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/orders/state_tables.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/states/state_steps.h"
#include "world/targeting/unit_facing.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"
#include "world/upgrades/upgrade_research.h"

namespace {

constexpr uint32_t kMayBeCarried = 4;  // type's target flag
// A unit inside a construction, dead or out of the world boards nothing.
constexpr uint32_t kCannotBoard = LIFE_BUILDER_INSIDE | LIFE_DEAD | LIFE_OUT_OF_WORLD;
constexpr uint32_t kSetDownPace = 2;  // ticks between two passengers set down

bool IsTransport(uint32_t unit) { return (UnitAt(unit).abilities & ABILITY_TRANSPORT) != 0; }
// A partner value that names no unit, or a dead one, is gone.
bool PartnerGone(uint32_t partner) { return !UnitOffsetValid(partner) || (UnitAt(partner).life & LIFE_DEAD) != 0; }
bool Inside(uint32_t unit) { return (UnitAt(unit).state & STATE_CODE_MASK) == STATE_INSIDE; }

// Board adds this size and SetDown subtracts it, so it must stay the same while the unit is
// inside. An unknown type counts 0 and is turned away by MayBeCarried.
int32_t CargoSize(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[type].transportSlots : 0;
}

bool MayBeCarried(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && (gUnitTypes[type].targetFlags & kMayBeCarried) != 0;
}

MapPoint ExitPoint(uint32_t transport) {
  const UnitRecord& t = UnitAt(transport);
  const UnitTypeRecord& type = gUnitTypes[t.type];
  return {t.x + type.exitX, t.y + type.exitY};
}

// An idle partner comes to meet the unit, in its walk state.
void CallPartner(uint32_t partner, uint32_t unit, uint32_t walkState) {
  // This overwrites the partner's target and state, so callers first make sure that it is idle.
  UnitRecord& x = UnitAt(partner);
  x.target = unit;
  x.targetX = UnitAt(unit).x;
  x.targetY = UnitAt(unit).y;
  x.state = walkState;
  UnitMoveStart(partner);
}

void WalkTo(uint32_t unit, uint32_t partner) {
  UnitRecord& u = UnitAt(unit);
  u.targetX = UnitAt(partner).x;
  u.targetY = UnitAt(partner).y;
  UnitMoveStart(unit);
}

void Board(uint32_t passenger, uint32_t transport) {
  UnitRecord& p = UnitAt(passenger);
  UnitRecord& t = UnitAt(transport);
  t.carry += CargoSize(passenger);
  p.target = transport;
  p.life = (p.life & ~LIFE_IN_PLAY) | LIFE_OUT_OF_WORLD;
  p.status &= ~(STATUS_BUSY | STATUS_CANNOT_MOVE);
  p.state = STATE_INSIDE;
  p.queueCount = 0;
  p.pending = {};
  if (gWorldGameHooks.selectionRemove) gWorldGameHooks.selectionRemove(passenger);
  ClearBuildingFootprint(passenger);
}

void SetDown(uint32_t passenger, uint32_t transport, MapPoint at) {
  UnitRecord& p = UnitAt(passenger);
  UnitRecord& t = UnitAt(transport);
  p.x = p.homeX = at.x;
  p.y = p.homeY = at.y;
  // Rounds down to the origin of the 32-pixel cell: 340 becomes 320.
  p.cellX = at.x & ~31;
  p.cellY = at.y & ~31;
  p.life = (p.life | LIFE_IN_PLAY) & ~(LIFE_HOLD_POSITION | LIFE_OUT_OF_WORLD);
  t.carry -= CargoSize(passenger);
  MarkBuildingFootprint(passenger);
  p.pending = {};
  p.queueCount = 0;
  t.busyTicks = kSetDownPace;
  // The queue was emptied above, so no order from before the ride is taken up.
  UnitNextQueuedOrder(passenger);
}

// The first passenger of the transport in live-list order, or 0.
uint32_t FirstPassenger(uint32_t transport) {
  // Both tests are needed: a passenger still walking up also has the transport as its target.
  for (uint32_t p = gMapHeaderBlock.unitLive; p != 0; p = UnitAt(p).next)
    if (Inside(p) && UnitAt(p).target == transport) return p;
  return 0;
}

}  // namespace

bool PassengerFits(uint32_t passenger, uint32_t transport) {
  // Summed in 64 bits so that large values cannot wrap. With capacity 4 and a load of 2, size 2
  // gives 4 and fits, size 3 gives 5 and does not.
  return int64_t{CargoSize(passenger)} + UnitAt(transport).carry <= UnitCargoCapacity(transport);
}

void StateLoadStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t partner = u.target;
  if (PartnerGone(partner)) {
    EndOrderAtHome(unit);
    return;
  }
  const bool transport = IsTransport(unit);
  // Equal answers mean two transports or two passengers, and neither pair can load.
  if (transport == IsTransport(partner)) {
    if (transport) UnitNextQueuedOrder(unit);
    else EndOrderAtHome(unit);
    return;
  }
  const bool idlePartner = (UnitOrderFlags(partner) & STATE_FLAG_IDLE) != 0;
  if (!transport) {
    if (!PassengerFits(unit, partner)) {
      EndOrderAtHome(unit);
      return;
    }
    WalkTo(unit, partner);
    u.state = STATE_LOAD_APPROACH;
    if (idlePartner) CallPartner(partner, unit, STATE_LOAD_FETCH);
    return;
  }
  if (!PassengerFits(partner, unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  WalkTo(unit, partner);
  u.state = STATE_LOAD_FETCH;
  if (idlePartner) CallPartner(partner, unit, STATE_LOAD_APPROACH);
}

void StateLoadBoard(uint32_t unit) {
  const uint32_t p = UnitAt(unit).target;
  // Checked again on arrival, because other passengers may have filled the transport meanwhile.
  // PartnerGone comes first, as later tests read the partner's record; Inside keeps a passenger
  // that boarded by itself from being counted twice.
  if (PartnerGone(p) || p == unit || Inside(p) || (UnitAt(p).life & kCannotBoard) || !PassengerFits(p, unit) ||
      !MayBeCarried(p)) {
    EndOrderAtHome(unit);
    return;
  }
  Board(p, unit);
  EndOrderAtHome(unit);
}

void StateLoadFetch(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t p = u.target;
  if (PartnerGone(p)) {
    EndOrderAtHome(unit);
    return;
  }
  if (WithinLoadDistance(unit, p)) {
    StateLoadBoard(unit);
    return;
  }
  // The step is the first operand, so it runs whatever the passenger's condition; the passenger is
  // looked at again on ticks where the step returns 0.
  if (UnitMoveStep(unit) == 0 && (Inside(p) || (UnitAt(p).life & kCannotBoard) || !PassengerFits(p, unit))) {
    EndOrderAtHome(unit);
    return;
  }
  // Once the timer is 0 the walk is aimed afresh, so a partner that moves is followed.
  if (u.stateTimer != 0) return;
  WalkTo(unit, p);
  u.stateTimer = 0;
}

void StateLoadApproach(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t t = u.target;
  if (PartnerGone(t)) {
    EndOrderAtHome(unit);
    return;
  }
  if (WithinLoadDistance(unit, t)) {
    if ((u.life & kCannotBoard) || !PassengerFits(unit, t) || !MayBeCarried(unit)) EndOrderAtHome(unit);
    else Board(unit, t);
    return;
  }
  if (UnitMoveStep(unit) == 0) {
    if (UnitAt(t).life & kCannotBoard) {
      EndOrderAtHome(unit);
      return;
    }
    if (!PassengerFits(unit, t)) {
      UnitNextQueuedOrder(unit);
      return;
    }
  }
  if (u.stateTimer != 0) return;
  // A transport that was busy at the start and has become idle since is called to meet the
  // passenger now.
  if (UnitAt(t).state == STATE_IDLE && PassengerFits(unit, t)) {
    CallPartner(t, unit, STATE_LOAD_FETCH);
    UnitAt(t).stateTimer = 0;
  }
  WalkTo(unit, t);
  u.stateTimer = 0;
}

void StateUnload(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (IsTransport(unit)) {
    if (!AtOrderPoint(unit)) {
      UnitMoveStart(unit);
      u.state = STATE_UNLOAD_WALK;
      return;
    }
    u.stateTimer = 0;
    // Unloading starts in this same tick, with state left as it is.
    StateUnloading(unit);
    return;
  }
  // A passenger told to get out. One whose transport is gone has no exit to
  // leave by: it stays inside.
  const uint32_t t = u.target;
  if (PartnerGone(t) || !IsTransport(t)) {
    u.state = STATE_INSIDE;
    return;
  }
  // The state stays, so the passenger tries again next tick until the pace has run out.
  if (UnitAt(t).busyTicks != 0) return;
  const MapPoint exit = ExitPoint(t);
  MapPoint at{};
  if (!FindFreeAirPoint(unit, exit.x, exit.y, at)) {
    u.state = STATE_INSIDE;
    return;
  }
  SetDown(unit, t, at);
}

void StateUnloading(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  IdleFrameStep(unit);
  if (u.busyTicks != 0) return;
  if (u.carry == 0) {
    EndOrderAtHome(unit);
    return;
  }
  const uint32_t passenger = FirstPassenger(unit);
  const MapPoint exit = ExitPoint(unit);
  MapPoint at{};
  // The test for 0 guards the search, which needs a passenger. One that finds no free point stays
  // inside and still counts in carry.
  if (passenger == 0 || !FindFreeAirPoint(passenger, exit.x, exit.y, at)) {
    EndOrderAtHome(unit);
    return;
  }
  UnitAt(passenger).status &= ~STATUS_BUSY;
  SetDown(passenger, unit, at);
}

void StateUnloadWalk(uint32_t unit) {
  // Unloading begins where the walk ended; the order point is not compared again.
  if (UnitMoveStep(unit) == 0) UnitAt(unit).state = STATE_UNLOADING;
}
