// The result screen's figures: the players' totals with the outcome bonus,
// their order, which of them are listed and the bars of their statistics,
// worked out from copies of the game's blocks so that the game's own data
// never changes.
#pragma once

#include <array>
#include <cstdint>

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

inline constexpr int kResultStatistics = 8;  // kept per player; seven are shown
inline constexpr int kResultShownColumns = 7;
// The statistics in column order.
inline constexpr int kResultColumnStatistic[kResultShownColumns] = {0, 4, 2, 1, 3, 5, 6};
inline constexpr int32_t kResultBarWidth = 36;

// Outcome bonus by result (win, loss, draw, undecided).
int32_t ResultBonus(uint32_t result);

struct ResultRow {
  std::array<int32_t, kResultStatistics> stats{};
  char name[20] = {};
  int32_t tribe = 0;
  int32_t type = 0;
  int32_t total = 0;  // score plus bonus: what the order goes by
  int32_t bonus = 0;
  bool listed = false;
  std::array<int32_t, kResultShownColumns> bar{};  // filled width in column order
};

struct ResultStandings {
  std::array<ResultRow, PLAYER_COUNT> rows{};
  uint32_t count = 0;  // the map's players, at most 8
};

// The largest value of each statistic seen by any result screen; it only
// grows.
extern std::array<int32_t, kResultStatistics> gResultMaxima;
void ResultMaximaReset();  // tests

// Totals, bonuses and order for `result` among the map's first `mapPlayers`
// players, raising gResultMaxima and measuring the bars against it. The
// local player's bonus goes to every player with the same alliance mask; a
// local player outside the table (a replay's viewer) gives no bonus.
ResultStandings ResultStandingsOf(uint32_t result, uint32_t mapPlayers, uint32_t localPlayer,
                                  const MapHeaderBlock& header, const PlayerSetupBlock& players);

// Elapsed play in whole seconds, split into hours, minutes and seconds.
struct ResultElapsed {
  uint32_t hours, minutes, seconds;
};
ResultElapsed ResultElapsedOf(uint32_t milliseconds);
