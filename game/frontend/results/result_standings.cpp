/*
 * Turns the header and player blocks into ranked rows ready to draw. Rows are filled in table
 * order, given their bonus and total, and only then sorted, since the bonus is looked up by player
 * number. The maxima are raised over all ranked rows before the first bar is measured, so a bar
 * can't exceed its full width.
 */
#include "game/frontend/results/result_standings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/frontend/results/score_totals.h"

namespace {
constexpr int32_t kNoPlayer = 20;
constexpr int32_t kObserver = 2;

// Relies on the statistics lying one after another from unitTally on, each an array of eight
// 32-bit values. Statistic 4 of player 2 is 128 + 8 = 136 bytes past its start.
const int32_t& StatisticOf(const MapHeaderBlock& h, int k, uint32_t p) {
  // Statistic k of player p lies at 5204 + 32k + 4p of the block.
  const auto* base = reinterpret_cast<const uint8_t*>(&h.unitTally[0]);
  return *reinterpret_cast<const int32_t*>(base + 32 * k + 4 * p);
}
}  // namespace

std::array<int32_t, kResultStatistics> gResultMaxima{};

void ResultMaximaReset() { gResultMaxima.fill(0); }

int32_t ResultBonus(uint32_t result) {
  switch (result) {
    case 0: return 100000000;
    case 1: return -100000000;
    case 2: return 0;
    default: return -200000000;
  }
}

ResultStandings ResultStandingsOf(uint32_t result, uint32_t mapPlayers, uint32_t localPlayer,
                                  const MapHeaderBlock& header, const PlayerSetupBlock& players) {
  ResultStandings s;
  s.count = std::min<uint32_t>(mapPlayers, PLAYER_COUNT);
  const uint32_t n = s.count;
  for (uint32_t p = 0; p < PLAYER_COUNT; ++p) {
    ResultRow& r = s.rows[p];
    for (int k = 0; k < kResultStatistics; ++k) r.stats[k] = StatisticOf(header, k, p);
    // The last byte is left at its initial zero, so the name is terminated even when the source
    // fills its whole field.
    std::memcpy(r.name, players.names[p], sizeof r.name - 1);
    r.tribe = players.tribes[p];
    r.type = players.types[p];
  }
  if (localPlayer < static_cast<uint32_t>(PLAYER_COUNT)) {
    const int32_t bonus = ResultBonus(result);
    const uint32_t mask = players.allianceMask[localPlayer];
    for (uint32_t p = 0; p < n; ++p)
      if (p == localPlayer || players.allianceMask[p] == mask) s.rows[p].bonus = bonus;
  }
  for (uint32_t p = 0; p < n; ++p)
    s.rows[p].total = static_cast<int32_t>(static_cast<uint32_t>(PlayerScoreTotalOf(header, p)) +
                                           static_cast<uint32_t>(s.rows[p].bonus));
  // Every ordered pair in turn; a larger total at i swaps with j. This leaves
  // the rows ordered by total, largest first.
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j)
      if (s.rows[i].total > s.rows[j].total) std::swap(s.rows[i], s.rows[j]);

  for (uint32_t p = 0; p < n; ++p)
    for (int k = 0; k < kResultStatistics; ++k) gResultMaxima[k] = std::max(gResultMaxima[k], s.rows[p].stats[k]);
  for (uint32_t p = 0; p < n; ++p) {
    ResultRow& r = s.rows[p];
    // Types up to 1 are listed only if their first statistic is above zero; type 3 is listed even
    // with none.
    r.listed = r.type != kNoPlayer && r.type != kObserver && (r.type > 1 || r.stats[0] > 0);
    for (int c = 0; c < kResultShownColumns; ++c) {
      const int k = kResultColumnStatistic[c];
      // Maxima start at zero, so a statistic nobody has scored in yet would divide by zero; its
      // bar stays 0.
      if (gResultMaxima[k] == 0) continue;
      const float fraction = static_cast<float>(r.stats[k]) / static_cast<float>(gResultMaxima[k]);
      // The cast drops the fraction: 1 of 20 gives 36 / 20 = 1.8, a bar of 1.
      r.bar[c] = static_cast<int32_t>(static_cast<float>(kResultBarWidth) * fraction);
    }
  }
  return s;
}

ResultElapsed ResultElapsedOf(uint32_t milliseconds) {
  // Whole seconds of the time played: units of 1024 ms would show an hour
  // of play as 58:35.
  const uint32_t t = milliseconds / 1000;
  return {t / 3600, t / 60 % 60, t % 60};
}
