// How a unit without a target chooses one among the enemies it may attack and
// sees: the lowest counter-attack priority value first, then the nearest;
// on a full tie the candidate met later wins.
#pragma once

#include <cstdint>

// Among the units of the radius query within the attacker's search range.
// Out of building-attack mode buildings are passed over (except a transformed
// unit the attacker's side sees); in that mode only buildings are taken.
uint32_t AcquireTarget(uint32_t attacker);
// The same over the whole live list, for buildings that shoot: candidates
// within the search range, the distance key counting the minor axis twice.
uint32_t AcquireTargetByScan(uint32_t attacker);
// The first enemy in live-list order standing inside the attacker's
// collision rectangle that it may attack and sees.
uint32_t AcquireTargetInContact(uint32_t attacker);
