// What the states' casts leave in the effect pool, found as the tests look
// for it: the active effects of one magic kind from one caster (its casts
// and casting flashes), newest first.
#pragma once

#include <cstdint>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/effects/effect_record.h"

inline std::vector<uint32_t> CastEffects(int32_t kind, uint32_t caster) {
  std::vector<uint32_t> found;
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
    const EffectRecord& r = EffectAt(e);
    if (r.kind == FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(kind) && r.source == caster)
      found.push_back(e);
  }
  return found;
}
