/*
 * Exercises the hill lattice and the cliffs and ramps it leaves in the map cells. Levels sit in
 * gHillLattice, heights in gMapTerrain and the stacked cliff codes in the brush layer. All of it
 * is global, so each new BrushWorld resets the state and an earlier one in the same test must not
 * be used afterwards. Helpers write levels straight into the lattice to set a scene, and Snapshot
 * copies the shared state to show that an operation changed nothing.
 */
#include "landwright/editor/mapdata/hill_brush_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "landwright/editor/mapdata/hill_brush_tables.h"
#include "landwright/editor/mapdata/tests/brush_fixture.h"

namespace {

constexpr int kHillGrass = 2;

uint32_t HillTerrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }
// The point must lie inside the grid, since HillPointAt returns null elsewhere.
int Level(HillBrushMap& hill, int x, int y) { return HillPointLevel(*hill.HillPointAt(x, y)); }
// Replaces only the two level bits, so level must be 0 to 3. Neither neighbours nor cells are
// adjusted, and the grid's bounds are not consulted.
void SetLevel(int x, int y, int level) { gHillLattice[y][x] = (gHillLattice[y][x] & ~3u) | static_cast<uint32_t>(level); }

// The initialisers copy the globals at the moment of construction, so where a Snapshot is declared
// decides which state it holds.
struct Snapshot {
  std::vector<uint32_t> terrain{gMapTerrain, gMapTerrain + MAP_LAYER_WORDS};
  std::vector<uint32_t> brushes{gMapBrushes, gMapBrushes + MAP_LAYER_WORDS};
  std::vector<uint8_t> lattice{gBrushTable, gBrushTable + BRUSH_TABLE_BYTES};
  std::vector<uint32_t> hill{&gHillLattice[0][0], &gHillLattice[0][0] + HILL_LATTICE_ROWS * HILL_LATTICE_COLUMNS};
  bool operator==(const Snapshot&) const = default;
};

// The width is half the cell count plus 4 and the height the cell count plus 6. Points are 64
// pixels apart across and 32 down, offset by two: (3, 3) lies at (64, 32).
TEST(HillBrushGrid, SizesAndPixelConversions) {
  const struct {
    int cells, width, height;
  } sizes[] = {{64, 36, 70}, {96, 52, 102}, {128, 68, 134}, {176, 92, 182}, {208, 108, 214}, {256, 132, 262}};
  for (const auto& s : sizes) {
    const HillPointPos grid = HillBrushMap::GridSizeFor(s.cells, s.cells);
    EXPECT_EQ(grid.x, s.width) << s.cells;
    EXPECT_EQ(grid.y, s.height) << s.cells;
  }
  const struct {
    int px, py, x, y;
  } pixels[] = {{0, 0, 2, 2},   {64, 32, 3, 3},   {63, 32, 3, 3},   {64, 31, 3, 3},   {96, 48, 4, 4},
                {96, 47, 3, 3}, {95, 48, 3, 3},   {127, 63, 4, 4},  {128, 0, 4, 2},   {-128, -64, 0, 0},
                {64, 0, 3, 3}};
  for (const auto& c : pixels) {
    const HillPointPos p = HillBrushMap::PixelToHillPoint(c.px, c.py);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py;
  }
  EXPECT_EQ(HillBrushMap::HillPointToPixel(3, 3).x, 64);
  EXPECT_EQ(HillBrushMap::HillPointToPixel(3, 3).y, 32);
}

// The member has 66 records a row while this grid is 132 points wide, so columns from 66 on have
// to be derived. Hill point (x, y) reads cell (2x - 4, y - 2), clamped to the map.
TEST(HillBrushGrid, TheMemberHoldsItsPointsRowByRowAndTheRestComeFromTheCells) {
  BrushWorld world(256, kHillGrass);
  SetLevel(65, 131, 2);
  SetLevel(66, 0, 3);  // past the member's row
  world.hill.StoreHillTable();
  uint32_t record;
  std::memcpy(&record, gHillBrushTable + (131 * 66 + 65) * 4, 4);
  EXPECT_EQ(record & 3, 2u);
  // Clearing the lattice between store and load makes sure nothing below is left over from before.
  std::memset(gHillLattice, 0, sizeof gHillLattice);
  MapSetHeight(2 * 100 - 4, 200 - 2, 2);
  MapSetHeight(255, 255, 7);  // (258, 259) clamped into the map
  world.hill.LoadHillTable();
  world.hill.DeriveHillPointsFromCells(false);
  // Its cell has height 0, so the 2 proves that deriving leaves the points loaded from the member
  // alone.
  EXPECT_EQ(Level(world.hill, 65, 131), 2);
  // The level 3 set above is lost: it was not stored, and the cell for this point has height 0.
  EXPECT_EQ(Level(world.hill, 66, 0), 0);
  EXPECT_EQ(Level(world.hill, 100, 200), 2);
  EXPECT_EQ(Level(world.hill, 131, 261), 3);  // at most 3
  EXPECT_EQ(world.hill.HillPointAt(132, 0), nullptr);
  EXPECT_EQ(world.hill.HillPointAt(0, 262), nullptr);
}

