#include "world/combat/attack_reaction.h"

void UnitReactToAttack(uint32_t, uint32_t) {}
void UnitFleeFromAttack(uint32_t) {}
void ReactStrikeBack(uint32_t, uint32_t) {}
void ReactPreferTarget(uint32_t, uint32_t) {}
void ReactAttackMove(uint32_t, uint32_t) {}
void ReactPatrol(uint32_t, uint32_t) {}
void ReactPreferInRange(uint32_t, uint32_t) {}
AttackReaction AttackReactionTable(uint32_t) { return nullptr; }
