/*
 * Tests that the unit could cast, queues the sound and then starts the flash, in that order, so a
 * full pool refuses after the sound is already queued. *effect is cleared first and stays 0 on a
 * refusal.
 */
#include "world/abilities/magic_start_effect.h"

#include "world/abilities/ability_checks.h"
#include "world/abilities/magic_sounds.h"
#include "world/effects/effect_pool.h"
#include "world/targeting/unit_centre.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"

bool MagicStartEffect(int32_t kind, uint32_t unit, uint32_t* effect) {
  if (effect) *effect = 0;
  if (kind < 0 || kind >= MAGIC_COUNT) return false;
  const MagicRecord& m = gMagicTable[kind];
  const UnitRecord& u = UnitAt(unit);
  // An item granting the kind skips both cost tests. Without one, hit points equal to the cost
  // pass, where CasterCanPay wants more.
  if (!UnitHasItemKind(unit, kind) && (u.mp < m.mpCost || u.hp < m.hpCost)) return false;
  if (m.launchSound != -1) RequestMagicUnitSound(kind, m.launchSound, unit);
  if (m.startFrames == 0) return true;
  uint32_t flash = 0;
  if (!EffectAlloc(flash)) return false;
  EffectRecord& e = EffectAt(flash);
  e.steps = 0;
  e.frame = 0;
  e.kind = FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(kind);
  e.state = EFFECT_START_PHASE;
  e.source = unit;
  const MapPoint at = m.flashAtMuzzle != 0 ? UnitLaunchPoint(unit) : MapPoint{u.x, u.y};
  e.x = at.x;
  e.y = at.y;
  if (effect) *effect = flash;
  return true;
}
