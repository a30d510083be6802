// The morale aura the long way, as tests and the benchmark compare with it:
// each morale unit walks the whole live list. Returns whether anyone
// received the bit; queues no sound.
#pragma once

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/support/support_abilities.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

inline bool MoraleAuraByWalk() {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) UnitAt(u).life &= ~LIFE_MORALE;
  bool any = false;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& s = UnitAt(u);
    if (s.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || (s.life & (LIFE_SUMMONED | LIFE_OUT_OF_WORLD)) ||
        !(gUnitTypes[s.type].abilityFlags & INNATE_MORALE))
      continue;
    const int32_t range = gUnitTypes[s.type].detection;
    for (uint32_t w = gMapHeaderBlock.unitLive; w != 0; w = UnitAt(w).next) {
      UnitRecord& r = UnitAt(w);
      if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || !PlayerCountsAllied(s.owner, r.owner) ||
          !(gUnitTypes[r.type].targetFlags & TARGET_RAISED_BY_MORALE) || (r.life & LIFE_OUT_OF_WORLD) ||
          ApproxDistance(r.x - s.x, r.y - s.y) > range)
        continue;
      r.life |= LIFE_MORALE;
      any = true;
    }
  }
  return any;
}
