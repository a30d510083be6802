#include "world/states/gather_states.h"

#include "world/abilities/cast_ability.h"
#include "world/abilities/magic_start_effect.h"
#include "world/effects/effect_pool.h"
#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/map/resource_cells.h"
#include "world/map/resource_reservations.h"
#include "world/map/work_contact.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/services/game_hooks.h"
#include "world/states/state_steps.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"

namespace {

// moveFlags bit 0: on its final approach the worker may step onto resource
// cells and building footprints.
constexpr uint32_t kOntoWork = 1;
// status: heading for the resource, and the three bits of what a worker
// gathers and carries.
constexpr uint32_t kHeadingForResource = STATUS_BERRIES;
constexpr uint32_t kGatherStatus = STATUS_BERRIES | STATUS_SECOND_RESOURCE | STATUS_LOADED;
constexpr uint32_t kArrivalHoldTicks = 4;
constexpr int32_t kHarvestAction = 4;  // the type's harvest time is its gathering animation's length
constexpr int32_t kCarrierMagic = 38;
constexpr int32_t kBeamMagic = 44;
constexpr uint32_t kBeamHarvestStyle = 1;
constexpr int32_t kSecondFlashDrop = 17;

MapPoint WorkPoint(const UnitRecord& u) { return {u.workX, u.workY}; }

void Face(UnitRecord& u, uint32_t direction) {
  if (direction != 0) u.direction = direction;
}

// The gather point of the resource the target point names (the right edge of
// its cell, halfway down) becomes target point and work point; a point on
// the right half of a two-cell resource names its left cell.
void AimAtResource(UnitRecord& u) {
  int32_t cx = u.targetX / MAP_CELL_PIXELS;
  const int32_t cy = u.targetY / MAP_CELL_PIXELS;
  if (MapInBounds(cx, cy) && (gMapObjects[MapCellIndex(cx, cy)] & OBJECT_RIGHT_CELL)) cx -= 1;
  u.targetX = u.workX = cx * MAP_CELL_PIXELS + 31;
  u.targetY = u.workY = cy * MAP_CELL_PIXELS + 15;
  u.stateParam = 0;
}

// The animation of a waiting worker: + 1, back to 0 at the idle length when
// the type has one. It runs on without one, so that the wait still tests
// every second tick.
void WaitFrameStep(UnitRecord& u) {
  const int32_t length = gUnitTypes[u.type].aniLength[0];
  u.stateTimer += 1;
  if (length != 0 && static_cast<int64_t>(u.stateTimer) >= length) u.stateTimer = 0;
}

void PlayStepSound(uint32_t unit) {
  if (gWorldGameHooks.playUnitOrderStepSound) gWorldGameHooks.playUnitOrderStepSound(unit);
}

// One walk step with the final-approach bit as it stands; true while the
// worker still walks.
bool WalkStep(uint32_t unit) {
  const uint32_t walking = UnitMoveStep(unit);
  UnitAt(unit).moveFlags &= ~kOntoWork;
  return walking != 0;
}

// Carries the load to the owner's nearest main building; without one the
// order ends and the worker keeps what it carries.
void HeadHome(uint32_t unit) {
  const uint32_t home = FindOwnMainBuilding(unit);
  if (home == 0) {
    UnitNextQueuedOrder(unit);
    return;
  }
  UnitRecord& u = UnitAt(unit);
  u.target = home;
  const MapPoint door = NearestFootprintCell(unit, home);
  u.targetX = door.x;
  u.targetY = door.y;
  u.state = STATE_GATHER_RETURN;
  UnitMoveStart(unit);
}

// The delivering worker lost its building: the nearest other one, or the
// order ends.
void LookForHome(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  MapPoint centre{};
  const uint32_t home = FindOwnMainBuilding(unit, &centre);
  if (home == 0) {
    u.moveFlags &= ~kOntoWork;
    UnitNextQueuedOrder(unit);
    return;
  }
  u.target = home;
  u.targetX = centre.x;
  u.targetY = centre.y;
  UnitMoveStart(unit);
  u.moveFlags &= ~kOntoWork;
}

// At the cell: the worker faces it, holds it and starts harvesting in
// `harvestState` after a short hold.
void StartHarvest(uint32_t unit, uint32_t direction, uint32_t harvestState) {
  UnitRecord& u = UnitAt(unit);
  u.moveFlags &= ~kOntoWork;
  Face(u, direction);
  u.state = harvestState;
  u.stateTimer = 0;
  ReserveResourceCell(unit);
  UnitHold(unit, kArrivalHoldTicks);
}

// The wait beside a held cell: every second tick the worker's reach test
// looks again; a free cell starts the harvest, a held one keeps it waiting,
// anything else sends it walking in `walkState`.
void WaitForCell(uint32_t unit, int32_t (*reach)(uint32_t, uint32_t*), uint32_t harvestState, uint32_t walkState) {
  UnitRecord& u = UnitAt(unit);
  u.moveFlags &= ~kOntoWork;
  if (u.stateTimer & 1) {
    WaitFrameStep(u);
    return;
  }
  uint32_t direction = 0;
  switch (reach(unit, &direction)) {
    case RESOURCE_REACHED: StartHarvest(unit, direction, harvestState); break;
    case RESOURCE_RESERVED: WaitFrameStep(u); break;
    default: u.state = walkState; break;
  }
}

// The resource at the work point is gone (or, with `freeOnly`, held by
// another gatherer): the next resource cell of the search ring around it
// starts the gathering again there, at once except for a remote worker
// whose cell is gone; none ends the order, and with `freeOnly` the worker
// waits instead.
void FindOtherResource(uint32_t unit, bool freeOnly, bool remote) {
  UnitRecord& u = UnitAt(unit);
  MapPoint found{};
  const bool any = freeOnly ? FindFreeResourceCell(WorkPoint(u), &found) : FindResourceCell(WorkPoint(u), &found);
  if (!any) {
    if (!freeOnly) {
      UnitNextQueuedOrder(unit);
      return;
    }
    u.state = remote ? STATE_REMOTE_WAIT : STATE_GATHER_WAIT;
    u.carry = 0;
    return;
  }
  u.targetX = found.x;
  u.targetY = found.y;
  u.state = remote ? STATE_REMOTE_GATHER_START : STATE_GATHER_START;
  if (!remote) StateGatherStart(unit);
  else if (freeOnly) StateRemoteGatherStart(unit);
}

// Effect offsets as a remote worker stores them in `carry`: a record of the
// pool that is on the active list. Anything else has arrived or gone.
bool EffectLive(uint32_t effect) {
  if (effect == 0 || effect % EFFECT_RECORD_SIZE != 0 || effect / EFFECT_RECORD_SIZE >= EFFECT_POOL_SLOTS) return false;
  uint32_t e = EffectActiveHead();
  for (uint32_t seen = 0; e != 0 && seen < EFFECT_POOL_SLOTS; ++seen, e = EffectAt(e).next)
    if (e == effect) return true;
  return false;
}

uint32_t StartFlash(int32_t kind, uint32_t unit) {
  const uint32_t before = EffectActiveHead();
  return MagicStartEffect(kind, unit) ? MadeEffect(before, kind, unit) : 0;
}

uint32_t Cast(int32_t kind, uint32_t unit, uint32_t target, MapPoint at) {
  const uint32_t before = EffectActiveHead();
  return CastAbility(kind, unit, target, at.x, at.y) ? MadeEffect(before, kind, unit) : 0;
}

}  // namespace

void StateGatherStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const bool deliverFirst = (u.target & ORDER_TARGET_VALUE) != 0 || (u.status & STATUS_LOADED) != 0;
  AimAtResource(u);
  if (deliverFirst) {
    HeadHome(unit);
    return;
  }
  u.status = (u.status & ~kGatherStatus) | kHeadingForResource;
  u.state = STATE_GATHER_TO_RESOURCE;
  UnitMoveStart(unit);
}

void StateGatherToResource(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  uint32_t direction = 0;
  switch (ResourceReachTest(unit, &direction)) {
    case RESOURCE_REACHED: StartHarvest(unit, direction, STATE_GATHER_HARVEST); return;
    case RESOURCE_GONE: FindOtherResource(unit, false, false); return;
    case RESOURCE_RESERVED: FindOtherResource(unit, true, false); return;
    case RESOURCE_NEAR:
      u.moveFlags |= kOntoWork;
      if (u.stateTimer == 0) {
        u.targetX = u.workX;
        u.targetY = u.workY;
        Face(u, DirectionTo(unit, WorkPoint(u)));
      }
      break;
    default: break;  // far
  }
  if (!WalkStep(unit)) FindOtherResource(unit, false, false);
}

void StateGatherHarvest(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.stateTimer += 1;
  PlayStepSound(unit);
  if (static_cast<int64_t>(u.stateTimer) < gUnitTypes[u.type].aniLength[kHarvestAction]) return;
  uint32_t cell = 0;
  if (!ReleaseResourceCell(unit, &cell)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  u.carry = TakeFromResourceCell(cell, UnitGatherLoad(unit));
  u.status |= STATUS_LOADED;
  HeadHome(unit);
}

void StateGatherReturn(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t atResource = ResourceReachTest(unit);
  if (atResource == RESOURCE_REACHED || atResource == RESOURCE_NEAR) {
    u.moveFlags |= kOntoWork;
    if (u.stateTimer == 0) Face(u, DirectionTo(unit, {u.targetX, u.targetY}));
  }
  uint32_t direction = 0;
  switch (BuildingContactTest(unit, &direction)) {
    case CONTACT_REACHED:
      u.moveFlags &= ~kOntoWork;
      Face(u, direction);
      u.state = STATE_GATHER_DROP;
      UnitHold(unit, kArrivalHoldTicks);
      return;
    case CONTACT_NEAR: {
      const MapPoint centre = UnitCollisionCentre(u.target);
      u.targetX = centre.x;
      u.targetY = centre.y;
      u.moveFlags |= kOntoWork;
      if (u.stateTimer == 0) Face(u, DirectionTo(unit, centre));
      break;
    }
    case CONTACT_FAR: break;
    default: LookForHome(unit); return;  // the building is gone
  }
  if (!WalkStep(unit)) LookForHome(unit);
}

void StateGatherDrop(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  PlayerGatherResourceA(u.owner, u.carry);
  u.status &= ~STATUS_LOADED;
  u.state = STATE_GATHER_TO_RESOURCE;
  u.targetX = u.workX;
  u.targetY = u.workY;
  UnitMoveStart(unit);
}

void StateGatherWait(uint32_t unit) {
  WaitForCell(unit, ResourceReachTest, STATE_GATHER_HARVEST, STATE_GATHER_TO_RESOURCE);
}

void StateRemoteGatherStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  AimAtResource(u);
  uint32_t direction = 0;
  if (ResourceRangeTest(unit, &direction) == RESOURCE_REACHED) {
    StartHarvest(unit, direction, STATE_REMOTE_HARVEST);
    return;
  }
  u.status = (u.status & ~kGatherStatus) | kHeadingForResource;
  u.state = STATE_REMOTE_TO_RESOURCE;
  UnitMoveStart(unit);
  StateRemoteToResource(unit);
}

