#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/path/path_search.h"
#include "world/path/tests/path_reference.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

static std::ostream& operator<<(std::ostream& os, PathCell c) { return os << '(' << c.x << ',' << c.y << ')'; }

namespace {

std::vector<PathCell> gPicks;
void RecordPick(PathCell c) { gPicks.push_back(c); }

class PathSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnitPoolFresh();
    MapLayersClear();
    FogGridsClear();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    unit_ = UnitAlloc();
    UnitAt(unit_).type = 0;  // Land
    gPicks.clear();
    gPathPickObserver = RecordPick;
  }
  void TearDown() override { gPathPickObserver = nullptr; }

  // '.' ground, '#' nothing to stand on, 'B' a building's footprint; in the
  // top-left corner of a map of at least `minSide` cells a side, the rest
  // bare (a small map would stop every flood at its test limit at once).
  static void Map(const std::vector<std::string>& rows, int minSide = 0) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    MapOpen(std::max(w, minSide), std::max(h, minSide), false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char c = rows[y][x];
        if (c != '#') gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE;
        if (c == 'B') gFogGrid1[MapCellIndex(x, y)] = FOG_FOOTPRINT;
      }
  }
  static void MapOpen(int w, int h, bool ground = true) {
    MapLayersClear();
    gMapProperties.width = w;
    gMapProperties.height = h;
    PathInit(w, h);
    if (ground)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE;
  }
  static void Block(int x, int y) { gMapTerrain[MapCellIndex(x, y)] = 0; }

  // Runs the search and checks it against the plain transcription.
  ReferencePathResult Find(PathCell s, PathCell g) {
    const ReferencePathResult ref = ReferencePathFind(unit_, s, g);
    gPicks.clear();
    PathFind(unit_, s, g);
    const ReferencePathResult got = LastPathSearch();
    EXPECT_EQ(got.next, ref.next);
    EXPECT_EQ(got.straight, ref.straight);
    EXPECT_EQ(got.goalReplaced, ref.goalReplaced);
    EXPECT_EQ(got.goal, ref.goal);
    EXPECT_EQ(got.reached, ref.reached);
    EXPECT_EQ(got.path, ref.path);
    EXPECT_EQ(got.tests, ref.tests);
    EXPECT_EQ(gPicks, ref.picks);
    return ref;
  }
  static std::vector<PathCell> Path() { return {gPathSearch.path, gPathSearch.path + gPathSearch.length}; }

  uint32_t unit_ = 0;
};

TEST_F(PathSearchTest, LineWalkEntersItsCellsOnlyAndTheEnd) {
  Map({"......",
       "......",
       "......"});
  gPathSearch.unit = unit_;
  const std::vector<PathCell> entered = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}};
  // Only the entered cells can stand: still clear, so nothing else is entered.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) Block(x, y);
  for (PathCell c : entered) gMapTerrain[MapCellIndex(c.x, c.y)] = TERRAIN_GROUND_PASSABLE;
  EXPECT_TRUE(PathLineClear({0, 0}, {5, 2}));  // the start itself is not tested
  for (PathCell c : entered) {
    Block(c.x, c.y);
    EXPECT_FALSE(PathLineClear({0, 0}, {5, 2})) << c;
    gMapTerrain[MapCellIndex(c.x, c.y)] = TERRAIN_GROUND_PASSABLE;
  }
  EXPECT_TRUE(PathLineClear({5, 2}, {5, 2}));
}

TEST_F(PathSearchTest, GoalInPlainSightNeedsNoFlood) {
  MapOpen(30, 20);
  Find({2, 3}, {25, 17});
  EXPECT_TRUE(gPathSearch.straight);
  EXPECT_TRUE(gPathSearch.reached);
  EXPECT_FALSE(gPathSearch.goalReplaced);
  EXPECT_EQ(gPathSearch.next, (PathCell{25, 17}));
  EXPECT_EQ(gPathSearch.tests, 0);
  EXPECT_TRUE(gPicks.empty());
}

