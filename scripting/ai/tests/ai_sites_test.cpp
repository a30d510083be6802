// Building sites and base sites of a computer player.
#include <gtest/gtest.h>

#include <vector>

#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_sites.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/fog/fog_grids.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"

namespace {

constexpr int32_t kStore = 98;      // placement class 1, trains nothing

class AiSitesTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    FirstComputer();
    for (int32_t t : {kBarracks, kStore}) {
      UnitTypeRecord& r = gUnitTypes[t];
      r = gUnitTypes[kMain];
      r.gridWidth = 2, r.gridHeight = 2;
      r.berryCost = 100;
    }
    gUnitTypes[kBarracks].producibleCount = 1;
    gUnitTypes[kBarracks].producibleTypes[0] = kFighter;
    gUnitTypes[kBarracks].exitX = -MAP_CELL_PIXELS;  // units leave to its left
  }
};

TEST_F(AiSitesTest, PlacementClassesCoverEveryBuildingType) {
  const std::pair<int32_t, int32_t> cases[] = {
      {96, 0},  {112, 0}, {128, 0}, {144, 0}, {98, 1},  {146, 1}, {100, 2}, {123, 2}, {151, 2},
      {104, 3}, {108, 3}, {124, 3}, {155, 3}, {99, 4},  {106, 4}, {147, 4}, {97, 5},  {111, 5},
      {113, 5}, {129, 5}, {143, 5}, {169, 5}, {95, 0},  {170, 0}, {-1, 0},
  };
  for (const auto& [type, cls] : cases) EXPECT_EQ(AiPlacementClass(type), cls) << type;
}

TEST_F(AiSitesTest, ResourceCellsGroupIntoClustersOfTwentyOnOneLevel) {
  gAiClusters = {};  // the table outlives a test: start from an empty one
  for (int k = 0; k < 21; ++k) {
    Resource(10 + k % 5, 10 + k / 5, 7);
    EXPECT_TRUE(AiClusterAdd(0, AiPoint{10 + k % 5, 10 + k / 5}));
  }
  gMapTerrain[MapCellIndex(12, 20)] = (gMapTerrain[MapCellIndex(12, 20)] & ~(7u << 26)) | (3u << 26);
  EXPECT_TRUE(AiClusterAdd(0, AiPoint{12, 20}));  // within reach of the second, one level up
  ASSERT_EQ(gAiClusters.used, 3);
  EXPECT_EQ(gAiClusters.clusters[0].count, 20);
  EXPECT_EQ(gAiClusters.clusters[0].amount, 140);
  EXPECT_EQ(gAiClusters.clusters[1].count, 1);  // the 21st cell opened a cluster beside the full one
  EXPECT_EQ(gAiClusters.clusters[1].x, 10);
  EXPECT_EQ(gAiClusters.clusters[1].y, 14);
  EXPECT_EQ(gAiClusters.clusters[2].level, 3);
}

// The base-site search groups the map's resource cells as adding them one by
// one, rows from the top, would: left cells only (the right cell of a
// two-cell resource and other objects count nothing), at the row's ends and
// at every offset in a row whose width is no multiple of eight, and nothing
// in the grid beyond the map's width.
TEST_F(AiSitesTest, TheBaseSiteSearchGroupsResourceCellsInRowOrder) {
  World(61, 40);
  FirstComputer();
  std::vector<AiPoint> expected;
  for (int32_t y : {0, 9, 20, 39})
    for (int32_t x : {0, 3, 7, 8, 15, 16, 40, 55, 56, 58, 60}) {
      const int32_t pick = (x + y) % 4;
      if (pick == 0) {
        gMapObjects[MapCellIndex(x, y)] = (1u << 8) | OBJECT_RIGHT_CELL | (9u << 12);  // a right cell
      } else if (pick == 1) {
        gMapObjects[MapCellIndex(x, y)] = 3u << 8;  // a decoration
      } else {
        Resource(x, y, static_cast<uint32_t>(x + y));
        expected.push_back(AiPoint{x, y});
      }
    }
  Resource(61, 5, 50);  // in the grid, beside the map
  AiPoint site{};
  AiFindBaseSite(0, &site);
  const AiClusterTable scanned = gAiClusters;
  gAiClusters.used = 0;
  for (const AiPoint& c : expected) ASSERT_TRUE(AiClusterAdd(0, c));
  ASSERT_EQ(scanned.used, gAiClusters.used);
  for (int i = 0; i < scanned.used; ++i) {
    SCOPED_TRACE(i);
    const AiCluster &a = scanned.clusters[i], &b = gAiClusters.clusters[i];
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.amount, b.amount);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    for (int k = 0; k < a.count && k < AI_CLUSTER_POINTS; ++k) {
      EXPECT_EQ(a.points[k].x, b.points[k].x) << k;
      EXPECT_EQ(a.points[k].y, b.points[k].y) << k;
    }
  }
}

TEST_F(AiSitesTest, AFullTableReplacesTheClusterFarthestFromTheLastBaseOrStops) {
  for (bool withBase : {false, true}) {
    SCOPED_TRACE(withBase);
    World(256, 256);
    gPlayerSlots.types[0] = 1;
    AiResetPlayer(0);
    gAiState.baseCount[0] = 0;
    if (withBase) {
      gAiState.bases[0][0] = Place(kMain, 0, 2, 2);
      gAiState.baseCount[0] = 1;
    }
    gAiClusters.used = 0;
    for (int i = 0; i < AI_CLUSTERS; ++i) ASSERT_TRUE(AiClusterAdd(0, AiPoint{(i % 12) * 20, (i / 12) * 20}));
    EXPECT_EQ(AiClusterAdd(0, AiPoint{240, 200}), withBase);
    EXPECT_EQ(gAiClusters.used, AI_CLUSTERS);
    EXPECT_EQ(gAiClusters.clusters[47].x, withBase ? 240 : 220);  // (220, 60) lies farthest from (2, 2)
  }
}