void StateRemoteToResource(uint32_t unit) {
  uint32_t direction = 0;
  switch (ResourceRangeTest(unit, &direction)) {
    case RESOURCE_REACHED: StartHarvest(unit, direction, STATE_REMOTE_HARVEST); return;
    case RESOURCE_RESERVED: FindOtherResource(unit, true, true); return;
    case RESOURCE_GONE: FindOtherResource(unit, false, true); return;
    default:  // far; on arrival as gone
      if (UnitMoveStep(unit) == 0) FindOtherResource(unit, false, true);
      return;
  }
}

void StateRemoteWait(uint32_t unit) {
  WaitForCell(unit, ResourceRangeTest, STATE_REMOTE_HARVEST, STATE_REMOTE_TO_RESOURCE);
}

void StateRemoteHarvest(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int64_t hit = gUnitTypes[u.type].attackPoints[0];
  if (u.stateTimer == 0) u.carry = 0;
  PlayStepSound(unit);
  if (static_cast<int64_t>(u.stateTimer) + 2 == hit) {
    // Two flashes at the resource and the beam; only effects that were made
    // are marked.
    if (const uint32_t flash = StartFlash(kCarrierMagic, unit)) EffectAt(flash).lastDistance = 0;
    if (const uint32_t flash = StartFlash(kCarrierMagic, unit)) {
      EffectRecord& e = EffectAt(flash);
      e.x = u.workX;
      e.y = u.workY + kSecondFlashDrop;
      e.lastDistance = 1;
    }
    if (const uint32_t beam = Cast(kBeamMagic, unit, 0, WorkPoint(u))) EffectAt(beam).state = kBeamHarvestStyle;
  }
  if (static_cast<int64_t>(u.stateTimer) + 1 != hit) u.stateTimer += 1;
  u.carry += 1;
  if (u.carry < REMOTE_HARVEST_TICKS) return;
  uint32_t cell = 0;
  if (!ReleaseResourceCell(unit, &cell)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  const int32_t amount = TakeFromResourceCell(cell, UnitGatherLoad(unit));
  const uint32_t home = FindOwnMainBuilding(unit);
  if (home == 0) {
    UnitNextQueuedOrder(unit);
    return;
  }
  u.target = home;
  // Without a carrier the worker stays here, and its next tick ends the
  // order: its cell is no longer held.
  if (const uint32_t carrier = Cast(kCarrierMagic, unit, home, {u.targetX, u.targetY})) {
    EffectAt(carrier).value = amount;
    u.carry = static_cast<int32_t>(carrier);
    u.state = STATE_REMOTE_SEND;
  }
}

void StateRemoteSend(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t carrier = static_cast<uint32_t>(u.carry);
  // A carrier that left the pool or serves another unit has delivered.
  if (!EffectLive(carrier) || EffectAt(carrier).source != unit) {
    u.stateTimer = 0;
    u.state = STATE_REMOTE_GATHER_START;
    return;
  }
  const EffectRecord& e = EffectAt(carrier);
  if (((static_cast<uint32_t>(e.x) + static_cast<uint32_t>(e.y)) & 7) == 0) Face(u, DirectionTo(unit, {e.x, e.y}));
}
