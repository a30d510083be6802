#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/rules/unit_merge.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/states/special_states.h"
#include "world/states/state_steps.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_placement.h"

namespace {

// Three units, one each of types 36, 39 and 40, merge into type 43.
constexpr uint32_t kTripleType = 43;
constexpr uint32_t kTripleParts[3] = {36, 39, 40};
constexpr int32_t kMergeReach = 10;           // centre distance at which the merge starts
constexpr int32_t kSupplyMaximumLine = 97;    // the supply maximum is reached
constexpr int32_t kMoreSupplyLine = 105;      // + tribe: more supply buildings are needed
constexpr int32_t kSelectionLimit = 14;
constexpr uint32_t kLeftPlay = 1u << 8;       // status: freed at the end of the world update

int32_t SupplyOf(uint32_t type) { return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[type].foodUsed : 0; }

bool Gone(uint32_t unit) { return !UnitOffsetValid(unit) || (UnitAt(unit).life & LIFE_DEAD) != 0; }

bool Merging(uint32_t unit) { return (StateFlagsOf(UnitAt(unit).state) & STATE_FLAG_MERGING) != 0; }

// A merge of three: the partner's partner is a third unit, not this one.
bool Triple(uint32_t unit) { return UnitAt(UnitAt(unit).target).target != unit; }

void TypeCountAdd(uint32_t owner, uint32_t type, int32_t delta) {
  if (owner < static_cast<uint32_t>(PLAYER_COUNT) && type < static_cast<uint32_t>(UNIT_TYPE_COUNT))
    gMapHeaderBlock.typeCount[owner][type] += delta;
}

void SelectionRemove(uint32_t unit) {
  if (gWorldGameHooks.selectionRemove) gWorldGameHooks.selectionRemove(unit);
}

// The supply test of a merge whose merged type houses differently from its
// parts; false (with the local player told why) when the owner lacks it.
bool SupplyAllows(const UnitRecord& u, int32_t need, int32_t have) {
  if (need == have) return true;
  const uint32_t owner = u.owner;
  if (owner >= static_cast<uint32_t>(OWNER_COUNT)) return false;
  const int32_t provided = gSupplyProvided[owner];
  const int32_t cap = owner < static_cast<uint32_t>(PLAYER_COUNT) ? gMapHeaderBlock.supplyCap[owner] : 0;
  const int32_t limit = provided < cap ? provided : cap;
  if (gSupplyUsed[owner] + need - have <= limit) return true;
  if (owner == gPlayerSlots.userPlayer) {
    const int32_t tribe = owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) ? gPlayerSlots.tribes[owner] : 0;
    AnnounceMessageLine(provided >= cap ? kSupplyMaximumLine : kMoreSupplyLine + tribe);
  }
  return false;
}

// A partner leaves the world for the time of the merge.
void Absorb(uint32_t unit) {
  UnitRecord& p = UnitAt(unit);
  p.state = STATE_MERGING;
  p.stateTimer = 0;
  p.carry = 0;
  p.life = (p.life & ~LIFE_IN_PLAY) | LIFE_OUT_OF_WORLD;
  SelectionRemove(unit);
}

// A cancelled merge puts a partner back where it stood, selected with the
// merged unit while the selection has room.
void BringBack(uint32_t merged, uint32_t unit) {
  UnitRecord& p = UnitAt(unit);
  p.life = (p.life | LIFE_IN_PLAY) & ~LIFE_OUT_OF_WORLD;
  // Only the local selection follows from the local selection: the partner's
  // selected bit is a local word that no rule reads.
  const int32_t selected = gWorldGameHooks.selectionCount ? gWorldGameHooks.selectionCount() : 0;
  if ((UnitAt(merged).selection & SELECTION_SELECTED) && selected < kSelectionLimit) {
    p.selection |= SELECTION_SELECTED;
    if (gWorldGameHooks.selectionAdd) gWorldGameHooks.selectionAdd(unit);
  }
  UnitNextQueuedOrder(unit);
}

// A partner of a completed merge is taken out of play.
void Remove(uint32_t owner, uint32_t unit) {
  UnitRecord& p = UnitAt(unit);
  SelectionRemove(unit);
  ClearBuildingFootprint(unit);
  p.status |= kLeftPlay;
  TypeCountAdd(owner, p.type, -1);
}

// The merged unit of a merge in progress: its partner waits absorbed in
// state 96, and its own old type is one the table holds.
bool MergeInProgress(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (!UnitOffsetValid(u.target) || u.carry < 0 || u.carry >= UNIT_TYPE_COUNT) return false;
  const UnitRecord& p = UnitAt(u.target);
  return (p.state & STATE_CODE_MASK) == STATE_MERGING && p.carry == 0;
}

}  // namespace