TEST_F(PathSearchTest, GoalInsideABuildingMovesToTheNearestBorderCellOfTheStart) {
  Map({"..............",
       "........BBB...",
       "........BBB...",
       "........BBB...",
       ".............."});
  Find({1, 2}, {9, 2});
  EXPECT_TRUE(gPathSearch.goalReplaced);
  EXPECT_EQ(gPathSearch.goal, (PathCell{7, 2}));
  EXPECT_TRUE(gPathSearch.straight);
  EXPECT_EQ(gPathSearch.next, (PathCell{7, 2}));
  // Equal distances keep the first found: top row before bottom row.
  Find({9, 4}, {9, 2});
  EXPECT_EQ(gPathSearch.goal, (PathCell{9, 4}));
  Find({12, 0}, {9, 2});
  EXPECT_EQ(gPathSearch.goal, (PathCell{11, 0}));
}

TEST_F(PathSearchTest, GoalWalledInOutToTheStartStaysAtTheStart) {
  // The start stands on a footprint itself, so no rectangle finds a cell
  // before it holds the start.
  Map({"BBBBBBB",
       "BBBBBBB",
       "BBBBBBB",
       "BBBBBB."});
  Find({1, 1}, {5, 1});
  EXPECT_TRUE(gPathSearch.goalReplaced);
  EXPECT_EQ(gPathSearch.goal, (PathCell{1, 1}));
  EXPECT_EQ(gPathSearch.next, (PathCell{1, 1}));
  EXPECT_FALSE(gPathSearch.straight);
  EXPECT_FALSE(gPathSearch.reached);
  EXPECT_EQ(gPathSearch.length, 0);
  // A replacement that is the start itself ends the same way.
  Map({".BBBBBB",
       "BBBBBBB",
       "BBBBBBB"});
  Find({0, 0}, {4, 1});
  EXPECT_TRUE(gPathSearch.goalReplaced);
  EXPECT_EQ(gPathSearch.goal, (PathCell{0, 0}));
  EXPECT_EQ(gPathSearch.next, (PathCell{0, 0}));
  EXPECT_FALSE(gPathSearch.reached);
}

TEST_F(PathSearchTest, UnreachableGoalSettlesForThePickedCellNearestIt) {
  MapOpen(40, 30);
  for (int y = 0; y < 30; ++y) Block(20, y);
  Find({3, 12}, {30, 14});
  EXPECT_FALSE(gPathSearch.reached);
  EXPECT_TRUE(gPathSearch.goalReplaced);
  // The first pick of the smallest Manhattan distance to the old goal.
  PathCell closest = gPicks.at(0);
  const auto h = [](PathCell c) { return std::abs(c.x - 30) + std::abs(c.y - 14); };
  for (PathCell c : gPicks)
    if (h(c) < h(closest)) closest = c;
  EXPECT_EQ(gPathSearch.goal, closest);
  // The path holds the cells before the goal, not the goal itself.
  ASSERT_GT(gPathSearch.length, 0);
  EXPECT_EQ(gPathSearch.next, gPathSearch.path[0]);
  EXPECT_GT(gPathSearch.tests, gPathSearch.testLimit);
  EXPECT_LE(gPathSearch.tests, gPathSearch.testLimit + 8);
}

