/*
 * Fills in an effect the caller supplies, either leaving it wholly to MissileSetup or writing its
 * source, target, position and state here.
 */
#include "world/abilities/ability_place_effect.h"

#include "world/effects/effect_pool.h"
#include "world/effects/missile_flight.h"
#include "world/types/weapon_tables.h"

bool AbilityPlaceEffect(uint32_t effect, int32_t kind, uint32_t caster, uint32_t target, MapPoint point) {
  const MagicRecord& m = gMagicTable[kind];
  if (m.arrowSprites == 1) return MissileSetup(effect, caster, target, 0);
  EffectRecord& e = EffectAt(effect);
  e.source = caster;
  e.target = target;
  e.x = point.x;
  e.y = point.y;
  e.state = EFFECT_HIT_PHASE;
  // Runs after the placement, so whatever MissileSetup writes prevails.
  if (m.moveFrames != 0) MissileSetup(effect, caster, target, 0);
  return true;
}
