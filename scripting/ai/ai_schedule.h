// The computer players' set-up and schedule: choosing each player's enemy
// and script at the start of a game, recompiling the scripts of a resumed
// game, and the turns they take within the simulation step.
#pragma once

#include <cstdint>

inline constexpr int32_t AI_SLOT_COMPUTER = 1;

// For each computer player: the nearest player by start location that is
// not allied and takes part becomes its enemy; then its script is loaded.
void AiStartPlayers();
// Compiles the player's script (the skirmish script, or the scenario's
// member for this slot) and records its member, -1 when it does not compile.
// At tick 0 the player is also reset.
void AiLoadPlayerScript(int player);
// Recompiles every computer player's script from the archive it came from.
void AiReloadScripts();
// The member of the scenario scripts' archive that `player` runs in a
// scenario game.
int32_t AiScenarioMember(int player);
// The computer players' part of one simulation step.
void AiTick();
// True for a player 0-7 whose slot is a computer's.
bool AiIsComputer(int player);