MergeReadiness MergeCheck(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const uint32_t partner = u.target;
  if (!UnitOffsetValid(partner)) return MergeReadiness::Failed;
  const UnitRecord& p = UnitAt(partner);
  const bool pair = p.target == unit;
  int32_t need, have;
  if (pair) {
    need = u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? SupplyOf(static_cast<uint32_t>(gUnitTypes[u.type].combineUnit)) : 0;
    have = 2 * SupplyOf(u.type);
  } else {
    need = SupplyOf(kTripleType);
    have = SupplyOf(kTripleParts[0]) + SupplyOf(kTripleParts[1]) + SupplyOf(kTripleParts[2]);
  }
  if (!SupplyAllows(u, need, have)) return MergeReadiness::Failed;
  if (Gone(partner) || !Merging(partner)) return MergeReadiness::Failed;
  if (UnitCentreDistance(unit, partner) > kMergeReach) return MergeReadiness::NotYet;
  if (pair) return MergeReadiness::Ready;
  const uint32_t third = p.target;
  if (Gone(third) || UnitAt(third).target != unit || !Merging(third)) return MergeReadiness::Failed;
  return UnitCentreDistance(unit, third) > kMergeReach ? MergeReadiness::NotYet : MergeReadiness::Ready;
}

void StateMergeStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.targetY != -1) {
    u.state = STATE_MERGE_WALK;
    u.stateTimer = 0;
    if (UnitOffsetValid(u.target)) ReAimAtTarget(unit);
    return;
  }
  // The cancel. Only a merge in progress is undone: a cancel that reaches a
  // unit merging nothing would otherwise give it whatever `carry` holds as
  // its type.
  if (MergeInProgress(unit)) {
    const bool triple = Triple(unit);
    const uint32_t partner = u.target;
    BringBack(unit, partner);
    const uint32_t third = UnitAt(partner).target;
    if (triple && UnitOffsetValid(third)) BringBack(unit, third);
    u.type = static_cast<uint32_t>(u.carry);
    u.busyTicks = 0;
  }
  UnitNextQueuedOrder(unit);
}

void StateMergeWalk(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  switch (MergeCheck(unit)) {
    case MergeReadiness::Failed: UnitNextQueuedOrder(unit); return;
    case MergeReadiness::NotYet:
      if (UnitMoveStep(unit) != 0 && u.stateTimer != 0) return;
      ReAimAtTarget(unit);
      return;
    case MergeReadiness::Ready: break;
  }
  // The partners stand together: the merge starts. Whether it merges three
  // is decided by the partners' targets, so that a merged type of 43 made
  // from two units never counts the merged unit as its own third partner.
  const bool triple = Triple(unit);
  const uint32_t partner = u.target;
  const uint32_t merged = triple                                            ? kTripleType
                          : u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? static_cast<uint32_t>(gUnitTypes[u.type].combineUnit)
                                                                             : static_cast<uint32_t>(UNIT_TYPE_COUNT);
  if (merged >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) {  // a type the table lacks merges into nothing
    UnitNextQueuedOrder(unit);
    return;
  }
  u.state = STATE_MERGING;
  u.stateTimer = 0;
  u.carry = static_cast<int32_t>(u.type);
  u.type = merged;
  u.busyTicks = static_cast<uint32_t>(gUnitTypes[merged].buildTime);
  Absorb(partner);
  if (triple) Absorb(UnitAt(partner).target);
}

void StateMerging(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (Gone(u.target)) {
    UnitKill(unit);
    return;
  }
  if (u.carry == 0) return;  // an absorbed partner waits
  if (++u.stateTimer > 31) u.stateTimer = 0;
  if (u.busyTicks != 0) return;
  // The merge time has passed: the merged unit takes its partners in.
  const bool triple = Triple(unit);
  const uint32_t partner = u.target;
  const uint32_t third = triple && UnitOffsetValid(UnitAt(partner).target) ? UnitAt(partner).target : 0;
  ClearBuildingFootprint(unit);
  // The partner's own partner comes along: the third unit of a triple, the
  // merged unit itself for a pair.
  UnitMerge(unit, partner, UnitAt(partner).target);
  Remove(u.owner, partner);
  if (third != 0) Remove(u.owner, third);
  TypeCountAdd(u.owner, u.type, 1);
  TypeCountAdd(u.owner, static_cast<uint32_t>(u.carry), -1);
  MarkBuildingFootprint(unit);
  UnitNextQueuedOrder(unit);
}
