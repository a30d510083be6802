/*
 * Exercises the terrain brush lattice together with the map cells it writes to. The lattice lives
 * in the global gBrushTable, the cells in gMapTerrain, and gBrushLayer selects the level that
 * codes are written at. Constructing a BrushWorld resets all three, so a test sets gBrushLayer or
 * edits cells only after that. The tests climb from grid sizes and pixel conversion through single
 * records to whole strokes, and end with a lattice rebuilt from the cells.
 */
#include "landwright/editor/mapdata/brush_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "landwright/editor/mapdata/tests/brush_fixture.h"
#include "landwright/editor/mapdata/lattice_load.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

constexpr int kSoil = 0, kSand = 1, kGrass = 2, kDryGrass = 4, kTallGrass = 5, kWater = 6;

uint32_t Terrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }

// The width is the cell count plus 9 and the height twice the cell count plus 14: 64 cells give 73
// by 142.
TEST(BrushMapGrid, SizesFollowTheMapSize) {
  const struct {
    int cells, width, height;
  } cases[] = {{64, 73, 142}, {96, 105, 206}, {128, 137, 270}, {176, 185, 366}, {208, 217, 430}, {256, 265, 526}};
  for (const auto& c : cases) {
    const BrushPointPos grid = BrushMap::GridSizeFor(c.cells, c.cells);
    EXPECT_EQ(grid.x, c.width) << c.cells;
    EXPECT_EQ(grid.y, c.height) << c.cells;
  }
}

// The largest grid is 265 points wide but a table row holds 264 records, so the last column has no
// record of its own and must be refused.
TEST(BrushMapGrid, PointsPastTheTableRowLieOutsideTheGrid) {
  BrushMap brush;
  brush.SetBrushGridSize(265, 526);
  EXPECT_TRUE(brush.InBrushGrid(263, 0));
  EXPECT_FALSE(brush.InBrushGrid(264, 0));  // would share the record of (0, 1)
  EXPECT_TRUE(brush.InBrushGrid(0, 525));
  EXPECT_FALSE(brush.InBrushGrid(0, 526));
  EXPECT_FALSE(brush.InBrushGrid(-1, 3));
}

// Neighbouring pixels sit on both sides of an edge: (160, 79) gives (10, 9), one pixel lower gives
// (10, 11). Pixel (0, 0) maps to (5, 6) because the lattice starts 160 pixels left of the map.
// Pixels further out give negative points, as (-161, -81) does, so a caller has to test the result
// against the grid.
TEST(BrushMapGrid, PixelConversionsOnAndBesideTriangleEdges) {
  const struct {
    int px, py, x, y;
  } cases[] = {{160, 80, 10, 11},  {160, 79, 10, 9},   {159, 80, 9, 10},   {161, 80, 10, 11},  {167, 88, 10, 11},
               {168, 88, 10, 11},  {175, 95, 10, 11},  {191, 96, 10, 11},  {192, 96, 11, 12},  {192, 95, 11, 10},
               {208, 104, 11, 12}, {208, 103, 12, 11}, {0, 0, 5, 6},       {-160, -80, 0, 1},  {-161, -81, -1, 0},
               {4224, 4224, 137, 270}};
  for (const auto& c : cases) {
    const BrushPointPos p = BrushMap::PixelToBrushPoint(c.px, c.py);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py;
  }
  const BrushPointPos pixel = BrushMap::BrushPointToPixel(10, 11);
  EXPECT_EQ(pixel.x, 160);
  EXPECT_EQ(pixel.y, 96);
}

// Each level has six bits in codes, base then cover, and eight bits in masks. Level 2 therefore
// starts at bit 12 of codes and bit 16 of masks, with the point's own level in bits 24 and 25.
// SetBrushCode takes its level from gBrushLayer, while SetMask is given one.
TEST(BrushMapPoint, RecordFieldsLieWhereTheTableKeepsThem) {
  BrushWorld world(16, kGrass);
  gBrushLayer = 2;
  world.brush.SetBrushCode(7, 9, 0, 3);
  world.brush.SetBrushCode(7, 9, 1, 6);
  world.brush.SetMask(7, 9, 2, 0x5A);
  world.brush.SetPointLayer(7, 9, 3);
  BrushPoint p;
  std::memcpy(&p, gBrushTable + (9 * BRUSH_TABLE_COLUMNS + 7) * 8, 8);
  EXPECT_EQ((p.codes >> 12) & 7, 3u);
  EXPECT_EQ((p.codes >> 15) & 7, 6u);
  EXPECT_EQ((p.codes >> 24) & 3, 3u);
  EXPECT_EQ(p.codes >> 26, 0u);
  EXPECT_EQ((p.masks >> 16) & 0xFF, 0x5Au);
  EXPECT_EQ(world.brush.BaseCode(7, 9, 2), 3);
  EXPECT_EQ(world.brush.CoverCode(7, 9, 2), 6);
  EXPECT_EQ(world.brush.Mask(7, 9, 2), 0x5A);
  EXPECT_EQ(world.brush.PointLayer(7, 9), 3);
}

