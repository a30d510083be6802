/*
 * Advances magic effects by one tick through a table of routines indexed by magic kind. The
 * standard path reads the state bits to choose between casting flash, flight and hit animation,
 * and its smaller steps can be called singly by kinds with rules of their own. Durations come from
 * the magic's table record and are compared with the effect's frame and steps counters. Several
 * steps may release the effect, so a caller must not treat the record as live afterwards.
 * MagicEffectsPlugIn has to run before UpdateEffects can reach these routines.
 */
#include "world/effects/magic_effect.h"

#include "world/combat/combat_hooks.h"
#include "world/combat/damage.h"
#include "world/effects/magic_kinds.h"
#include "world/effects/missile_flight.h"
#include "world/services/game_hooks.h"
#include "world/targeting/approx_distance.h"
#include "world/update/player_counts.h"

namespace {

using MagicUpdate = void (*)(uint32_t effect, int32_t magicKind);

// One routine per magic kind. Kind 7 has no rule of its own but takes the
// standard update, so that its effect ends after its hit animation instead
// of holding a pool record until the next load.
constexpr MagicUpdate kMagicUpdates[MAGIC_COUNT] = {
    MagicDrainUpdate,         // 0
    MagicBoltUpdate,          // 1
    MagicShieldUpdate,        // 2
    MagicDefenceAuraUpdate,   // 3
    MagicTeleportUpdate,      // 4
    MagicPortalUpdate,        // 5
    MagicEffectStandard,      // 6
    MagicEffectStandard,      // 7
    MagicEffectStandard,      // 8
    MagicDelayedStrikeUpdate, // 9
    MagicEffectStandard,      // 10
    MagicStoneUpdate,         // 11
    MagicSacrificeUpdate,     // 12
    MagicCloudUpdate,         // 13
    MagicEffectStandard,      // 14
    MagicEffectStandard,      // 15
    MagicAreaDrainUpdate,     // 16
    MagicDispelUpdate,        // 17
    MagicHardenUpdate,        // 18
    MagicHideUpkeepUpdate,    // 19
    MagicCloakUpdate,         // 20
    MagicManaBurstUpdate,     // 21
    MagicEntangleUpdate,      // 22
    MagicSummonUpdate,        // 23
    MagicLinkUpdate,          // 24
    MagicRiseUpdate,          // 25
    MagicTotemUpdate,         // 26
    MagicDeathTouchUpdate,    // 27
    MagicRiseUpdate,          // 28
    MagicEffectStandard,      // 29
    MagicReleaseUpdate,       // 30
    MagicReleaseUpdate,       // 31
    MagicStatusAuraUpdate,    // 32
    MagicStatusAuraUpdate,    // 33
    MagicStatusAuraUpdate,    // 34
    MagicStatusAuraUpdate,    // 35
    MagicEffectStandard,      // 36
    MagicSequenceUpdate,      // 37
    MagicCarrierUpdate,       // 38
    MagicChannelUpdate,       // 39
    MagicHealUpdate,          // 40
    MagicEffectStandard,      // 41
    MagicManaTransferUpdate,  // 42
    MagicEffectStandard,      // 43
    MagicLightningUpdate,     // 44
    MagicLevelUpUpdate,       // 45
};

constexpr int32_t kCarrierKind = 38;
constexpr int32_t kSequenceKind = 37;

}  // namespace

void MagicEffectsPlugIn() {
  gUpdateMagicEffect = UpdateMagicEffect;
  gCombatHooks.shieldAbsorb = ShieldEffectAbsorb;
  gCombatHooks.shieldRelease = ShieldEffectRelease;
}

void UpdateMagicEffect(uint32_t effect, int32_t magicKind) {
  // Keeps the table index in range: effect kind 106 arrives as 45, the last entry.
  if (magicKind < 0 || magicKind >= MAGIC_COUNT) return;
  kMagicUpdates[magicKind](effect, magicKind);
}

void MagicEffectStandard(uint32_t effect, int32_t magicKind) {
  const uint32_t state = EffectAt(effect).state;
  if (state & EFFECT_START_PHASE) MagicEffectStartPhase(effect, magicKind);
  else if (!(state & EFFECT_HIT_PHASE)) MagicEffectMovePhase(effect, magicKind);
  else MagicEffectHitPhase(effect, magicKind);
}

// True also covers the case where the start or move phase has just released the effect, so a
// caller should stop on true and do its own hit-phase work only on false.
bool MagicStandardLeadIn(uint32_t effect, int32_t magicKind) {
  const uint32_t state = EffectAt(effect).state;
  if (state & EFFECT_START_PHASE) MagicEffectStartPhase(effect, magicKind);
  else if (!(state & EFFECT_HIT_PHASE)) MagicEffectMovePhase(effect, magicKind);
  else return false;
  return true;
}

