/*
 * Writes requests into unit records and moves them along towards adoption. An issuer checks the
 * unit, packs its arguments into an OrderSlot and either overwrites the pending request or appends
 * to the queue. When a state finishes, the oldest queued entry is moved to pending, or the unit
 * goes idle if none waits. The remaining routines write flags, timers or the second target
 * straight into the record. The helpers that finish, hold, kill or queue index the pool without
 * checking the offset, so their callers must pass a valid one.
 */
#include "world/orders/order_requests.h"

#include <algorithm>

#include "world/orders/state_numbers.h"
#include "world/records/unit_type_record.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// These masks belong to different fields: the first two to abilities, the next two to life, the
// last to orderFlags.
constexpr uint32_t kAbilityMove = 1u << 1;
constexpr uint32_t kAbilityAttack = 1u << 5;
constexpr uint32_t kLifeDead = 1u << 2;
constexpr uint32_t kLifeHoldPosition = 1u << 3;
constexpr uint32_t kBuildingAttackMode = 0x80000000;

// The unit an issuer may give a request to.
bool Issuable(uint32_t unit) { return UnitOffsetValid(unit) && (UnitAt(unit).life & kLifeDead) == 0; }

// The whole slot is replaced, so a pending request that was not yet adopted is lost, while queued
// ones stay. With a full queue, a queued request is dropped and the issuer is not told.
void Issue(uint32_t unit, bool queued, uint32_t code, uint32_t target, int32_t x, int32_t y) {
  if (queued) UnitQueueOrder(code, unit, target, x, y);
  else UnitAt(unit).pending = OrderSlot{code, target, x, y};
}

// A request that carries a unit also carries its position; a target that
// names no record gives the point 0,0 (adoption drops such a request).
void IssueAtTarget(uint32_t unit, bool queued, uint32_t kind, uint32_t target) {
  int32_t x = 0, y = 0;
  // The position is a snapshot taken at issue time; if the target moves while the request waits, x
  // and y do not follow it.
  if (UnitOffsetValid(target)) {
    x = UnitAt(target).x;
    y = UnitAt(target).y;
  }
  Issue(unit, queued, kind, target, x, y);
}

// Production requests wait in the queue only while it is short.
void IssueProduction(uint32_t unit, bool queued, uint32_t kind, uint32_t value) {
  // The count includes requests of every kind: with five moves waiting, a queued train request is
  // dropped. An unqueued one skips this limit and replaces pending.
  if (queued && UnitAt(unit).queueCount >= ORDER_PRODUCTION_QUEUE_LIMIT) return;
  Issue(unit, queued, kind, value, 0, 0);
}

}  // namespace

void UnitOrderStop(uint32_t unit, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_STOP, 0, 0, 0);
}

void UnitOrderMove(uint32_t unit, int32_t x, int32_t y, bool queued) {
  if (Issuable(unit) && (UnitAt(unit).abilities & kAbilityMove) != 0) Issue(unit, queued, REQUEST_MOVE, 0, x, y);
}

void UnitIssueOrder02(uint32_t unit, uint32_t target, uint32_t value, int32_t x, int32_t y, bool queued) {
  // Adding bit 31 keeps a value apart from a unit offset: value 3 becomes 0x80000003. The value
  // itself must stay below 0x80000000, or the sum wraps.
  if (Issuable(unit)) Issue(unit, queued, REQUEST_ITEM, target != 0 ? target : value + ORDER_TARGET_VALUE, x, y);
}

void UnitIssueOrder03(uint32_t unit, uint32_t target, bool queued) {
  if (Issuable(unit) && Issuable(target)) IssueAtTarget(unit, queued, REQUEST_REPAIR, target);
}

void UnitIssueOrder04(uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_FOLLOW, target, x, y);
}

void UnitIssueOrder05(uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued) {
  if (!Issuable(unit)) return;
  // The choice is made now and stored, so a later change of abilities does not alter a waiting
  // request.
  const uint32_t kind = (UnitAt(unit).abilities & kAbilityAttack) != 0 ? REQUEST_ATTACK : REQUEST_FOLLOW;
  Issue(unit, queued, kind, target, x, y);
}

void UnitOrderBuild(uint32_t unit, uint32_t buildingIndex, int32_t x, int32_t y, bool queued) {
  // Clearing the low five bits rounds down to a multiple of 32, for negatives too: 100 becomes 96
  // and -1 becomes -32.
  if (Issuable(unit)) Issue(unit, queued, REQUEST_BUILD, buildingIndex, x & ~31, y & ~31);
}

void UnitIssueOrder07(uint32_t unit, int32_t x, int32_t y, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_GATHER, 0, x, y);
}

void UnitIssueOrder09(uint32_t unit, int32_t x, int32_t y, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_PATROL, 0, x, y);
}

void UnitIssueOrder10(uint32_t unit, uint32_t target, bool queued) {
  // Only the issuing unit is tested for life here; a dead target with a valid offset is still
  // written with its position.
  if (Issuable(unit)) IssueAtTarget(unit, queued, REQUEST_LOAD, target);
}

