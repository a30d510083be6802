// The check of the doubly linked lists that thread a pool of fixed-size
// records (units, effects, map objects). Pools and their heads come from map
// and saved-game files, so before any walk trusts them: every head and link
// is 0 or the offset of a slot 1..count-1, the lists together hold every such
// slot exactly once, and each record's back link names its predecessor.
#pragma once

#include <cstdint>
#include <span>

struct PoolLayout {
  uint32_t recordSize;
  uint32_t slotCount;  // slot 0 is never used: offset 0 means none
  uint32_t prevAt;     // byte offsets of the u32 links inside a record
  uint32_t nextAt;
};

enum class PoolLinkFault {
  None,
  WrongSize,    // the pool's bytes are not slotCount records
  Misaligned,   // a head or link that is not a multiple of the record size
  OutOfRange,   // slot 0 or a slot past the pool
  Repeated,     // a slot reached twice: a cycle, or a slot shared by lists
  BadBackLink,  // a record whose prev is not its predecessor (0 for a head)
  Missing,      // a slot on no list
};

PoolLinkFault PoolLinksCheck(std::span<const uint8_t> pool, const PoolLayout& layout,
                             std::span<const uint32_t> heads);

// The list moves of a pool of records with `prev` and `next` offsets, the
// record at offset `at` being pool[at / recordSize]. A record leaves a list
// with both links cleared and enters a list at its head.
template <class Record>
void PoolUnlink(Record* pool, uint32_t recordSize, uint32_t& head, uint32_t at) {
  Record& r = pool[at / recordSize];
  if (r.prev == 0) head = r.next;
  else pool[r.prev / recordSize].next = r.next;
  if (r.next != 0) pool[r.next / recordSize].prev = r.prev;
  r.prev = 0;
  r.next = 0;
}

template <class Record>
void PoolPush(Record* pool, uint32_t recordSize, uint32_t& head, uint32_t at) {
  Record& r = pool[at / recordSize];
  r.prev = 0;
  r.next = head;
  if (head != 0) pool[head / recordSize].prev = at;
  head = at;
}

// Slots 1 .. slotCount - 1 chained in ascending order, as a new map's free
// list (its head is then recordSize); slot 0 keeps no links.
template <class Record>
void PoolChainAll(Record* pool, uint32_t recordSize, uint32_t slotCount) {
  for (uint32_t i = 1; i < slotCount; ++i) {
    pool[i].prev = (i - 1) * recordSize;
    pool[i].next = i + 1 < slotCount ? (i + 1) * recordSize : 0;
  }
}
