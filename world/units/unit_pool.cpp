/*
 * Keeps unit records on three linked lists, live, free and dying, inside one fixed array, and
 * moves them between these by relinking. A unit is named by its byte offset in the array, with 0
 * for none. Each move takes the record off its present list before pushing it onto the next,
 * because a record has a single pair of links. The caller must name a unit that is on the list the
 * function takes it from.
 */
#include "world/units/unit_pool.h"

#include <cstring>
#include <span>

#include "world/state/map_header_block.h"

alignas(64) UnitRecord gUnitPool[UNIT_POOL_SLOTS];
uint64_t gUnitListMoves = 0;

namespace {

constexpr uint32_t kMaxState = 137;  // the last state the tables hold

void Unlink(uint32_t& head, uint32_t unit) { PoolUnlink(gUnitPool, UNIT_RECORD_SIZE, head, unit); }
void Push(uint32_t& head, uint32_t unit) { PoolPush(gUnitPool, UNIT_RECORD_SIZE, head, unit); }

// The heads are fields of the packed header block: work on copies.
template <class Step>
void OnHeads(Step step) {
  // Counts calls, not successes: an allocation that finds no free record raises it too.
  ++gUnitListMoves;
  uint32_t live = gMapHeaderBlock.unitLive, free = gMapHeaderBlock.unitFree, dying = gMapHeaderBlock.unitDying;
  step(live, free, dying);
  gMapHeaderBlock.unitLive = live;
  gMapHeaderBlock.unitFree = free;
  gMapHeaderBlock.unitDying = dying;
}

// Follows the links without a bound, so it may run only after PoolLinksCheck has passed them.
bool FieldsValid(const UnitRecord* pool, uint32_t head) {
  for (uint32_t u = head; u != 0; u = pool[u / UNIT_RECORD_SIZE].next) {
    const UnitRecord& r = pool[u / UNIT_RECORD_SIZE];
    if (r.type >= UNIT_TYPE_COUNT || r.owner >= OWNER_COUNT || (r.state & STATE_CODE_MASK) > kMaxState) return false;
  }
  return true;
}

}  // namespace

// Returns 0 when no record is free. A reused record keeps its old fields, so the caller has to set
// them.
uint32_t UnitAlloc() {
  uint32_t unit = 0;
  OnHeads([&](uint32_t& live, uint32_t& free, uint32_t&) {
    unit = free;
    if (unit == 0) return;
    Unlink(free, unit);
    Push(live, unit);
  });
  return unit;
}

uint32_t UnitFreeLive(uint32_t unit) {
  // Read before the move, as the push onto the free list overwrites this link.
  const uint32_t next = UnitAt(unit).next;
  OnHeads([&](uint32_t& live, uint32_t& free, uint32_t&) {
    Unlink(live, unit);
    Push(free, unit);
  });
  return next;
}

void UnitToDying(uint32_t unit) {
  OnHeads([&](uint32_t& live, uint32_t&, uint32_t& dying) {
    Unlink(live, unit);
    Push(dying, unit);
  });
}

void UnitFreeDying(uint32_t unit) {
  OnHeads([&](uint32_t&, uint32_t& free, uint32_t& dying) {
    Unlink(dying, unit);
    Push(free, unit);
  });
}

void UnitReviveDying(uint32_t unit) {
  OnHeads([&](uint32_t& live, uint32_t&, uint32_t& dying) {
    Unlink(dying, unit);
    Push(live, unit);
  });
}

void UnitPoolFresh() {
  ++gUnitListMoves;
  std::memset(gUnitPool, 0, sizeof gUnitPool);
  // Comes after the wipe, which would erase the links it writes.
  PoolChainAll(gUnitPool, UNIT_RECORD_SIZE, UNIT_POOL_SLOTS);
  gMapHeaderBlock.unitLive = 0;
  gMapHeaderBlock.unitFree = UNIT_RECORD_SIZE;
  gMapHeaderBlock.unitDying = 0;
}

bool UnitPoolValidate(const UnitRecord* pool, const MapHeaderBlock& header) {
  const uint32_t heads[] = {header.unitLive, header.unitFree, header.unitDying};
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(pool), sizeof gUnitPool);
  if (PoolLinksCheck(bytes, UNIT_POOL_LAYOUT, heads) != PoolLinkFault::None) return false;
  // Free records are left out, since they may hold stale fields from their last use.
  return FieldsValid(pool, header.unitLive) && FieldsValid(pool, header.unitDying);
}

bool UnitPoolValidate() { return UnitPoolValidate(gUnitPool, gMapHeaderBlock); }
