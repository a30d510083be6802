// The per-tick update of magic effects (effect kinds 61-106, magic kind =
// kind - 61): one routine per magic kind, most of them the standard one of a
// casting flash, a flight to the target and a hit animation that strikes on
// the magic's strike steps.
#pragma once

#include <cstdint>

// Plugs the magic effects into the effect pool's per-tick walk and the
// shields into the damage rule (the game and the world runner at start-up).
void MagicEffectsPlugIn();

// Runs the update of magic kind `magicKind` (0-45) on the effect; a kind
// outside the table does nothing.
void UpdateMagicEffect(uint32_t effect, int32_t magicKind);

// The standard update: start phase while `state` has the start bit, move
// phase while it lacks the hit bit, hit phase otherwise.
void MagicEffectStandard(uint32_t effect, int32_t magicKind);
// The casting flash: one frame a tick, released after `startFrames`.
void MagicEffectStartPhase(uint32_t effect, int32_t magicKind);
// One flight step toward the target; the carrier pays its load on arrival.
void MagicEffectMovePhase(uint32_t effect, int32_t magicKind);
// Follows the target, strikes on a strike step, then advances.
void MagicEffectHitPhase(uint32_t effect, int32_t magicKind);
// Hit sounds, then `steps` and `frame` one on; released after `hitFrames`.
void MagicEffectHitAdvance(uint32_t effect, int32_t magicKind);
// The hit sound listed for the current step, if any.
void MagicEffectHitSounds(uint32_t effect, int32_t magicKind);
