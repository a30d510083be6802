// A computer player's attack decision and threat defence: when its army
// measures up to the enemy by the script's parameters, a wave is formed from
// the army pool and sent toward the enemy's buildings; each threat point
// gets a defence group, with units lent by allied computer players.
#pragma once

#include <cstdint>

#include "scripting/ai/ai_targets.h"

void AiAttack(int player);
// The player's fighting units near its last base; with no base 20,000 units
// of strength 9,000,000, so that no attack on its home is ever judged winable.
AiForce AiHomeDefence(int player);
// Picks the nearest enemy owner, main buildings first; false when none is left.
bool AiChooseEnemy(int player);
// Sets `attackTarget` and the gathering point `movePoint` (x -1 in both when
// no enemy is left).
void AiComputeAttackPoints(int player);
// Forms one wave from the army pool; its group, or 0.
int32_t AiLaunchAttack(int player);
void AiRunTaskSlots(int player);
void AiDefendThreat(int player, int slot);
