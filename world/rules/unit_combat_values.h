// The numbers a fight is made of: a unit's effective attack and defence, the
// damage of one hit, the weapon used against a target and the wait after an
// attack. Units are named by their pool offset. Owners 8 and above get no
// upgrade bonus.
#pragma once

#include <cstdint>

// Attack + the owner's attack bonus for the type; raised by the magic-32
// percentage while the aura bit is set, then by half while morale lasts.
int32_t UnitAttackValue(uint32_t unit);
// Defence + the owner's defence bonus; + a tenth of the attack + 1 under the
// magic-35 aura; raised by the magic-3 percentage while the defence countdown
// runs.
int32_t UnitDefenseValue(uint32_t unit);
// One hit's damage, 0 or more. A timed attacker deals 0. An attack not above
// the defence scratches for 1 with a chance of 1 in 2 x def / att (one draw;
// none when the attack is 0); otherwise the excess scaled by the weapon's
// percentages for the target's size and movement class, at least 1.
int32_t UnitDamageAgainst(uint32_t attacker, uint32_t target);
// The attacker type's air weapon against a Sky target, else its ground weapon.
int32_t UnitWeaponAgainst(uint32_t attacker, uint32_t target);
// Ticks to wait after an attack: the type's delay less the level's delay
// bonus and the carried items' reduction, never below 0 (0 without a delay).
int32_t UnitAttackDelay(uint32_t unit);
