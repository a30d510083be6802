#include "world/combat/kill_credit.h"

void GrantKillExperience(uint32_t, uint32_t) {}
void KillerAbsorbLife(uint32_t, uint32_t) {}
