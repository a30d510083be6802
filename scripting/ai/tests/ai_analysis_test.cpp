#include <gtest/gtest.h>

#include <vector>

#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_bases.h"
#include "scripting/ai/ai_targets.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/abilities/building_placement_check.h"
#include "world/map/resource_cells.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"

namespace {

class AiAnalysisTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
    gPlayerSlots.types[0] = 1;
    AiResetPlayer(0);
    gAiState.enemy[0] = 1;
  }
  // Player 0's base at `home`, player 1's at `enemy` (cells); the bases scanned.
  void Bases(AiPoint home, AiPoint enemy) {
    own_ = Place(kMain, 0, home.x, home.y);
    target_ = Place(kMain, 1, enemy.x, enemy.y);
    AiScanBases(0);
    ASSERT_EQ(gAiState.baseCount[0], 1);
  }
  // The centre cell of player 0's base.
  AiPoint Centre() const { return AiPoint{UnitAt(own_).x / 32 + 2, UnitAt(own_).y / 32 + 2}; }

  uint32_t own_ = 0, target_ = 0;
};

TEST(AiAnalysisTables, FacingStepsAndRows) {
  const AiPoint steps[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int f = 0; f < 9; ++f) {
    EXPECT_EQ(gAiFacingStep[f].x, steps[f].x) << f;
    EXPECT_EQ(gAiFacingStep[f].y, steps[f].y) << f;
  }
  // Column 6 is the facing, 5 and 4 an eighth to either side, 3 and 2 a
  // quarter, 1 and 0 three eighths: row f follows from f for every facing.
  for (int f = 1; f <= 8; ++f) {
    auto turn = [f](int eighths) { return (f - 1 + eighths + 8) % 8 + 1; };
    const int expected[7] = {turn(-3), turn(3), turn(2), turn(-2), turn(-1), turn(1), f};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(gAiFacingRows[f][c], expected[c]) << f << " " << c;
  }
  for (int c = 0; c < 7; ++c) EXPECT_EQ(gAiFacingRows[0][c], 1);
}

TEST_F(AiAnalysisTest, SpiralCountsLegsAndNeverTestsTheStart) {
  gMapTerrain[MapCellIndex(20, 20)] = 0;  // the start itself may be closed
  EXPECT_EQ(AiOpenness(AiPoint{20, 20}, 4), 4);
  EXPECT_EQ(AiOpenness(AiPoint{20, 20}, 8), 8);
  gMapTerrain[MapCellIndex(21, 21)] = 0;  // the second leg's only cell
  EXPECT_EQ(AiOpenness(AiPoint{20, 20}, 80), 1);
  EXPECT_EQ(AiOpenness(AiPoint{0, 0}, 80), 2);  // the third leg leaves the map
}

// A spot search checks each cell once for all its spirals; it finds what
// the spirals checked one by one find, and leaves the builder and the height
// level of the last check behind as they do.
TEST_F(AiAnalysisTest, SpotSearchMatchesItsSpiralsOneByOne) {
  const WorldGameHooks saved = gWorldGameHooks;
  gWorldGameHooks.buildingPlacementCheckAny = [](uint32_t builder, int type, int x, int y, int* reason) {
    return BuildingPlacementCheckAny(builder, type, x, y, reason);
  };
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t& t = gMapTerrain[MapCellIndex(x, y)];
      if ((x * 7 + y * 11) % 29 == 0) t = 0;                                    // rocks
      if (x > 40 && y > 40) t = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | (1u << 26);  // a lower corner
    }
  gMapObjects[MapCellIndex(30, 12)] = (1u << 8) | (200u << 12);  // a resource cell keeps main buildings off
  const uint32_t unit = Place(kFighter, 0, 20, 20);
  std::vector<AiPoint> starts = {AiPoint{20, 20}, AiPoint{3, 60}};
  for (int32_t y = 30; y <= 46; y += 4)
    for (int32_t x = 30; x <= 46; x += 4) starts.push_back(AiPoint{x, y});  // around the lower corner's edges
  for (const AiPoint start : starts)
    for (int32_t facing = 0; facing <= 8; ++facing) {
      SCOPED_TRACE(testing::Message() << start.x << "," << start.y << " facing " << facing);
      AiSpot expected;
      for (int32_t k = 1; k <= 15; ++k) {
        const AiPoint cell{start.x + k * gAiFacingStep[facing].x, start.y + k * gAiFacingStep[facing].y};
        const int32_t open = AiBuildOpenness(cell, unit, kMain);
        if (open > expected.openness) expected = AiSpot{cell, open};
      }
      const uint32_t height = gSpawnHeight, builder = gCurrentBuilder;
      gSpawnHeight = 7u << 26;
      gCurrentBuilder = 0;
      const AiSpot spot = AiSpotSearch(start, facing, unit);
      EXPECT_EQ(spot.openness, expected.openness);
      EXPECT_EQ(spot.cell.x, expected.cell.x);
      EXPECT_EQ(spot.cell.y, expected.cell.y);
      EXPECT_EQ(gSpawnHeight, height);
      EXPECT_EQ(gCurrentBuilder, builder);
    }
  gWorldGameHooks = saved;
}

