// Which pool slots the live unit list holds, learnt by one walk of the list
// and kept until a record moves between the lists, a pool is replaced or
// the heads differ. Command checks ask it whether a unit is live, and the
// synchronisation checksum sums the live units in pool order through it
// (the sums do not depend on the order), so a tick in which no unit was
// made, died or was freed needs no walk at all.
#pragma once

#include <cstdint>

#include "world/units/unit_pool.h"

struct LiveUnitSlots {
  uint64_t moves = ~uint64_t{0};
  uint32_t live = 0, free = 0, dying = 0;
  bool member[UNIT_POOL_SLOTS] = {};
};

// The slots as the lists stand now.
const LiveUnitSlots& LiveUnits();