TEST_F(AiSitesTest, AMainBuildingSiteKeepsClearOfResourcesAndOtherLevels) {
  Resource(30, 30, 5);
  gMapTerrain[MapCellIndex(50, 50)] &= ~TERRAIN_BUILDABLE;
  gMapObjects[MapCellIndex(10, 50)] = 3u << 8;  // a decoration
  struct Case {
    AiPoint corner;
    int32_t level;
    bool fits;
  };
  const Case cases[] = {
      {{35, 30}, 2, true},   {{34, 30}, 2, false},  // a resource within four cells of a footprint cell
      {{23, 30}, 2, false},  {{22, 30}, 2, true},   {{10, 10}, 3, false}, {{62, 10}, 2, false},
      {{-1, 10}, 2, false},  {{49, 49}, 2, false},  {{9, 49}, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AiSiteFits(c.corner, c.level, 4, 4), c.fits) << c.corner.x << "," << c.corner.y << " level " << c.level;
}

TEST_F(AiSitesTest, ASiteSearchTakesTheNearestSiteOfItsSpiralThatFits) {
  Resource(30, 30, 5);
  Resource(3, 2, 3);
  Resource(60, 40, 2);
  gMapTerrain[MapCellIndex(50, 50)] &= ~TERRAIN_BUILDABLE;
  const UnitTypeRecord& t = gUnitTypes[kMain];
  // Centres in the open, beside resources and at the map's edges and
  // corners, with short and long spirals: the search's answer is the one a
  // walk checking every candidate cell by cell gives.
  const AiPoint centres[] = {{30, 30}, {2, 2}, {61, 40}, {45, 12}, {63, 63}, {50, 49}};
  for (const AiPoint centre : centres)
    for (const int32_t legs : {0, 8, 64, 200}) {
      bool expectFound = false;
      int32_t best = 0;
      AiPoint expect{};
      AiSpiralWalk(
          centre,
          [&](AiPoint c) {
            if (AiSiteFits(c, 2, t.gridWidth, t.gridHeight)) {
              const int32_t d = ApproxDistance(centre.x - (c.x + t.gridWidth / 2), centre.y - (c.y + t.gridHeight / 2));
              if (!expectFound || d < best) expectFound = true, best = d, expect = c;
            }
            return true;
          },
          [&](int32_t done) { return done < legs; });
      AiPoint site{-1, -1};
      EXPECT_EQ(AiSiteSearch(kMain, centre, 2, legs, &site), expectFound) << centre.x << "," << centre.y << " " << legs;
      if (expectFound) {
        EXPECT_EQ(site.x, expect.x) << centre.x << "," << centre.y << " " << legs;
        EXPECT_EQ(site.y, expect.y) << centre.x << "," << centre.y << " " << legs;
      }
    }
}

TEST_F(AiSitesTest, AFootprintClosingTheOnlyCorridorFails) {
  Wall(30, 0, 29);
  Wall(30, 32, 63);
  const uint32_t test = Place(kBuilder, 0, 10, 10);
  gAiState.rallyPoint[0] = AiPoint{40, 30};
  gAiState.baseCount[0] = 0;
  struct Case {
    AiPoint cell;
    int32_t type;
    bool keeps;
  };
  const Case cases[] = {{{30, 30}, kBarracks, false}, {{20, 10}, kBarracks, true}, {{30, 30}, kStore, true}};
  for (const Case& c : cases) {
    AiPoint site{c.cell.x * MAP_CELL_PIXELS, c.cell.y * MAP_CELL_PIXELS};
    EXPECT_EQ(AiPlacementKeepsPaths(0, test, c.type, site), c.keeps) << c.cell.x << " type " << c.type;
    for (int32_t y = 29; y < 33; ++y)
      for (int32_t x = 19; x < 33; ++x) ASSERT_EQ(gFogGrid1[MapCellIndex(x, y)], 0u) << "mark left at " << x << "," << y;
  }
}

TEST_F(AiSitesTest, BuildingsGetSitesAlongTheSpiralFromTheirClassPoint) {
  struct Case {
    const char* name;
    int32_t type;
    uint32_t resourceA;
    bool builder;
    AiPoint site;
  };
  const Case cases[] = {
      {"a store beside its point", kStore, 1000, true, {21 * 32, 20 * 32}},
      {"a main building gets none", kMain, 1000, true, {-1, -1}},
      {"short of its cost", kStore, 99, true, {-1, -1}},
      {"no builder", kStore, 1000, false, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.builder) Place(kBuilder, 0, 10, 10);
    gPlayerSlots.resourceA[0] = c.resourceA;
    gAiState.placeClass1[0][0] = AiPoint{20, 20};
    gAiState.rallyPoint[0] = AiPoint{50, 50};
    const AiPoint site = AiPlaceBuilding(0, c.type);
    EXPECT_EQ(site.x, c.site.x);
    if (c.site.x >= 0) {
      EXPECT_EQ(site.y, c.site.y);
    }
  }
}

}  // namespace
