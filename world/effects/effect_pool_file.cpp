/*
 * Checks a stored effect pool and its two list heads, then puts them in place of the live ones.
 * Validation works on the given bytes in two stages, the links first and then the fields of the
 * active records, so a refused pool leaves gEffectPool and the header block untouched.
 */
#include "world/effects/effect_pool_file.h"

#include <cstring>

#include "platform/records/packed.h"
#include "world/effects/effect_pool.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kBouncingWeapon = 23;

bool UnitField(uint32_t unit) { return unit == 0 || UnitOffsetValid(unit); }

// Follows next with no bound or cycle test of its own, so PoolLinksCheck must have passed first.
bool ActiveRecordsValid(std::span<const uint8_t> pool, uint32_t head) {
  for (uint32_t at = head; at != 0;) {
    const auto r = plat::LoadRecordAt<EffectRecord>(pool.data() + at);
    if (r.kind > LAST_EFFECT_KIND || !UnitField(r.source) || !UnitField(r.target) ||
        r.hitCount > EFFECT_HIT_UNIT_COUNT)
      return false;
    for (uint32_t i = 0; i < r.hitCount; ++i)
      if (!UnitField(r.hitUnits[i])) return false;
    // These three words are checked whatever hitCount says, since a bouncing shot uses them
    // without counting them there.
    if (r.kind == kBouncingWeapon)
      for (int i = 0; i < BOUNCE_VICTIM_COUNT; ++i)
        if (!UnitField(r.hitUnits[BOUNCE_VICTIMS + i])) return false;
    at = r.next;
  }
  return true;
}

}  // namespace

bool EffectPoolValidate(std::span<const uint8_t> pool, uint32_t activeHead, uint32_t freeHead) {
  const uint32_t heads[] = {activeHead, freeHead};
  if (PoolLinksCheck(pool, EFFECT_POOL_LAYOUT, heads) != PoolLinkFault::None) return false;
  return ActiveRecordsValid(pool, activeHead);
}

bool EffectPoolRead(std::span<const uint8_t> pool, uint32_t activeHead, uint32_t freeHead) {
  if (!EffectPoolValidate(pool, activeHead, freeHead)) return false;
  std::memcpy(gEffectPool, pool.data(), sizeof gEffectPool);
  EffectPoolReplaced();
  gMapHeaderBlock.effectActive = activeHead;
  gMapHeaderBlock.effectFree = freeHead;
  return true;
}

std::string EffectPoolWrite() {
  return std::string(reinterpret_cast<const char*>(gEffectPool), sizeof gEffectPool);
}