TEST_F(AiAnalysisTest, AnEnemyAcrossWaterMakesAnIsland) {
  Wall(32, 0, 63);
  Bases(AiPoint{8, 30}, AiPoint{50, 30});
  const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
  ASSERT_TRUE(AiAnalyseMap(0));
  EXPECT_EQ(gAiState.island[0], 1);
  EXPECT_EQ(gAiState.facing[0], 3);
  EXPECT_EQ(gAiState.anchorDistance[0], 5);
  EXPECT_EQ(gAiState.anchor[0].x, Centre().x + 5);
  EXPECT_EQ(gAiState.anchor[0].y, Centre().y);
  EXPECT_EQ(gAiState.analysedBase[0], 0);
  EXPECT_EQ(gAiState.placeClass5[0].x, gAiState.anchor[0].x);
  EXPECT_EQ(gAiAnalysisCounts.temporaryUnits, 1u);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws + 2);  // the searcher's creation
  // The searcher is gone and owner 0's score is as it was.
  EXPECT_EQ(gMapHeaderBlock.unitScore[0], 0);
  uint32_t live = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) ++live;
  EXPECT_EQ(live, 2u);

  ASSERT_TRUE(AiAnalyseMap(0));  // each analysis reaches 5 cells further
  EXPECT_EQ(gAiState.anchorDistance[0], 10);
  EXPECT_EQ(gAiState.anchor[0].x, Centre().x + 10);
}

TEST_F(AiAnalysisTest, AStraightLineKeepsTheGroundLink) {
  Bases(AiPoint{8, 8}, AiPoint{8, 50});
  ASSERT_TRUE(AiAnalyseMap(0));
  EXPECT_EQ(gAiState.island[0], 0);
  EXPECT_EQ(gAiState.facing[0], 5);
  EXPECT_EQ(gAiState.anchor[0].x, Centre().x);
  EXPECT_EQ(gAiState.anchor[0].y, Centre().y + 5);
}

TEST_F(AiAnalysisTest, AFullPoolFacesTheMapCentre) {
  Bases(AiPoint{8, 8}, AiPoint{50, 8});
  // Fill every free slot so the searcher cannot be made.
  while (UnitAlloc() != 0) {
  }
  const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
  ASSERT_TRUE(AiAnalyseMap(0));
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws);
  EXPECT_EQ(gAiState.facing[0], 4);  // toward (32, 32)
  EXPECT_EQ(gAiState.anchor[0].x, Centre().x + 5);
  EXPECT_EQ(gAiState.anchor[0].y, Centre().y + 5);
}

