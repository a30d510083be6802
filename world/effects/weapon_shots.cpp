#include "world/effects/weapon_shots.h"

#include "world/effects/effect_pool.h"
#include "world/types/weapon_tables.h"

void UpdateWeaponEffect(uint32_t effect) {
  EffectRecord& e = EffectAt(effect);
  const WeaponRecord& w = gWeaponTable[e.kind];
  if (e.state & EFFECT_START_PHASE) {
    if (++e.frame >= w.startFrames) EffectFree(effect);
    return;
  }
}