// The start bit is not cleared here: a flash ends with the release of its record and does not turn
// into a flight. With startFrames 3 and frame starting at 0, the release comes on the third tick.
void MagicEffectStartPhase(uint32_t effect, int32_t magicKind) {
  EffectRecord& e = EffectAt(effect);
  e.frame += 1;
  if (e.frame >= MagicOf(magicKind).startFrames) EffectFree(effect);
}

void MagicEffectMovePhase(uint32_t effect, int32_t magicKind) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(magicKind);
  // Taken before the flight step, so that a carrier's delivery depends on its state at the start
  // of the tick.
  const bool wasFading = (e.state & EFFECT_FADING) != 0;
  const FlightResult flight = MagicFlightStep(effect);
  if (flight == FlightResult::Moving) {
    // With arrowSprites 1 the loop covers an eighth of moveFrames: 40 gives frames 0 to 4, and
    // frame 4 wraps to 0.
    e.frame = NextFrame(e.frame, m.arrowSprites == 1 ? m.moveFrames / 8 : m.moveFrames);
    return;
  }
  if (flight == FlightResult::Lost) {  // strikes nothing, delivers nothing
    EffectFree(effect);
    return;
  }
  if (magicKind != kCarrierKind) return;  // the hit phase starts next tick
  // A carrier that reaches the building delivers its load to the caster's
  // owner, as a gatherer's delivery does; a fading one (or one without a
  // caster) only vanishes.
  if (!wasFading && e.source != 0) {
    PlayerGatherResourceA(UnitAt(e.source).owner, e.value);
    e.source = 0;
  }
  EffectFree(effect);
}

bool MagicStrikeStep(const MagicRecord& m, int32_t steps) {
  // The cast turns a negative count into a huge one, which the next line caps at WEAPON_ORDER_SIZE
  // like any other oversized count.
  const uint32_t count = static_cast<uint32_t>(m.strikeFrameCount);
  const uint32_t n = count < static_cast<uint32_t>(WEAPON_ORDER_SIZE) ? count : WEAPON_ORDER_SIZE;
  for (uint32_t i = 0; i < n; ++i)
    if (m.strikeFrames[i] == steps) return true;
  return false;
}

void MagicEffectHitPhase(uint32_t effect, int32_t magicKind) {
  EffectRecord& e = EffectAt(effect);
  // Refreshed every hit tick, so a strike is centred on where the target stands now; without a
  // target the effect keeps its stored point.
  if (e.target != 0) EffectToUnit(e, e.target);
  MagicEffectStrikeAndAdvance(effect, magicKind);
}

void MagicEffectStrikeAndAdvance(uint32_t effect, int32_t magicKind) {
  const EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(magicKind);
  // The strike must come before the advance, which counts steps on and may release the record.
  if (MagicStrikeStep(m, e.steps))
    AreaDamageFixed(e.source, e.target, MapPoint{e.x, e.y}, m.radius, e.value, m.targetMask, m.includeAllies);
  MagicEffectHitAdvance(effect, magicKind);
}

void MagicEffectHitAdvance(uint32_t effect, int32_t magicKind) {
  // Sounds are matched before steps is counted on, against the same value the strike test used, so
  // a sound and a strike listed for one step fall in the same tick.
  MagicEffectHitSounds(effect, magicKind);
  EffectRecord& e = EffectAt(effect);
  e.steps += 1;
  e.frame += 1;
  // With hitFrames 10 and steps starting at 0, the ticks run for steps 0 to 9, so a strike step of
  // 10 would not be reached.
  if (e.steps >= MagicOf(magicKind).hitFrames) EffectFree(effect);
}

void MagicEffectHitSounds(uint32_t effect, int32_t magicKind) {
  const EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(magicKind);
  // The list holds pairs of step and sound, ended by a step of -1 or after eight pairs. With 0, 5,
  // 4, 7, -1 it requests sound 5 at step 0 and sound 7 at step 4. The first matching pair ends the
  // search, so a tick requests at most one sound.
  for (int i = 0; i + 1 < 16 && m.hitSounds[i] != -1; i += 2) {
    if (m.hitSounds[i] != e.steps) continue;
    // This kind passes the effect's own position for its sound, the others their target unit.
    if (magicKind == kSequenceKind) RequestMagicPointSound(magicKind, m.hitSounds[i + 1], e.x, e.y);
    else RequestMagicUnitSound(magicKind, m.hitSounds[i + 1], e.target);
    return;
  }
}

bool UnitWithin(uint32_t unit, int32_t x, int32_t y, int32_t radius) {
  const UnitRecord& u = UnitAt(unit);
  return ApproxDistance(u.x - x, u.y - y) <= radius;
}
