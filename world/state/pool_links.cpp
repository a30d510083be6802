/*
 * Walks each list from its head, marking the slots it meets, and returns the first fault found; a
 * cycle ends the walk at its first repeated slot.
 */
#include "world/state/pool_links.h"

#include <vector>

#include "platform/records/packed.h"

PoolLinkFault PoolLinksCheck(std::span<const uint8_t> pool, const PoolLayout& layout,
                             std::span<const uint32_t> heads) {
  // An exact size means that a slot below the count has its whole record inside the pool, which
  // the link reads rely on.
  if (pool.size() != static_cast<size_t>(layout.recordSize) * layout.slotCount) return PoolLinkFault::WrongSize;
  std::vector<bool> seen(layout.slotCount, false);
  uint32_t listed = 0;
  for (uint32_t head : heads) {
    uint32_t prev = 0;
    for (uint32_t at = head; at != 0;) {
      if (at % layout.recordSize != 0) return PoolLinkFault::Misaligned;
      const uint32_t slot = at / layout.recordSize;
      if (slot >= layout.slotCount) return PoolLinkFault::OutOfRange;
      if (seen[slot]) return PoolLinkFault::Repeated;
      seen[slot] = true;
      ++listed;
      const uint8_t* record = pool.data() + at;
      if (plat::ReadLE<uint32_t>(record + layout.prevAt) != prev) return PoolLinkFault::BadBackLink;
      prev = at;
      at = plat::ReadLE<uint32_t>(record + layout.nextAt);
    }
  }
  // Slot 0 is on no list, so a pool of 5 slots is complete with 4 listed.
  return listed + 1 == layout.slotCount ? PoolLinkFault::None : PoolLinkFault::Missing;
}