TEST_F(AiAnalysisTest, NoTargetOrNoBaseChangesNothing) {
  own_ = Place(kMain, 0, 8, 8);
  AiScanBases(0);
  EXPECT_FALSE(AiAnalyseMap(0));
  EXPECT_EQ(gAiState.anchorDistance[0], 0);
  Place(kFighter, 1, 40, 40);
  gAiState.baseCount[0] = 0;
  EXPECT_FALSE(AiAnalyseMap(0));
  EXPECT_EQ(gAiState.anchor[0].x, -1);
}

TEST_F(AiAnalysisTest, BasesCountTheResourceFieldAround) {
  for (int x = 17; x < 21; ++x) gMapObjects[MapCellIndex(x, 10)] = (1u << 8) | (100u << OBJECT_AMOUNT_SHIFT);
  gMapObjects[MapCellIndex(18, 10)] |= OBJECT_RIGHT_CELL;  // the right half of a two-cell object
  gMapObjects[MapCellIndex(50, 50)] = (1u << 8) | (100u << OBJECT_AMOUNT_SHIFT);  // too far
  const uint32_t base = Place(kMain, 0, 8, 8);
  Place(kMain, 0, 40, 8);
  AiScanBases(0);
  ASSERT_EQ(gAiState.baseCount[0], 2);
  EXPECT_EQ(gAiState.resourceCells[0][1], 3);  // bases are found newest first
  EXPECT_EQ(gAiState.resourceTotal[0][1], 300);
  EXPECT_EQ(gAiState.bases[0][1], base);
  EXPECT_EQ(gAiState.resourcePoints[0][1].x, 17);
  EXPECT_EQ(gAiState.baseFlags[0][0] & 2, 2);  // the other base has none

  EXPECT_FALSE(AiRegisterNewBase(0));
  const uint32_t third = Place(kMain, 0, 40, 40);
  EXPECT_TRUE(AiRegisterNewBase(0));
  EXPECT_EQ(gAiState.bases[0][2], third);
  EXPECT_EQ(gAiState.resourceCells[0][2], 1);
}

TEST_F(AiAnalysisTest, AHitNearAThreatMovesItInsteadOfTakingASlot) {
  const uint32_t worker = Place(kFighter, 0, 10, 10);
  UnitAt(worker).abilities |= 0x40;
  const uint32_t soldier = Place(kFighter, 0, 12, 10);
  const uint32_t raider = Place(kFighter, 1, 20, 20);
  AiReportAttack(raider, soldier);  // neither building nor worker
  EXPECT_EQ(gAiState.taskSlots[0][0].x, -1);
  AiReportAttack(raider, worker);
  EXPECT_EQ(gAiState.taskSlots[0][0].x, 20 * 32);
  UnitAt(raider).x += 200;
  AiReportAttack(raider, worker);
  EXPECT_EQ(gAiState.taskSlots[0][0].x, 20 * 32 + 200);
  EXPECT_EQ(gAiState.taskSlots[0][1].x, -1);
  UnitAt(raider).x += 300;
  AiReportAttack(raider, worker);
  EXPECT_EQ(gAiState.taskSlots[0][1].x, 20 * 32 + 500);
}

}  // namespace

namespace {

// Around a wall, the path from the base to the enemy's building ends beside
// it; a path of 35 cells rallies at its goal, one of 36 at P[1].
TEST_F(AiAnalysisTest, TheRallyPointLiesAlongPathsOverThirtyFiveCells) {
  struct Case {
    int32_t enemyX, length;
  };
  for (const Case& c : {Case{36, 35}, Case{37, 36}}) {
    SetUp();
    Wall(20, 0, 40);
    Bases(AiPoint{8, 30}, AiPoint{c.enemyX, 30});
    ASSERT_TRUE(AiAnalyseMap(0));
    ASSERT_TRUE(gPathSearch.reached);  // the rally search is the last one
    ASSERT_EQ(gPathSearch.length, c.length);
    const PathCell want = c.length == 35 ? gPathSearch.goal : gPathSearch.path[1];
    EXPECT_EQ(gAiState.rallyPoint[0].x, want.x) << c.length;
    EXPECT_EQ(gAiState.rallyPoint[0].y, want.y) << c.length;
  }
}

}  // namespace
