/*
 * Checks the score sum, the ranking, the listing rule, the bar widths and the elapsed time without
 * a display. The ranking tests build a Game, adjust the few fields they are about and pass its
 * blocks to ResultStandingsOf. gResultMaxima outlives each call, so tests that depend on bar
 * widths must reset it first.
 */
#include "game/frontend/results/result_standings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/results/score_totals.h"

namespace {

// A header and player block in which all eight players start out equal, so a test sets only what
// should differ.
struct Game {
  std::unique_ptr<MapHeaderBlock> header = std::make_unique<MapHeaderBlock>();
  PlayerSetupBlock players{};
  Game() {
    std::memset(header.get(), 0, sizeof *header);
    for (int p = 0; p < 8; ++p) {
      std::snprintf(players.names[p], 20, "P%d", p);
      players.types[p] = 0;
      // One separate bit each, so nobody is allied until a test copies a mask.
      players.allianceMask[p] = 1u << p;
      header->unitTally[p] = 1;  // one unit each: listed
    }
  }
  // Sets four of the five summed values; scoreCounter keeps its zero unless a test writes it.
  void Score(int p, int32_t units, int32_t buildings, int32_t trigger, int32_t gathered) {
    header->unitScore[p] = units;
    header->buildingScore[p] = buildings;
    header->triggerScore[p] = trigger;
    header->resourcesGathered[p] = gathered;
  }
};

// Names in ranked order, limited to the players counted; the rows behind them are filled but not
// ranked.
std::vector<std::string> Names(const ResultStandings& s) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < s.count; ++i) out.emplace_back(s.rows[i].name);
  return out;
}

TEST(ScoreTotals, SumsFiveValuesWrapsAndIgnoresPlayersOutsideTheTable) {
  Game g;
  g.Score(2, 10, 20, 30, 40);
  g.header->scoreCounter[2] = 5;
  g.header->unitsKilled[2] = 1000;  // a statistic, not a score value
  // 10 + 20 + 30 + 40 from Score and 5 from the counter; the 1000 kills must not show up.
  EXPECT_EQ(PlayerScoreTotalOf(*g.header, 2), 105);
  g.Score(3, INT32_MAX, 1, 0, 0);
  EXPECT_EQ(PlayerScoreTotalOf(*g.header, 3), INT32_MIN);
  EXPECT_EQ(PlayerScoreTotalOf(*g.header, 8), 0);
  EXPECT_EQ(PlayerScoreTotalOf(*g.header, 0xFFFFFFFFu), 0);
}

TEST(ScoreTotals, ClearLeavesTheOtherStatisticsAlone) {
  // A non-zero pattern everywhere shows both what the clear reaches and what it leaves.
  std::memset(&gMapHeaderBlock, 0x11, sizeof gMapHeaderBlock);
  PlayerStatsClear();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(PlayerScoreTotal(p), 0) << p;
  // The last element, to prove that the whole reserved array is cleared and not just its start.
  EXPECT_EQ(gMapHeaderBlock.reserved1614[63], 0);
  EXPECT_EQ(gMapHeaderBlock.unitTally[7], 0x11111111);
  EXPECT_EQ(gMapHeaderBlock.unitsKilled[0], 0x11111111);
}