// A cell word holds three rows of base and cover, so field index is row * 2 plus 1 for the cover.
// Point (12, 10) writes row 1, giving field 3 for its cover; the odd point below it writes base
// fields 4 and 0.
TEST(BrushMapPoint, CodesGoThroughToTheCellsOnlyAtThePointsLevel) {
  BrushWorld world(16, kGrass);
  // An even point: the middle row of its two cells. (12, 10): cells (6, 2), (7, 2).
  world.brush.SetBrushCode(12, 10, 1, kWater);
  EXPECT_EQ(TerrainCode(Terrain(6, 2), 3), kWater);
  EXPECT_EQ(TerrainCode(Terrain(7, 2), 3), kWater);
  EXPECT_EQ(TerrainCode(Terrain(6, 2), 2), kGrass);
  // An odd point: bottom of its upper cells, top of its lower cells.
  world.brush.SetBrushCode(12, 11, 0, kSand);
  for (int x : {6, 7}) {
    EXPECT_EQ(TerrainCode(Terrain(x, 2), 4), kSand);
    EXPECT_EQ(TerrainCode(Terrain(x, 3), 0), kSand);
  }
  EXPECT_EQ(TerrainCode(Terrain(5, 2), 4), kGrass);
  // Another level changes the lattice only.
  gBrushLayer = 1;
  // The point still stands at level 0, so this level 1 code must not reach the cells, which keep
  // their water.
  world.brush.SetBrushCode(12, 10, 1, kSoil);
  EXPECT_EQ(world.brush.CoverCode(12, 10, 1), kSoil);
  EXPECT_EQ(TerrainCode(Terrain(6, 2), 3), kWater);
}

TEST(BrushMapReset, BaseTerrainInEveryFieldAndLevelZero) {
  BrushWorld world(16, kDryGrass);
  EXPECT_EQ(gBrushLayer, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int i = 0; i < 6; ++i) ASSERT_EQ(TerrainCode(Terrain(x, y), i), kDryGrass) << x << "," << y;
  for (int y = 0; y < world.brush.GridHeight(); ++y)
    for (int x = 0; x < world.brush.GridWidth(); ++x) {
      ASSERT_EQ(world.brush.PointLayer(x, y), 0);
      ASSERT_EQ(world.brush.BaseCode(x, y, 0), kDryGrass);
      // Level 3 starts with tall grass as cover even though the map's base terrain is dry grass.
      ASSERT_EQ(world.brush.CoverCode(x, y, 3), kTallGrass);
      ASSERT_EQ(world.brush.Mask(x, y, 1), 255);
    }
}

TEST(BrushMapPaint, UniformRepaintChangesOnlyVariants) {
  BrushWorld world(32, kGrass);
  // The first stroke settles shapes and variants; only a second identical stroke can show what a
  // repaint alone changes.
  world.brush.PaintBrush(20, 30, kGrass, 5);  // pieces resolved once
  std::vector<uint32_t> before(gMapTerrain, gMapTerrain + MAP_LAYER_WORDS);
  std::vector<uint8_t> lattice(gBrushTable, gBrushTable + BRUSH_TABLE_BYTES);
  world.brush.PaintBrush(20, 30, kGrass, 5);
  EXPECT_EQ(0, std::memcmp(lattice.data(), gBrushTable, BRUSH_TABLE_BYTES));
  // Bits 24 and 25 of a cell word hold the variant, which is drawn anew on each stroke, so they
  // are masked out on both sides.
  for (int i = 0; i < MAP_LAYER_WORDS; ++i)
    ASSERT_EQ(before[i] & ~(3u << 24), gMapTerrain[i] & ~(3u << 24)) << i;
}

// The chain fix spreads the covers water, sand, dry grass outwards and stops
// at the grass beyond; the mask pass afterwards gives every point whose
// neighbours differ its cover's parent as base.
TEST(BrushMapPaint, WaterIntoGrassSpreadsThroughTheTransitions) {
  BrushWorld world(32, kGrass);
  const int x = 20, y = 30;
  world.brush.PaintBrush(x, y, kWater, 3);
  // Cover comes first in the pair, base second, both at level 0.
  auto codes = [&](int px, int py) {
    return std::pair(world.brush.CoverCode(px, py, 0), world.brush.BaseCode(px, py, 0));
  };
  EXPECT_EQ(codes(x, y), std::pair(kWater, kWater));
  EXPECT_EQ(world.brush.Mask(x, y, 0), 255);
  // Walking outwards in each direction, the base is the cover's parent wherever a neighbour
  // differs: water lies on sand, sand and dry grass on soil, grass on dry grass. The centre and
  // the sixth step have equal neighbours, so there base and cover agree.
  for (const BrushStep& o : kBrushDirections) {
    SCOPED_TRACE(testing::Message() << o.dx << "," << o.dy);
    EXPECT_EQ(codes(x + o.dx, y + o.dy), std::pair(kWater, kSand));
    EXPECT_EQ(codes(x + 2 * o.dx, y + 2 * o.dy), std::pair(kSand, kSoil));
    EXPECT_EQ(codes(x + 3 * o.dx, y + 3 * o.dy), std::pair(kDryGrass, kSoil));
    EXPECT_EQ(codes(x + 4 * o.dx, y + 4 * o.dy), std::pair(kGrass, kDryGrass));
    EXPECT_EQ(codes(x + 6 * o.dx, y + 6 * o.dy), std::pair(kGrass, kGrass));
  }
}