TEST(HillBrushLevels, RaisingTheTopOrLoweringTheBottomChangesNothing) {
  BrushWorld world(32, kHillGrass);
  world.hill.SetHillLevelTo(10, 10, 3, 3);
  ASSERT_EQ(Level(world.hill, 10, 10), 3);
  const Snapshot top;
  world.hill.PaintHillLevel(10, 10, 4, 3, true);
  EXPECT_TRUE(Snapshot() == top);
  BrushWorld flat(32, kHillGrass);
  const Snapshot bottom;
  flat.hill.LowerHillArea(10, 10, 3);
  EXPECT_TRUE(Snapshot() == bottom);
}

// Level 1 beside level 0 is allowed, so the first call leaves the neighbours alone. At level 3
// they would be too far below and are lifted to 1.
TEST(HillBrushLevels, RaisingOneToThreeLiftsLowNeighboursToOne) {
  BrushWorld world(32, kHillGrass);
  world.hill.SetHillLevel(10, 10, 1, true);
  for (const BrushStep& o : kHillRaiseSet)
    if (o.dx != 0 || o.dy != 0) {
      ASSERT_EQ(Level(world.hill, 10 + o.dx, 10 + o.dy), 0);
    }
  world.hill.SetHillLevel(10, 10, 3, true);
  EXPECT_EQ(Level(world.hill, 10, 10), 3);
  for (const BrushStep& o : kHillRaiseSet)
    if (o.dx != 0 || o.dy != 0) {
      EXPECT_EQ(Level(world.hill, 10 + o.dx, 10 + o.dy), 1) << o.dx << "," << o.dy;
    }
  // The cells under the point stand at its level.
  EXPECT_EQ(TerrainHeight(HillTerrain(2 * 10 - 4, 10 - 2)), 3);
}

// Point (10, 10) has its footprint's left column at cell 12, and row 3 lies at cell row 9. In the
// first stack only the earlier 19 goes. In the third the alternative 49 comes before 22, so 49 is
// taken and 22 stays.
TEST(HillBrushLevels, LoweringTakesOneMatchingSlotACellAndKeepsTheOthersInOrder) {
  BrushWorld world(32, kHillGrass);
  SetLevel(10, 10, 1);
  // Footprint row 3: cells (12, 9) piece 19 and (13, 9) piece 20, (15, 9) piece
  // 22 whose alternative is 49.
  const int stacks[3][4] = {{27, 19, 40, 19}, {20, 33, 41, 0}, {49, 5, 22, 0}};
  const int after[3][4] = {{27, 40, 19, 0}, {33, 41, 0, 0}, {5, 22, 0, 0}};
  const int cells[3] = {12, 13, 15};
  gBrushLayer = 1;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 4; ++k)
      if (stacks[c][k]) BrushSetCode(cells[c], 9, k, stacks[c][k], k % 4);
  world.hill.LowerHillPoint(10, 10);
  EXPECT_EQ(Level(world.hill, 10, 10), 0);
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(BrushGetCode(cells[c], 9, k), after[c][k]) << c << " slot " << k;
    EXPECT_EQ(TerrainHeight(HillTerrain(cells[c], 9)), 0) << c;
  }
  EXPECT_EQ(BrushGetMark(12, 9, 1), 2);  // moved down with its code
}

// A hill point at level 1 whose line down to the right (kind 1) or down to
// the left (kind 2) stands at level 1 with everything else at 0: a straight
// one-level cliff.
void Cliff(int kind) {
  // Kind 1 runs through (10, 10), (11, 11), (12, 12); kind 2 through (10, 10), (9, 11), (8, 12).
  const int m = kind == 1 ? 1 : -1;
  for (int k = 0; k < 3; ++k) SetLevel(10 + m * k, 10 + k, 1);
}

