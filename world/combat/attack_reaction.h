// What a unit that survives a hit, and its allies nearby, do about it: turn
// on the attacker by what each is doing (the reaction table by state), join
// in, or run a short way when it cannot fight back. The victim's side also
// glimpses the attacker's surroundings.
#pragma once

#include <cstdint>

void UnitReactToAttack(uint32_t attacker, uint32_t victim);

// An idle unit that may move runs to a random cell within 64 pixels on each
// axis (y drawn first, then x), clamped to the map.
void UnitFleeFromAttack(uint32_t unit);

// The table's reactions of unit R to attacker A.
using AttackReaction = void (*)(uint32_t attacker, uint32_t reacting);
void ReactStrikeBack(uint32_t attacker, uint32_t reacting);
void ReactPreferTarget(uint32_t attacker, uint32_t reacting);
void ReactAttackMove(uint32_t attacker, uint32_t reacting);
void ReactPatrol(uint32_t attacker, uint32_t reacting);
void ReactPreferInRange(uint32_t attacker, uint32_t reacting);

// The reaction of a unit in `state` (the state number, 0-137); null for no
// reaction and for every number outside the table.
AttackReaction AttackReactionTable(uint32_t state);
