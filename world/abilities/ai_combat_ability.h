// A computer player's unit about to swing at an enemy may cast one of its
// combat spells instead.
#pragma once

#include <cstdint>

// Goes through the kinds 1, 2, 6, 9, 10, 11, 15 and 0 in this order; the
// first the unit can use decides whether a spell is ordered (replacing its
// pending request) or the swing goes ahead. (qx, qy) is the point the attack
// step's range test measured to. True when a spell was ordered. Units of
// human players, units in building-attack mode and units that learned none
// of the kinds 0-15 never cast here.
bool AiCombatAbility(uint32_t attacker, int32_t qx, int32_t qy);
