#include "world/terrain_edit/brush_cells.h"

#include <gtest/gtest.h>

#include "world/map/map_layers.h"
#include "world/testing/empty_world.h"

namespace {

constexpr uint32_t kFlags = TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE;

class BrushCellsTest : public ::testing::Test {
 protected:
  BrushCellsTest() {
    EmptyWorld(16, 16);
    gBrushLayer = 0;
  }
  ~BrushCellsTest() override { gBrushLayer = 0; }
  static uint32_t Terrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }
  static uint32_t Flags(int x, int y) { return Terrain(x, y) & kFlags; }
};

TEST_F(BrushCellsTest, ThePropertyTableEntryByEntry) {
  // Code: height change, buildable, ground-passable.
  struct Row {
    int32_t change;
    bool buildable, ground;
  };
  Row expected[64];
  for (int c = 0; c < 64; ++c) expected[c] = {0, false, false};
  for (int c : {0, 6, 7, 8, 9, 13, 14, 15, 16, 47, 48, 49, 50}) expected[c].buildable = true;
  for (int c : {0, 7, 8, 13, 14, 15, 16, 47, 48, 49, 50}) expected[c].ground = true;
  for (int c : {27, 28, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46}) expected[c].change = -1;
  for (int c = 51; c < 64; ++c) expected[c] = expected[0];  // beyond the table: code 0's
  for (int c = 0; c < 64; ++c) {
    const BrushCodeProperties p = BrushCodePropertiesOf(c);
    EXPECT_EQ(p.heightChange, expected[c].change) << c;
    EXPECT_EQ(p.buildable, expected[c].buildable) << c;
    EXPECT_EQ(p.groundPassable, expected[c].ground) << c;
    EXPECT_EQ(p.keepsHeight, c == 0 || c > 50) << c;
    // Written into slot 0 of a water-passable cell at height 5, layer 2.
    gMapTerrain[MapCellIndex(1, 1)] = TERRAIN_WATER_PASSABLE | 5u << 26;
    gBrushLayer = 2;
    BrushSetCode(1, 1, 0, c, 3);
    EXPECT_EQ(BrushGetCode(1, 1, 0), c);
    EXPECT_EQ(BrushGetMark(1, 1, 0), 3);
    EXPECT_EQ(Flags(1, 1), (expected[c].ground ? TERRAIN_GROUND_PASSABLE : 0) |
                               (expected[c].buildable ? TERRAIN_BUILDABLE : 0)) << c;
    EXPECT_EQ(TerrainHeight(Terrain(1, 1)), c == 0 || c > 50 ? 5 : 2 + expected[c].change) << c;
  }
}

TEST_F(BrushCellsTest, HeightsClampAtZeroAndOtherSlotsFollowSlotZero) {
  gBrushLayer = 0;
  BrushSetCode(2, 2, 0, 27, 0);
  EXPECT_EQ(TerrainHeight(Terrain(2, 2)), 0);
  gBrushLayer = 3;
  BrushSetCode(2, 2, 2, 5, 1);  // another slot: the terrain follows slot 0's code 27
  EXPECT_EQ(TerrainHeight(Terrain(2, 2)), 2);
  EXPECT_EQ(BrushGetCode(2, 2, 2), 5);
  EXPECT_EQ(BrushGetCode(2, 2, 0), 27);
  EXPECT_EQ(gMapBrushes[MapCellIndex(2, 2)], 27u | (5u | 1u << 6) << 16);
  // Slots and cells outside the grid are left alone.
  BrushSetCode(2, 2, 4, 9, 0);
  BrushSetCode(-1, 2, 0, 9, 0);
  BrushSetCode(256, 2, 0, 9, 0);
  EXPECT_EQ(BrushGetCode(2, 2, 4), 0);
  EXPECT_EQ(gMapBrushes[MapCellIndex(2, 2)], 27u | (5u | 1u << 6) << 16);
}

TEST_F(BrushCellsTest, WaterPaintAndClearingFollowTheTerrainUnlessABrushHoldsTheCell) {
  // Painting water on a cell without a brush code: water only, unbuildable.
  BrushPaint(false, 3, 3, 1, 0);
  EXPECT_EQ(Flags(3, 3), TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE);
  BrushPaint(true, 3, 3, TERRAIN_CODE_WATER, 1);
  EXPECT_EQ(TerrainCode(Terrain(3, 3), 3), TERRAIN_CODE_WATER);
  EXPECT_EQ(Flags(3, 3), TERRAIN_WATER_PASSABLE);
  EXPECT_TRUE(CellHasWater(3, 3));
  // Grass painted over it restores the land.
  BrushPaint(true, 3, 3, 2, 1);
  EXPECT_EQ(Flags(3, 3), TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE);
  EXPECT_FALSE(CellHasWater(3, 3));
  // With a brush code in slot 0, painting leaves the passability alone.
  BrushSetCode(3, 3, 0, 20, 0);
  EXPECT_EQ(Flags(3, 3), 0u);
  BrushPaint(false, 3, 3, TERRAIN_CODE_WATER, 2);
  EXPECT_EQ(Flags(3, 3), 0u);
  // Clearing slot 0 over water: water-passable again; the mark stays.
  BrushSetCode(3, 3, 0, 20, 2);
  BrushClearCode(3, 3, 0);
  EXPECT_EQ(Flags(3, 3), TERRAIN_WATER_PASSABLE);
  EXPECT_EQ(BrushGetMark(3, 3, 0), 2);
  EXPECT_FALSE(BrushCodeNonzero(3, 3, 0));
  // Writing another slot applies slot 0's code (0 now: land); clearing it
  // changes nothing.
  BrushSetCode(3, 3, 1, 9, 0);
  EXPECT_EQ(Flags(3, 3), TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE);
  MapSetBuildable(3, 3, false);
  BrushClearCode(3, 3, 1);
  EXPECT_EQ(Flags(3, 3), TERRAIN_GROUND_PASSABLE);
}

TEST_F(BrushCellsTest, ClearingTheMapZeroesHeightsAndCodesInsideItsSize) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      gMapTerrain[MapCellIndex(x, y)] = 6u << 26;
      gMapBrushes[MapCellIndex(x, y)] = 0xC5C5C5C5;
    }
  MapClearHeightsAndBrush();
  EXPECT_EQ(Terrain(15, 15), kFlags & ~TERRAIN_WATER_PASSABLE);
  EXPECT_EQ(gMapBrushes[MapCellIndex(15, 15)], 0xC0C0C0C0u);  // the marks stay
  EXPECT_EQ(Terrain(16, 15), 6u << 26);                       // outside the map
  EXPECT_EQ(gMapBrushes[MapCellIndex(15, 16)], 0xC5C5C5C5u);
}

}  // namespace
