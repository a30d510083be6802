// The shield effect (magic kind 2) as the damage rule sees it: a unit with
// `life` bit 8 names its shield in `spellSource`, whose `value` is what the
// shield still absorbs.
#pragma once

#include <cstdint>

// Whether `effect` is an active shield effect on the unit (a name read from
// a unit record may be stale or come from a file).
bool ShieldEffectActiveOn(uint32_t unit, uint32_t effect);
// Spends `damage` of the unit's shield effect and gives what is left; false,
// with nothing changed, when `effect` is not an active shield on that unit
// (a stale name from a file or a unit raised with its old fields).
bool ShieldEffectAbsorb(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left);
// Releases a shield effect; when its unit's `spellSource` names it, the unit
// loses its shield bit and the name, so that no later hit spends a record
// that has gone back to the pool.
void ShieldEffectRelease(uint32_t effect);
