// The victory check: every 64 ticks (never while a replay plays) it decides
// whether the game is won, lost or drawn, setting gGameDecided and
// GameResult when it decides.
#pragma once

#include <cstdint>

inline constexpr uint32_t kVictoryCheckEvery = 64;
// A network game won or ended before this tick counts as a draw.
inline constexpr uint32_t kDrawBeforeTick = 1800;

void CheckVictory();

// A player who plays against the local one (in the game, not sharing its
// victory) has no building left that keeps it in the game: beaten by
// conquest, before its own machine's leave has reached this one.
bool OpponentConquered();
