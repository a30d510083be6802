#include "world/combat/attack_step.h"

int32_t UnitAttackStep(uint32_t) { return ATTACK_TARGET_LOST; }
bool CombatFireWeapon(uint32_t, uint32_t, int32_t, int32_t) { return false; }
