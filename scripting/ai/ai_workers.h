// A computer player's workers: one worker group per base sized to its
// resource field, workers trained where a field is short of them, workers
// moved off exhausted bases, and one expansion at a time when a field runs
// low.
#pragma once

#include <cstdint>

// The worker step of a player's turn.
void AiManageWorkers(int player);
// Moves the members of group `group` beyond `keep` to other worker groups.
void AiRebalanceWorkers(int player, int32_t group, int32_t keep);
// Starts at most one expansion.
void AiExpand(int player);

// What the army step does each turn for a member of a worker group (kind 2)
// and of an expansion group (kind 4).
void AiWorkerUnitStep(int player, int32_t group, uint32_t unit);
void AiExpansionUnitStep(int player, int32_t group, uint32_t unit);