void UnitIssueOrder11(uint32_t unit, uint32_t target, bool queued) {
  if (Issuable(unit)) IssueAtTarget(unit, queued, REQUEST_MERGE, target);
}

void UnitOrderTrain(uint32_t unit, uint32_t type, bool queued) {
  if (Issuable(unit)) IssueProduction(unit, queued, REQUEST_TRAIN, type);
}

void UnitIssueOrder17(uint32_t unit, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_TRANSFORM, 0, 0, 0);
}

void UnitOrderResearch(uint32_t unit, uint32_t upgrade, bool queued) {
  if (Issuable(unit)) IssueProduction(unit, queued, REQUEST_RESEARCH, upgrade);
}

void UnitIssueOrder27(uint32_t unit, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_TRANSFORM_BACK, 0, 0, 0);
}

void UnitIssueOrder33(uint32_t unit, bool queued) {
  if (!Issuable(unit)) return;
  // Set before the request is adopted, even when it is only queued.
  UnitAt(unit).life |= kLifeHoldPosition;
  Issue(unit, queued, REQUEST_HOLD_POSITION, 0, 0, 0);
}

void UnitIssueOrder34(uint32_t unit, uint32_t item, bool queued) {
  if (Issuable(unit)) IssueProduction(unit, queued, REQUEST_MAKE_ITEM, item);
}

void UnitIssueOrder35(uint32_t unit, uint32_t target, int32_t value, bool queued) {
  // The value travels in the slot's x field.
  if (Issuable(unit)) Issue(unit, queued, REQUEST_TAKE, target, value, 0);
}

void UnitIssueOrder36(uint32_t unit, int32_t x, int32_t y, bool queued) {
  if (Issuable(unit)) Issue(unit, queued, REQUEST_UNLOAD, 0, x, y);
}

void UnitOrderCast(uint32_t unit, uint32_t magicKind, uint32_t target, int32_t x, int32_t y, bool queued) {
  // The cast bit keeps magic kind 0 (0x20000000) distinct from a stop request, whose code is 0.
  if (Issuable(unit)) Issue(unit, queued, magicKind + ORDER_CAST, target, x, y);
}

void UnitSetFlag31(uint32_t unit) {
  if (UnitOffsetValid(unit)) UnitAt(unit).orderFlags |= kBuildingAttackMode;
}

void UnitClearFlag31(uint32_t unit) {
  if (UnitOffsetValid(unit)) UnitAt(unit).orderFlags &= ~kBuildingAttackMode;
}

void UnitSetSecondTarget(uint32_t unit, uint32_t target, int32_t x, int32_t y) {
  if (!UnitOffsetValid(unit)) return;
  UnitRecord& r = UnitAt(unit);
  r.rallyUnit = target;
  r.wayX = x;
  r.wayY = y;
}

void UnitQueueOrder(uint32_t code, uint32_t unit, uint32_t target, int32_t x, int32_t y) {
  UnitRecord& r = UnitAt(unit);
  if (r.queueCount >= ORDER_QUEUE_SIZE) return;
  r.queue[r.queueCount] = OrderSlot{code, target, x, y};
  r.queueCount = r.queueCount + 1;
}

void UnitNextQueuedOrder(uint32_t unit) {
  UnitRecord& r = UnitAt(unit);
  // A count past the queue, as only a crafted record holds, counts as full.
  const uint32_t count = std::min<uint32_t>(r.queueCount, ORDER_QUEUE_SIZE);
  if (count == 0) {
    r.orderCode = 0;
    UnitGoIdle(unit);
    return;
  }
  r.pending = r.queue[0];
  r.queueCount = count - 1;
  // When the last entry has been taken, its old contents stay in slot 0; queueCount alone says
  // which slots are live.
  if (r.queueCount == 0) return;
  for (int i = 0; i + 1 < ORDER_QUEUE_SIZE; ++i) r.queue[i] = r.queue[i + 1];
}

void UnitGoIdle(uint32_t unit) {
  UnitRecord& r = UnitAt(unit);
  // This compares the whole word, so 0x40000001 does not match and is replaced by a bare 1, which
  // also clears the flag bits.
  if (r.state == STATE_IDLE) return;
  r.state = STATE_IDLE;
  // With an idle length of 40, a timer of 12 carries on and one of 55 restarts. A type past the
  // table gets length 0, which restarts any timer and avoids reading outside the table.
  const int64_t idleLength = r.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[r.type].aniLength[0] : 0;
  if (static_cast<int64_t>(r.stateTimer) >= idleLength) r.stateTimer = 0;
}

void UnitHold(uint32_t unit, uint32_t ticks) {
  if (ticks == 0) return;
  UnitRecord& r = UnitAt(unit);
  r.state |= STATE_HOLD_RUNS;
  // A new hold replaces a running one: after 20 of 30 ticks, a hold of 10 starts again from zero
  // and lasts 10, not 20.
  r.holdElapsed = 0;
  r.holdTicks = ticks;
}

void UnitKill(uint32_t unit) { UnitAt(unit).state |= STATE_KILL_REQUEST; }