TEST(HillBrushRamps, BothKindsArePlacedFoundAndRemoved) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    BrushWorld world(32, kHillGrass);
    Cliff(kind);
    // The check pixel of the hill point (10, 10) is (512, 256).
    const int left = kind == 1 ? 512 - 64 : 512 - 128, top = 256;
    EXPECT_EQ(world.hill.RampFits(left, top), kind);
    // PlaceRamp takes a pixel inside the ramp, 80 right of and 112 below the corner, whereas
    // RampFits takes the corner itself.
    world.hill.PlaceRamp(left + 80, top + 112);
    const int cx = left / 32, cy = top / 32;
    for (int i = 0; i < RAMP_ROWS; ++i)
      for (int j = 0; j < RAMP_COLUMNS; ++j) {
        const int piece = kRampPiece[kind - 1][i][j];
        const uint32_t w = HillTerrain(cx + j, cy + i);
        // A negative piece marks a cell of the rectangle that the ramp does not cover, and its
        // slot must stay empty.
        if (piece < 0) {
          EXPECT_EQ(BrushGetCode(cx + j, cy + i, 0), 0);
          continue;
        }
        // A ramp cell keeps the ramp code in slot 0, the kind less one in slot 2 and the piece in
        // slot 3.
        EXPECT_EQ(BrushGetCode(cx + j, cy + i, 0), RAMP_CODE);
        EXPECT_EQ(BrushGetCode(cx + j, cy + i, 2), kind - 1);
        EXPECT_EQ(BrushGetCode(cx + j, cy + i, 3), piece);
        EXPECT_EQ((w & TERRAIN_GROUND_PASSABLE) != 0, kRampWalkable[kind - 1][i][j] != 0) << i << "," << j;
        EXPECT_EQ(w & (TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE), 0u);
      }
    EXPECT_EQ(world.hill.RampFits(left, top), 0);  // a ramp is already there
    const HillPointPos found = world.hill.FindRamp(10, 10);
    EXPECT_EQ(found.x, cx);
    EXPECT_EQ(found.y, cy);
    world.hill.RemoveRamp(found.x, found.y);
    for (int i = 0; i < RAMP_ROWS; ++i)
      for (int j = 0; j < RAMP_COLUMNS; ++j) {
        // Cliff set only lattice levels, so these edge codes come from the table and not from a
        // saved copy of the cells.
        EXPECT_EQ(BrushGetCode(cx + j, cy + i, 0), kRampRestoredEdge[kind - 1][i][j]) << i << "," << j;
        EXPECT_EQ(BrushGetCode(cx + j, cy + i, 3), 0);
      }
    // An x of -1 means that no ramp was found.
    EXPECT_EQ(world.hill.FindRamp(10, 10).x, -1);
  }
}

// Each scene breaks one condition: no cliff, a drop of two levels, a line that ends early, and a
// corner one pixel off the lattice.
TEST(HillBrushRamps, RefusedWithoutAStraightOneLevelCliff) {
  BrushWorld flat(32, kHillGrass);
  EXPECT_EQ(flat.hill.RampFits(448, 256), 0);
  BrushWorld high(32, kHillGrass);
  Cliff(1);
  SetLevel(10, 10, 2), SetLevel(11, 11, 2), SetLevel(12, 12, 2);  // two levels above the foot
  EXPECT_EQ(high.hill.RampFits(448, 256), 0);
  BrushWorld bent(32, kHillGrass);
  Cliff(1);
  SetLevel(12, 12, 0);
  EXPECT_EQ(bent.hill.RampFits(448, 256), 0);
  BrushWorld off(32, kHillGrass);
  Cliff(1);
  EXPECT_EQ(off.hill.RampFits(448 + 1, 256), 0);  // the check pixel misses the point
  const Snapshot before;
  off.hill.PlaceRamp(448 + 80, 256 + 112 + 32);  // one cell lower: no point there
  EXPECT_TRUE(Snapshot() == before);
}

TEST(HillBrushOutlines, RampPreviewTintsItsRectangle) {
  BrushWorld world(32, kHillGrass);
  Cliff(1);
  gMapHeaderBlock.viewX = 400;
  gMapHeaderBlock.viewY = 200;
  std::vector<uint16_t> pixels(320 * 400, 0);
  const BlitSurface target{pixels.data(), 320, 320, 400};
  // The corner is (448, 256) less the view origin (400, 200). Adding 192 and 256 makes column 239
  // and row 311 the last ones tinted.
  world.hill.DrawRampPreviewTo(target, 448 + 80, 256 + 112);
  // The rectangle starts at (48, 56) in the view and runs 192 x 256, clipped.
  EXPECT_EQ(pixels[56 * 320 + 48], 0x001F);
  EXPECT_EQ(pixels[55 * 320 + 48], 0);
  EXPECT_EQ(pixels[56 * 320 + 47], 0);
  EXPECT_EQ(pixels[311 * 320 + 239], 0x001F);
  EXPECT_EQ(pixels[312 * 320 + 239], 0);
  EXPECT_EQ(pixels[311 * 320 + 240], 0);
  std::fill(pixels.begin(), pixels.end(), 0x0400);
  // One cell further right the corner no longer meets a hill point, so the ramp does not fit and
  // the tint changes from 0x001F to 0x7C00.
  world.hill.DrawRampPreviewTo(target, 448 + 80 + 32, 256 + 112);
  EXPECT_EQ(pixels[56 * 320 + 80], 0x7C00 | 0x0400);
}

}  // namespace
