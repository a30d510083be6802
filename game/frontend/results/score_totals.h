// The players' score as the triggers and the statistics overlay read it, and
// its reset when a game is set up.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"

// The score values of player p in a header block: unit score, building score,
// trigger score, the fifth counter and resources gathered, summed with
// wrapping; 0 for p of 8 and above.
int32_t PlayerScoreTotalOf(const MapHeaderBlock& header, uint32_t p);
// The same over the game's own header block.
int32_t PlayerScoreTotal(uint32_t p);
// Clears the score arrays (with the two unused ones beside them) and
// resources gathered for all eight players.
void PlayerStatsClear();