TEST_F(PathSearchTest, AlongAnLCorridorHeadsForTheLastCellInSight) {
  Map({"##########",
       "#........#",
       "########.#",
       "########.#",
       "########.#",
       "########.#",
       "########.#",
       "########.#",
       "########.#",
       "##########"}, 64);
  Find({1, 1}, {8, 8});
  EXPECT_TRUE(gPathSearch.reached);
  EXPECT_FALSE(gPathSearch.straight);
  EXPECT_EQ(Path(), (std::vector<PathCell>{{8, 7}, {8, 6}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {7, 1},
                                           {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}));
  // (8, 2) is in sight from (1, 1) through row 1; (8, 3) is not.
  EXPECT_EQ(gPathSearch.next, (PathCell{8, 2}));
}

TEST_F(PathSearchTest, WalkBackAlongTheBottomRowStaysOnTheMap) {
  // A taller search first leaves small distances in row 5.
  MapOpen(256, 12);
  for (int y = 0; y < 12; ++y) Block(8, y);
  gMapTerrain[MapCellIndex(8, 5)] = TERRAIN_GROUND_PASSABLE;
  Find({2, 5}, {14, 6});
  // Now a map five rows high whose only way runs along its bottom row.
  MapOpen(256, 5);
  for (int y = 0; y < 4; ++y) Block(8, y);
  Find({2, 4}, {14, 0});
  ASSERT_TRUE(gPathSearch.reached);
  for (PathCell c : Path()) EXPECT_LT(c.y, 5) << c;
}

TEST_F(PathSearchTest, SmallMazePicksAndPathPinned) {
  Map({"........",
       ".######.",
       ".#....#.",
       ".#.##.#.",
       ".#.#..#.",
       ".#.#.###",
       "...#...."}, 32);
  Find({2, 4}, {7, 6});
  EXPECT_TRUE(gPathSearch.reached);
  // Smallest h first, the lowest index among equals: (2, 3) and (0, 5) both
  // have 8, and (2, 3) holds the lower index after (2, 5) left.
  EXPECT_EQ(gPicks, (std::vector<PathCell>{{2, 4}, {2, 5}, {2, 6}, {1, 6}, {0, 6}, {2, 3}, {0, 5}, {3, 2}, {4, 2},
                                           {5, 3}, {5, 4}, {4, 5}, {5, 6}, {6, 6}}));
  EXPECT_EQ(Path(), (std::vector<PathCell>{{6, 6}, {5, 6}, {4, 5}, {4, 4}, {5, 3}, {4, 2}, {3, 2}, {2, 3}, {2, 4}}));
  EXPECT_EQ(gPathSearch.next, (PathCell{3, 2}));
  EXPECT_EQ(gPathSearch.tests, 85);
}

TEST_F(PathSearchTest, WalkBackOfMoreThan512CellsGivesUp) {
  // A serpentine of 21 rows of 60 cells in a corner of the largest map.
  MapOpen(256, 256, false);
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (y % 2 == 0 || x == ((y / 2) % 2 == 0 ? 59 : 0)) gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE;
  Find({0, 0}, {59, 20});
  EXPECT_TRUE(gPathSearch.reached);
  EXPECT_TRUE(gPathSearch.goalReplaced);
  EXPECT_TRUE(gPathSearch.straight);
  EXPECT_EQ(gPathSearch.goal, (PathCell{0, 0}));
  EXPECT_EQ(gPathSearch.next, (PathCell{0, 0}));
  EXPECT_EQ(gPathSearch.length, 0);
}

TEST_F(PathSearchTest, OpenSetStopsAt1024Entries) {
  // A long diagonal run leaves four open cells a step; pegs beside it and a
  // wall before the goal add the rest.
  MapOpen(256, 256);
  for (int i = 0; i < 255; i += 8) Block(i + 1, i);
  for (int y = 200; y < 256; ++y) Block(230, y);
  EXPECT_EQ(Find({0, 0}, {255, 255}).mostOpen, 1024u);
  EXPECT_FALSE(gPathSearch.reached);
}

TEST_F(PathSearchTest, RandomGridsToTheEdgesMatchThePlainSearch) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 120; ++round) {
    const int w = round % 7 == 0 ? 256 : 1 + static_cast<int>(rng() % 256);
    const int h = round % 5 == 0 ? 256 : 1 + static_cast<int>(rng() % 256);
    MapOpen(w, h);
    const int density = static_cast<int>(rng() % 60);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (static_cast<int>(rng() % 100) < density) Block(x, y);
    auto edge = [&](int n) { return static_cast<int>(rng() % 3 == 0 ? (rng() % 2 ? 0 : n - 1) : rng() % n); };
    Find({edge(w), edge(h)}, {edge(w), edge(h)});
    ASSERT_FALSE(HasFailure()) << "round " << round << " map " << w << "x" << h;
  }
}

}  // namespace
