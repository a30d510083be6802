// Game-session words that the map container saves with a game and restores:
// whether the game is a local one (set up in the room as a local game, a
// loaded saved game or a replay) and the players whose allies' victory counts
// as their own.
#pragma once

#include <cstdint>

extern uint32_t gLocalGame;
extern uint32_t gAlliedVictoryMask;
