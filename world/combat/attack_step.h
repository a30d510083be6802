// One tick of a unit's attack on its current target: the cooldown, the start
// of a swing when the target is in reach, the swing frame by frame with the
// hit on the type's hit frames, and the cooldown after it.
#pragma once

#include <cstdint>

#include "world/records/unit_type_record.h"

// Outcomes of UnitAttackStep; the attack states choose their next state by
// them (0-4 index their outcome table).
inline constexpr int32_t ATTACK_TARGET_LOST = -1;
inline constexpr int32_t ATTACK_OUT_OF_REACH = 0;  // the target changed to one out of reach
inline constexpr int32_t ATTACK_SWING_ENDED = 1;   // the cooldown started
inline constexpr int32_t ATTACK_SWING_STARTED = 2; // or a computer player's unit cast instead
inline constexpr int32_t ATTACK_SWINGING = 3;
inline constexpr int32_t ATTACK_COOLING = 4;

// The attacker's `target` is the target.
int32_t UnitAttackStep(uint32_t attacker);

// Fires the attacker's weapons at the target through the weapon hook; while
// none is set, a close-combat weapon strikes at once through DamageUnit with
// UnitDamageAgainst, the weapon's radius (centred on the target), target
// mask and friendly-fire flag, and a missile weapon launches nothing.
bool CombatFireWeapon(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon);

// Whether `frame` of a swing is one of the type's hit frames (its list ends
// at the first -1).
bool OnHitFrame(const UnitTypeRecord& t, uint32_t frame);
