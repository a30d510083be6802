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
