/*
 * Keeps a unit and its shield record in step: damage is absorbed only after the record proves
 * live, and a release clears the unit's side before the record is freed.
 */
#include "world/effects/magic_shield.h"

#include "world/effects/effect_pool.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kShieldKind = FIRST_MAGIC_EFFECT_KIND + 2;

}  // namespace

bool ShieldEffectActiveOn(uint32_t unit, uint32_t effect) {
  if (effect == 0 || effect % EFFECT_RECORD_SIZE != 0 || effect / EFFECT_RECORD_SIZE >= EFFECT_POOL_SLOTS) return false;
  const EffectRecord& e = EffectAt(effect);
  if (e.kind != kShieldKind || e.target != unit) return false;
  // A freed record could still hold its old kind and target, so membership of the active list
  // decides; the count ends the walk even if the links form a loop.
  for (uint32_t a = EffectActiveHead(), n = 0; a != 0 && n < EFFECT_POOL_SLOTS; a = EffectAt(a).next, ++n)
    if (a == effect) return true;
  return false;
}

bool ShieldEffectAbsorb(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left) {
  if (!ShieldEffectActiveOn(unit, effect)) return false;
  EffectRecord& e = EffectAt(effect);
  e.value -= damage;
  if (left) *left = e.value;
  return true;
}

void ShieldEffectRelease(uint32_t effect) {
  const uint32_t unit = EffectAt(effect).target;
  if (UnitOffsetValid(unit) && UnitAt(unit).spellSource == effect) {
    UnitAt(unit).life &= ~LIFE_SHIELDED;
    UnitAt(unit).spellSource = 0;
  }
  EffectFree(effect);
}
