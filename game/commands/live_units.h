// Which pool slots the live unit list holds, learnt by one walk of the list
// and kept until a record moves between the lists, a pool is replaced or
// the heads differ. Command checks ask it whether a unit is live, and the
// synchronisation checksum sums the live units in pool order through it
// (the sums do not depend on the order), so a tick in which no unit was
// made, died or was freed needs no walk at all. The active effects are kept
// the same way, for the checksum's effect sum.
#pragma once

#include <cstdint>

#include "world/effects/effect_pool.h"
#include "world/units/unit_pool.h"

struct LiveUnitSlots {
  uint64_t moves = ~uint64_t{0};
  uint32_t live = 0, free = 0, dying = 0;
  uint32_t offsetSum = 0;  // over the live units, offset + 1 (u32 wrapping)
  bool member[UNIT_POOL_SLOTS] = {};
};

// The slots as the lists stand now.
const LiveUnitSlots& LiveUnits();

struct ActiveEffectSlots {
  uint64_t moves = ~uint64_t{0};
  uint32_t active = 0, free = 0;
  uint32_t offsetSum = 0;  // over the active effects, offset (u32 wrapping)
  bool member[EFFECT_POOL_SLOTS] = {};
};

// The active effect list's slots as it stands now.
const ActiveEffectSlots& ActiveEffects();
