/*
 * Walks the active effects once per tick, sending kinds below 61 to the weapon update and the rest
 * to the plugged-in magic routine: kind 99 arrives as magic kind 38.
 */
#include "world/effects/effect_pool.h"
#include "world/effects/weapon_shots.h"

void (*gUpdateMagicEffect)(uint32_t effect, int32_t magicKind) = nullptr;
uint64_t gMagicUpdatesUnhandled = 0;

void UpdateEffects() {
  ForEachActiveEffect([](uint32_t e) {
    const uint32_t kind = EffectAt(e).kind;
    if (kind < FIRST_MAGIC_EFFECT_KIND) {
      UpdateWeaponEffect(e);
    } else if (gUpdateMagicEffect != nullptr) {
      gUpdateMagicEffect(e, static_cast<int32_t>(kind - FIRST_MAGIC_EFFECT_KIND));
    } else {
      ++gMagicUpdatesUnhandled;
    }
  });
}
