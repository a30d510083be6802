#include "world/states/build_repair_states.h"

#include "world/abilities/cast_ability.h"
#include "world/abilities/magic_start_effect.h"
#include "world/buildings/work_target.h"
#include "world/combat/under_attack_alert.h"
#include "world/effects/effect_pool.h"
#include "world/effects/effect_record.h"
#include "world/map/map_layers.h"
#include "world/movement/arrival.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/services/game_hooks.h"
#include "world/services/map_pings.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/states/state_steps.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_facing.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr int32_t kLinkMagic = 44;   // the effect that ties the remote worker to its work
constexpr int32_t kWorkMagic = 39;   // the remote worker's working effect
constexpr uint32_t kLinkBuild = 0;   // styles of the link effect
constexpr uint32_t kLinkRepair = 2;
constexpr int32_t kRemoteWorkSound = 21;
constexpr uint32_t kCompletePing = 2;
constexpr uint32_t kWorkTicks = 3;   // work on every tick number that is a multiple of 4
constexpr int32_t kRepairAction = 9;
constexpr uint32_t kBuildingTypeCount = UNIT_TYPE_COUNT - FIRST_BUILDING_TYPE;

bool LocalOwner(uint32_t unit) { return UnitAt(unit).owner == gPlayerSlots.userPlayer; }

bool WorkTick() { return (gMapHeaderBlock.tick & kWorkTicks) == 0; }

// A record that names a unit that has not died. A target that names no unit
// record at all is treated as gone wherever a state reads it.
bool Named(uint32_t unit) {
  return UnitOffsetValid(unit) && UnitAt(unit).type < static_cast<uint32_t>(UNIT_TYPE_COUNT);
}
bool Alive(uint32_t unit) { return Named(unit) && (UnitAt(unit).life & LIFE_DEAD) == 0; }
// The building a builder works on: alive and still under construction (its
// record may have been freed and taken by another unit since).
bool UnderConstruction(uint32_t b) {
  return Alive(b) && UnitAt(b).type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && UnitAt(b).bag[0] == 1;
}

void Face(uint32_t unit, uint32_t other) {
  const int32_t d = FaceTarget(unit, other);
  if (d != 0) UnitAt(unit).direction = static_cast<uint32_t>(d);
}

void FaceOrderPoint(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t d = FacingBetweenPoints({u.x, u.y}, {u.orderX, u.orderY});
  if (d != 0) u.direction = static_cast<uint32_t>(d);
}

void BuildFailure(uint32_t unit) {
  if (LocalOwner(unit)) {
    if (gWorldGameHooks.announceMessageLine) gWorldGameHooks.announceMessageLine(BUILD_FAILED_LINE);
    if (gWorldGameHooks.requestNoticeSound) gWorldGameHooks.requestNoticeSound();
  }
  UnitNextQueuedOrder(unit);
}

void AnnounceComplete(uint32_t unit) {
  if (!LocalOwner(unit)) return;
  const UnitRecord& u = UnitAt(unit);
  if (gWorldGameHooks.playUnitSoundSlot8) gWorldGameHooks.playUnitSoundSlot8(unit);
  if (gWorldGameHooks.announceMessageLine) gWorldGameHooks.announceMessageLine(BUILD_COMPLETE_LINE);
  gLastAlertPoint = {u.x, u.y};
  MapPingAdd(kCompletePing, u.x, u.y);
}

// The request names a building index 0-73; the target becomes its type and
// the target point the middle of its collision rectangle. False when the
// index names no building type.
bool AimAtSite(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.target >= kBuildingTypeCount) return false;
  u.target += FIRST_BUILDING_TYPE;
  u.targetX += gUnitTypes[u.target].collisionRect[2] >> 1;
  u.targetY += gUnitTypes[u.target].collisionRect[3] >> 1;
  return true;
}

// Walks toward the target point; false when the walk cannot reach it (the
// plan replaced the point).
bool WalkToSite(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t x = u.targetX, y = u.targetY;
  UnitMoveStart(unit);
  return UnitAt(unit).targetX == x && UnitAt(unit).targetY == y;
}

// Pays for and creates the building of type `type` at the order point with
// the worker as builder; 0 (nothing paid) when either fails.
uint32_t CreateBuilding(uint32_t unit, int32_t type) {
  if (!PlayerPayCostA(type, unit)) return 0;
  const UnitRecord& u = UnitAt(unit);
  gCurrentBuilder = unit;
  const uint32_t b = UnitCreate(type, static_cast<int32_t>(u.owner), u.orderX, u.orderY);
  if (b == 0) PlayerRefundCostA(type, unit);
  return b;
}

void PlaceBuilding(uint32_t unit) {
  const uint32_t b = CreateBuilding(unit, static_cast<int32_t>(UnitAt(unit).target));
  if (b == 0) {
    BuildFailure(unit);
    return;
  }
  UnitRecord& u = UnitAt(unit);
  u.target = b;
  UnitAt(b).target = unit;
  u.life |= LIFE_BUILDER_INSIDE | LIFE_OUT_OF_WORLD;
  u.state = STATE_BUILD_CONSTRUCT;
  u.stateTimer = 0;
  if (gWorldGameHooks.selectionRemove) gWorldGameHooks.selectionRemove(unit);
}