TEST(BrushMapPaint, UniformPointsGiveTheFullPiece) {
  // Configuration 47 in all three rows of a cell: middle 14, corners 6.
  EXPECT_EQ(kBrushConfiguration[255], 47);
  EXPECT_EQ(BrushPieceOf(6, 14, 6), 25);
  BrushWorld world(32, kGrass);
  world.brush.PaintBrush(20, 30, kGrass, 3);
  // Point (20, 30) covers cells (14, 12) and (15, 12): the column is 20 - 6 and the row (30 - 6) /
  // 2.
  EXPECT_EQ(TerrainShape(Terrain(14, 12)), 25);
}

// The ground is at level 0 while the brush works at level 1, so painting has to lift the hill
// point before the code can count as the point's visible one.
TEST(BrushMapPaint, AClickOverLowerGroundRaisesTheHillFirst) {
  BrushWorld world(32, kGrass);
  gBrushLayer = 1;
  const int x = 21, y = 20;  // one of hill point (10, 10)'s brush points
  world.brush.PaintBrush(x, y, kTallGrass, 3);
  const BrushPointPos pixel = BrushMap::BrushPointToPixel(x, y);
  const HillPointPos h = HillBrushMap::PixelToHillPoint(pixel.x, pixel.y);
  // HillPointAt gives null outside the hill grid, so this has to stop the test before the
  // dereference below.
  ASSERT_NE(world.hill.HillPointAt(h.x, h.y), nullptr);
  EXPECT_EQ(HillPointLevel(*world.hill.HillPointAt(h.x, h.y)), 1);
  EXPECT_EQ(world.brush.PointLayer(x, y), 1);
  EXPECT_EQ(world.brush.CoverCode(x, y, 1), kTallGrass);
}

TEST(BrushMapPaint, StrokesStayInsideTheGridAtItsEdges) {
  BrushWorld world(16, kGrass);
  const int w = world.brush.GridWidth(), h = world.brush.GridHeight();
  // Two strokes are centred on opposite corners and two outside the grid; at size 7 each reaches
  // over the border.
  for (auto [x, y] : {std::pair(0, 0), std::pair(w - 1, h - 1), std::pair(-3, 5), std::pair(w + 2, h + 2)})
    world.brush.PaintBrush(x, y, kWater, 7);
  // The grid is 25 by 46 points here. Rows inside it are examined from column 25 on, rows below it
  // from column 0, so a write to any record beyond the grid shows up as a nonzero value.
  for (int y = 0; y < BRUSH_TABLE_ROWS; ++y)
    for (int x = (y < h ? w : 0); x < BRUSH_TABLE_COLUMNS; ++x) {
      uint64_t record;
      std::memcpy(&record, gBrushTable + (y * BRUSH_TABLE_COLUMNS + x) * 8, 8);
      ASSERT_EQ(record, 0u) << x << "," << y;
    }
}

}  // namespace

namespace {

// A map saved by the game carries no lattices: the points take the cells'
// heights (at most 3) and, at those levels, the codes they write through to.
TEST(BrushMapLoad, LatticesWithoutMembersComeFromTheCells) {
  BrushWorld world(32, 2);
  // With the table cleared, the levels and codes found below can only have come from the cells.
  std::memset(gBrushTable, 0, sizeof gBrushTable);
  // Cell (6, 2): middle row water over sand, height 2; cell (7, 2) height 7.
  gMapTerrain[MapCellIndex(6, 2)] = (1u | 6u << 3) << 6 | 2u << 26;
  // Height 7 exceeds the highest lattice level, so point (13, 10) takes 3. Point (12, 10) touches
  // this cell too but takes its level from cell (6, 2) on its left.
  gMapTerrain[MapCellIndex(7, 2)] = 7u << 26;
  BrushLatticesAfterLoad(world.brush, world.hill, 32, 32, false, false);
  EXPECT_EQ(world.brush.GridWidth(), 41);
  EXPECT_EQ(world.brush.PointLayer(12, 10), 2);  // the even point of cells (6, 2) and (7, 2)
  EXPECT_EQ(world.brush.BaseCode(12, 10, 2), 1);
  EXPECT_EQ(world.brush.CoverCode(12, 10, 2), 6);
  EXPECT_EQ(world.brush.PointLayer(13, 10), 3);
  EXPECT_EQ(HillPointLevel(*world.hill.HillPointAt(5, 4)), 2);  // cell (6, 2)
  // Painting on the derived lattice goes on from there.
  gBrushLayer = 2;
  world.brush.PaintBrush(12, 10, 1, 3);
  EXPECT_EQ(TerrainCode(Terrain(6, 2), 3), 1);
}

}  // namespace
