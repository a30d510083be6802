// The unit pool: 2,048 records, slot 0 never used, threaded by three lists
// whose heads live in the header block (live, free, dying). New records enter
// a list at its head. Walks that may unlink the current record read `next`
// before acting on it.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"
#include "world/state/pool_links.h"
#include "world/units/unit_record.h"

inline constexpr uint32_t UNIT_POOL_SLOTS = 2048;

extern UnitRecord gUnitPool[UNIT_POOL_SLOTS];
static_assert(sizeof gUnitPool == 950272, "the unit pool member is 950,272 bytes");

inline constexpr PoolLayout UNIT_POOL_LAYOUT{UNIT_RECORD_SIZE, UNIT_POOL_SLOTS, 0x1C8, 0x1CC};

// The record of a unit offset (slot x 464, never 0).
inline UnitRecord& UnitAt(uint32_t unit) { return gUnitPool[unit / UNIT_RECORD_SIZE]; }
inline uint32_t UnitSlot(uint32_t unit) { return unit / UNIT_RECORD_SIZE; }
// True for the offset of a record of slots 1-2047: what a value that arrives
// from a file, a command or a script must be before it is read as a unit.
inline bool UnitOffsetValid(uint32_t unit) {
  return unit != 0 && unit % UNIT_RECORD_SIZE == 0 && unit / UNIT_RECORD_SIZE < UNIT_POOL_SLOTS;
}

// Counts every move of a record between the lists, every fresh pool and
// every pool replaced as a whole, so that a caller that keeps what it learnt
// of the lists knows when to look again. Local: never saved, never compared.
extern uint64_t gUnitListMoves;
// Tells that the pool and the header block's list heads were replaced as a
// whole (a map or saved game loaded, a snapshot restored).
inline void UnitPoolReplaced() { ++gUnitListMoves; }

// Moves the head of the free list to the head of the live list and returns
// it (its other fields as they were), or 0 when the free list is empty.
uint32_t UnitAlloc();
// Unlinks a live unit and pushes it on the free list; returns its former next.
uint32_t UnitFreeLive(uint32_t unit);
// Live to dying, dying to free, and dying back to live.
void UnitToDying(uint32_t unit);
void UnitFreeDying(uint32_t unit);
void UnitReviveDying(uint32_t unit);

// The pool of a new map: every byte 0, slots 1-2047 chained in ascending order
// on the free list (head 464), the live and dying lists empty.
void UnitPoolFresh();

// The check a loaded pool must pass before anything walks it: the three lists
// hold slots 1-2047 once each without cycles, their back links agree, and
// every live or dying record has a type below 170, an owner below 20 and a
// state number 0-137. Free records are not looked at.
bool UnitPoolValidate();
// The same check of a pool of UNIT_POOL_SLOTS records and the heads of
// `header`, before they are copied into the world (a map being loaded).
bool UnitPoolValidate(const UnitRecord* pool, const MapHeaderBlock& header);
