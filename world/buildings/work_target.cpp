#include "world/buildings/work_target.h"

#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_sight_range.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kWorkClearsStatus = STATUS_BERRIES | STATUS_SECOND_RESOURCE | STATUS_LOADED;
constexpr int32_t kRepairPerStep = 2;
constexpr int32_t kReachScale = 3;

// The target when it names a unit record of a known type, dead or alive;
// else 0.
uint32_t TargetRecord(const UnitRecord& u) {
  if (!UnitOffsetValid(u.target)) return 0;
  return UnitAt(u.target).type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? u.target : 0;
}

// The target as above, and not dead; else 0.
uint32_t WorkTarget(const UnitRecord& u) {
  const uint32_t t = TargetRecord(u);
  return t != 0 && (UnitAt(t).life & LIFE_DEAD) == 0 ? t : 0;
}

void AnnounceToOwner(uint32_t owner, int32_t line) {
  if (owner == gPlayerSlots.userPlayer && gWorldGameHooks.announceMessageLine)
    gWorldGameHooks.announceMessageLine(line);
}

// Takes one of a resource; false (nothing taken) when the owner has none.
// Owners past the players own nothing.
bool TakeOne(bool second, uint32_t owner) {
  if (owner >= static_cast<uint32_t>(PLAYER_COUNT)) return false;
  const uint32_t stock = second ? gPlayerSlots.resourceB[owner] : gPlayerSlots.resourceA[owner];
  if (static_cast<int32_t>(stock) <= 0) return false;
  if (second) gPlayerSlots.resourceB[owner] = stock - 1;
  else gPlayerSlots.resourceA[owner] = stock - 1;
  return true;
}

struct Box {
  int32_t x, y, w, h;
};
Box CollisionBox(uint32_t type) {
  const UnitTypeRecord& t = gUnitTypes[type];
  return {t.collisionRect[0], t.collisionRect[1], t.collisionRect[2], t.collisionRect[3]};
}

}  // namespace

bool RepairTargetNeedsWork(uint32_t worker) {
  const uint32_t w = WorkTarget(UnitAt(worker));
  if (w == 0) return false;
  const UnitRecord& t = UnitAt(w);
  return static_cast<uint32_t>(t.hp) < static_cast<uint32_t>(t.maxHp);
}

bool InReachOfWorkTarget(uint32_t worker) {
  UnitRecord& u = UnitAt(worker);
  if (u.dormant == 1) return false;
  // Reach is geometry alone: a target that died where the worker stands is
  // still in reach, so the repair states see it needs no more work and end
  // there rather than walking to the corpse.
  const uint32_t w = TargetRecord(u);
  if (w == 0 || u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const UnitRecord& t = UnitAt(w);
  const Box box = CollisionBox(t.type);
  if (u.type == REMOTE_WORKER_TYPE) {
    u.targetX = t.x + (box.w >> 1);
    u.targetY = t.y + (box.h >> 1);
    return ApproxDistance(u.targetX - u.x, u.targetY - u.y) <= UnitSightRange(worker) / 2;
  }
  const Box own = CollisionBox(u.type);
  const int32_t left = u.x + kReachScale * own.x, top = u.y + kReachScale * own.y;
  const int32_t right = left + kReachScale * own.w, bottom = top + kReachScale * own.h;
  const int32_t tLeft = t.x + box.x, tTop = t.y + box.y;
  const int32_t tRight = tLeft + box.w, tBottom = tTop + box.h;
  return left <= tRight && tLeft <= right && top <= tBottom && tTop <= bottom;
}

bool WorkStep(uint32_t worker) {
  UnitRecord& u = UnitAt(worker);
  u.status &= ~kWorkClearsStatus;
  const uint32_t w = WorkTarget(u);
  if (w == 0) return false;
  UnitRecord& t = UnitAt(w);
  const UnitTypeRecord& type = gUnitTypes[t.type];
  const uint32_t owner = u.owner;
  const bool costsA = type.berryCost != 0, costsB = type.waterCost != 0;
  if (costsA && !TakeOne(false, owner)) {
    AnnounceToOwner(owner, WORK_SHORT_A_LINE);
    return false;
  }
  if (costsB && !TakeOne(true, owner)) {
    if (costsA) gPlayerSlots.resourceA[owner] += 1;
    AnnounceToOwner(owner, WORK_SHORT_B_LINE);
    return false;
  }
  if (t.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && t.bag[0] == 1) {
    t.progress += 1;
    t.bag[1] += static_cast<int32_t>(type.hp);
    return true;
  }
  if (t.hp + kRepairPerStep >= t.maxHp) {
    t.hp = t.maxHp;
    return false;
  }
  t.hp += kRepairPerStep;
  return true;
}
