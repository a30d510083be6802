// A computer player's view of forces: its attack units, the enemy's target
// building or unit, the neutral creature nearest its first base, and the
// threat points that hits on its buildings and workers leave.
#pragma once

#include <cstdint>

struct AiForce {
  int32_t count = 0;
  int32_t strength = 0;  // sum of hit points, attack and defence
};

// The player's attack units: characters whose type's usable commands lack
// Buildable and have Attack or any attacking magic; with the player's
// except-trigger-team flag set, units of trigger teams are left out.
AiForce AiCountAttackUnits(int player);
// Sets the player's `enemyTarget` to the enemy's first main building, else
// its first building; false when the enemy is allied or has none.
bool AiFindEnemyTarget(int player);
// The enemy's first unit that is not a building and is in the world; 0 none.
uint32_t AiFindEnemyUnit(int player);
// Sets `huntFound` and `huntPoint` from the neutral creature nearest to the
// player's first base.
void AiFindHunt(int player);
// Records the attacker's position as a threat point of the player.
void AiAddThreat(int player, uint32_t attacker);
// The combat's report that a unit of a computer player was attacked.
void AiReportAttack(uint32_t attacker, uint32_t victim);