TEST(ResultStandings, BonusOrderAndShownScore) {
  struct Case {
    const char* what;
    uint32_t result;
    uint32_t localPlayer;
    uint32_t allyOfLocal;  // gets the local player's mask; 8 none
    std::vector<std::string> order;
    int32_t localBonus;
  };
  // Scores: P0 50, P1 300, P2 100, P3 200.
  const Case cases[] = {
      {"a win lifts the local player and its ally", 0, 0, 2, {"P2", "P0", "P1", "P3"}, 100000000},
      {"a loss sinks them", 1, 1, 3, {"P2", "P0", "P1", "P3"}, -100000000},
      {"a draw gives nothing", 2, 0, 8, {"P1", "P3", "P2", "P0"}, 0},
      {"undecided", 3, 3, 8, {"P1", "P2", "P0", "P3"}, -200000000},
      {"a replay's viewer gives no bonus", 0, 9, 8, {"P1", "P3", "P2", "P0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultMaximaReset();
    Game g;
    g.Score(0, 50, 0, 0, 0);
    g.Score(1, 100, 100, 50, 50);
    g.Score(2, 0, 0, 0, 100);
    g.Score(3, 0, 200, 0, 0);
    // Alliance is decided by equal masks, so copying the local player's mask is enough to make an
    // ally.
    if (c.allyOfLocal < 8) g.players.allianceMask[c.allyOfLocal] = g.players.allianceMask[c.localPlayer];
    const ResultStandings s = ResultStandingsOf(c.result, 4, c.localPlayer, *g.header, g.players);
    EXPECT_EQ(Names(s), c.order);
    for (uint32_t i = 0; i < s.count; ++i) {
      const ResultRow& r = s.rows[i];
      // Sorting moves whole rows, so the index no longer tells the player; the digit in the name
      // does.
      const int p = r.name[1] - '0';
      const bool favoured = c.localPlayer < 8 && (p == int(c.localPlayer) || p == int(c.allyOfLocal));
      EXPECT_EQ(r.bonus, favoured ? c.localBonus : 0) << r.name;
      // The bonus must come off to leave exactly the player's own score.
      EXPECT_EQ(r.total - r.bonus, PlayerScoreTotalOf(*g.header, p)) << r.name;
    }
  }
}

TEST(ResultStandings, ListedPlayers) {
  struct Case {
    int32_t type;
    int32_t units;
    bool listed;
  };
  // Types 0 and 1 appear with and without units, 2 and 20 stay hidden despite five units, and 3 is
  // listed with none.
  const Case cases[] = {{0, 1, true}, {0, 0, false}, {1, 0, false}, {1, 3, true},
                        {2, 5, false}, {20, 5, false}, {3, 0, true}};
  for (const Case& c : cases) {
    Game g;
    g.players.types[0] = c.type;
    g.header->unitTally[0] = c.units;
    // Result 2 carries no bonus, and a count of 1 leaves the changed player alone in row 0.
    const ResultStandings s = ResultStandingsOf(2, 1, 0, *g.header, g.players);
    EXPECT_EQ(s.rows[0].listed, c.listed) << "type " << c.type << " units " << c.units;
  }
}

TEST(ResultStandings, BarsAgainstMaximaThatOnlyGrow) {
  ResultMaximaReset();
  Game big;
  big.header->unitsKilled[0] = 90;
  big.header->unitTally[0] = 10;
  // The returned rows are not needed; the call is made to raise the maxima to 90 and 10.
  ResultStandingsOf(2, 2, 0, *big.header, big.players);
  Game small;
  small.header->unitsKilled[0] = 30;   // a third of the older maximum
  small.header->unitsKilled[1] = 20;
  small.header->unitTally[0] = 20;     // above the older maximum: the new one
  small.header->buildingTally[0] = 0;  // no largest value yet: no bar
  const ResultStandings s = ResultStandingsOf(2, 2, 0, *small.header, small.players);
  // The 90 survives a game whose best is 30, while 20 replaces the older 10.
  EXPECT_EQ(gResultMaxima[4], 90);
  EXPECT_EQ(gResultMaxima[0], 20);
  const ResultRow& first = s.rows[0];  // equal totals keep the table order
  // Bars are in column order: column 1 shows statistic 4, the kills.
  EXPECT_EQ(first.bar[1], 12);  // 36 x 30 / 90
  EXPECT_EQ(s.rows[1].bar[1], 8);  // 36 x 20 / 90 = 8.0
  EXPECT_EQ(first.bar[0], 36);
  EXPECT_EQ(s.rows[1].bar[0], 1);  // 36 x 1 / 20 = 1.8, the fraction dropped
  // Column 3 shows statistic 1, whose maximum is still zero, so the division is skipped.
  EXPECT_EQ(first.bar[3], 0);
}

TEST(ResultStandings, ElapsedTimeInWholeSeconds) {
  struct Case {
    uint32_t ms, h, m, s;
  };
  // Part seconds are dropped, never rounded up: 999 ms is still 0 seconds, and 3599999 ms stays
  // one second short of the hour.
  const Case cases[] = {{3600000, 1, 0, 0}, {999, 0, 0, 0}, {61000, 0, 1, 1}, {3599999, 0, 59, 59}};
  for (const Case& c : cases) {
    const ResultElapsed t = ResultElapsedOf(c.ms);
    EXPECT_EQ(t.hours, c.h) << c.ms;
    EXPECT_EQ(t.minutes, c.m) << c.ms;
    EXPECT_EQ(t.seconds, c.s) << c.ms;
  }
}

}  // namespace