int32_t Clamp(int32_t v, int32_t cells) {
  const int32_t last = cells * MAP_CELL_PIXELS - MAP_CELL_PIXELS;
  return v < 0 ? 0 : v > last ? (last < 0 ? 0 : last) : v;
}

// The builder comes out at the building's exit: the nearest free ground
// point at the building's height, else a point to fly over, else the exit
// itself kept on the map.
void LeaveBuilding(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.life &= ~(LIFE_BUILDER_INSIDE | LIFE_OUT_OF_WORLD);
  MapPoint p{u.x, u.y};
  if (Named(u.target)) {
    const UnitRecord& b = UnitAt(u.target);
    MapHeightProbe(b.x >> 5, b.y >> 5);
    p = {b.x + gUnitTypes[b.type].exitX, b.y + gUnitTypes[b.type].exitY};
  }
  MapPoint at;
  if (!FindFreeGroundPoint(unit, p.x, p.y, at) && !FindFreeAirPoint(unit, p.x, p.y, at))
    at = {Clamp(p.x, gMapProperties.width), Clamp(p.y, gMapProperties.height)};
  UnitPlaceAt(unit, at.x, at.y);
  UnitNextQueuedOrder(unit);
}

// Casts the link effect at `target` and gives it `style`; the working
// effect starts on the worker. False when the cast fails.
bool LinkTo(uint32_t unit, uint32_t target, uint32_t style) {
  const UnitRecord& t = UnitAt(target);
  const uint32_t before = EffectActiveHead();
  if (!CastAbility(kLinkMagic, unit, target, t.x, t.y)) return false;
  // Only an effect the cast made is given the style.
  if (const uint32_t e = MadeEffect(before, kLinkMagic, unit)) EffectAt(e).state = style;
  return true;
}

void BeginRemoteBuild(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.state = STATE_REMOTE_BUILD;
  u.stateTimer = 0;
  u.carry = 0;
  FaceOrderPoint(unit);
  if (gWorldGameHooks.requestUnitSound) gWorldGameHooks.requestUnitSound(kRemoteWorkSound, unit);
}

void BeginRemoteRepair(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.state = STATE_REMOTE_REPAIR;
  u.stateTimer = 0;
  u.carry = 0;
  FaceOrderPoint(unit);
}

int32_t FirstHitFrame(uint32_t unit) { return gUnitTypes[UnitAt(unit).type].attackPoints[0]; }

void WalkToCentre(uint32_t unit, uint32_t state) {
  UnitRecord& u = UnitAt(unit);
  const MapPoint c = UnitCentre(u.target);
  u.targetX = c.x;
  u.targetY = c.y;
  u.state = state;
  UnitMoveStart(unit);
}

void StartRepairWork(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  Face(unit, u.target);
  u.state = STATE_REPAIR_WORK;
  u.stateTimer = 0;
}

// The remote worker's first tick at its building: pay, create, link.
void RemoteCreate(uint32_t unit) {
  const uint32_t b = CreateBuilding(unit, static_cast<int32_t>(UnitAt(unit).target));
  if (b == 0) {
    BuildFailure(unit);
    return;
  }
  UnitAt(unit).target = b;
  UnitAt(b).target = unit;
  Face(unit, b);
  UnitAt(b).stateParam = 0;
  if (UnitAt(unit).carry != 0) return;
  if (!LinkTo(unit, b, kLinkBuild)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  CastAbility(kWorkMagic, unit, b, UnitAt(b).x, UnitAt(b).y);
  MagicStartEffect(kWorkMagic, unit);
  UnitAt(unit).carry = 1;
}

}  // namespace

void StateRepairStart(uint32_t unit) {
  if (!Named(UnitAt(unit).target)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (InReachOfWorkTarget(unit)) StartRepairWork(unit);
  else WalkToCentre(unit, STATE_REPAIR_WALK);
}

void StateRepairWork(uint32_t unit) {
  if (!Named(UnitAt(unit).target)) {
    EndOrderAtHome(unit);
    return;
  }
  if (!InReachOfWorkTarget(unit)) {
    WalkToCentre(unit, STATE_REPAIR_WALK);
    return;
  }
  if (!RepairTargetNeedsWork(unit)) {
    EndOrderAtHome(unit);
    return;
  }
  UnitRecord& u = UnitAt(unit);
  const int64_t length = gUnitTypes[u.type].aniLength[kRepairAction];
  u.stateTimer = static_cast<int64_t>(u.stateTimer) + 1 >= length ? 0 : u.stateTimer + 1;
  if (WorkTick() && !WorkStep(unit)) EndOrderAtHome(unit);
}

void StateRepairWalk(uint32_t unit) {
  if (!RepairTargetNeedsWork(unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (InReachOfWorkTarget(unit)) {
    StartRepairWork(unit);
    return;
  }
  if (UnitMoveStep(unit) == 0) UnitNextQueuedOrder(unit);
}

void StateBuildStart(uint32_t unit) {
  if (!AimAtSite(unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (UnitNearTargetPoint(unit)) {
    PlaceBuilding(unit);
    return;
  }
  if (!WalkToSite(unit)) {
    BuildFailure(unit);
    return;
  }
  UnitAt(unit).state = STATE_BUILD_WALK;
}

void StateBuildConstruct(uint32_t unit) {
  const uint32_t b = UnitAt(unit).target;
  if (!UnderConstruction(b)) {
    LeaveBuilding(unit);
    return;
  }
  if (!ConstructionStep(b, false)) return;
  UnitEnterWorld(b);
  AnnounceComplete(unit);
  LeaveBuilding(unit);
}

void StateBuildWalk(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) {
    BuildFailure(unit);
    return;
  }
  if (UnitNearTargetPoint(unit)) PlaceBuilding(unit);
}

void StateRemoteBuildStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.targetY == -1) {
    // Letting go of a building under construction: another worker may take it.
    if (UnitOffsetValid(u.target) && UnitAt(u.target).type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) &&
        UnitAt(u.target).bag[0] == 1)
      UnitAt(u.target).target = 0;
    UnitNextQueuedOrder(unit);
    return;
  }
  if (!AimAtSite(unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (UnitWithinHalfSight(unit)) {
    BeginRemoteBuild(unit);
    return;
  }
  if (!WalkToSite(unit)) {
    BuildFailure(unit);
    return;
  }
  UnitAt(unit).state = STATE_REMOTE_BUILD_WALK;
}

void StateRemoteBuild(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int64_t t = static_cast<int64_t>(u.stateTimer) + 1, hit = FirstHitFrame(unit);
  if (t < hit) {
    u.stateTimer = static_cast<uint32_t>(t);
    return;
  }
  if (t == hit) {
    u.stateTimer = static_cast<uint32_t>(t);
    RemoteCreate(unit);
    return;
  }
  const uint32_t b = u.target;
  if (!UnderConstruction(b)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  Face(unit, b);
  if (!ConstructionStep(b, true)) return;
  UnitAt(b).stateParam = 1;
  UnitAt(b).workX = 0;
  UnitEnterWorld(b);
  AnnounceComplete(unit);
  UnitNextQueuedOrder(unit);
}

void StateRemoteBuildWalk(uint32_t unit) {
  if (UnitMoveStep(unit) == 0) {
    BuildFailure(unit);
    return;
  }
  if (UnitWithinHalfSight(unit)) BeginRemoteBuild(unit);
}

void StateRemoteRepairStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (!Named(u.target)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  const UnitTypeRecord& type = gUnitTypes[UnitAt(u.target).type];
  u.targetX += type.collisionRect[2] >> 1;
  u.targetY += type.collisionRect[3] >> 1;
  if (UnitWithinHalfSight(unit)) {
    BeginRemoteRepair(unit);
    return;
  }
  UnitMoveStart(unit);
  UnitAt(unit).state = STATE_REMOTE_REPAIR_WALK;
}

void StateRemoteRepair(uint32_t unit) {
  if (!Named(UnitAt(unit).target)) {
    EndOrderAtHome(unit);
    return;
  }
  if (!InReachOfWorkTarget(unit)) {
    WalkToCentre(unit, STATE_REMOTE_REPAIR_WALK);
    return;
  }
  if (!RepairTargetNeedsWork(unit)) {
    EndOrderAtHome(unit);
    return;
  }
  UnitRecord& u = UnitAt(unit);
  const int64_t t = static_cast<int64_t>(u.stateTimer) + 1;
  if (t <= FirstHitFrame(unit)) {
    u.stateTimer = static_cast<uint32_t>(t);
    return;
  }
  const uint32_t w = u.target;
  Face(unit, w);
  UnitRecord& target = UnitAt(w);
  if (target.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && target.bag[0] == 1 && target.target == 0) {
    // A building under construction without a builder: this worker takes it over.
    if (!LinkTo(unit, w, kLinkBuild)) {
      UnitNextQueuedOrder(unit);
      return;
    }
    MagicStartEffect(kWorkMagic, unit);
    UnitAt(unit).carry = 1;
    UnitAt(w).target = unit;
    UnitAt(unit).state = STATE_REMOTE_BUILD;
    if (gWorldGameHooks.requestUnitSound) gWorldGameHooks.requestUnitSound(kRemoteWorkSound, unit);
    return;
  }
  if (UnitAt(unit).carry == 0) {
    if (!LinkTo(unit, w, kLinkRepair)) {
      UnitNextQueuedOrder(unit);
      return;
    }
    MagicStartEffect(kWorkMagic, unit);
    UnitAt(unit).carry = 1;
  }
  if (WorkTick() && !WorkStep(unit)) EndOrderAtHome(unit);
}

void StateRemoteRepairWalk(uint32_t unit) {
  if (!RepairTargetNeedsWork(unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (InReachOfWorkTarget(unit)) {
    BeginRemoteRepair(unit);
    return;
  }
  if (UnitMoveStep(unit) == 0) UnitNextQueuedOrder(unit);
}
