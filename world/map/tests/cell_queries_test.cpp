/*
 * Pins down the answers of the cell queries: the direction to a point, the centre of a collision
 * box, whether a unit's box may stand at a point, where a remembered resource shows, and whether a
 * build site is refused. The tests set global layers, fog grids and unit types by hand on top of
 * the shared fixture. Some change them step by step, so their checks depend on the order of the
 * lines.
 */
#include <gtest/gtest.h>

#include "world/map/cell_queries.h"
#include "world/map/resource_cells.h"
#include "world/map/tests/map_fixture.h"
#include "world/services/game_hooks.h"

namespace {

using CellQueriesTest = MapFixture;

TEST_F(CellQueriesTest, DirectionToTurnsDiagonalsTowardTheLongerAxis) {
  const uint32_t u = Spawn(0, 1000, 1000);
  struct Case {
    int32_t dx, dy;
    uint32_t direction;
  };
  // Directions run clockwise from 1 (up, y falling) to 8 (up and left), with 0 for the same point.
  // A diagonal holds while the longer distance is at most twice the shorter: (10, 20) gives 4, but
  // (10, 21) gives 5, straight down.
  const Case cases[] = {
      {0, 0, 0},     {10, -30, 1},  {10, -15, 2},  {30, -10, 3},  {0, -5, 1},   {5, 0, 3},
      {0, 5, 5},     {-5, 0, 7},    {20, 20, 4},   {10, 21, 5},   {21, 10, 3},  {10, 20, 4},
      {-20, 20, 6},  {-10, 21, 5},  {-21, 10, 7},  {-20, -20, 8}, {-10, -21, 1}, {-21, -10, 7},
      {20, -41, 1},  {20, -40, 2},  {41, -20, 3},  {40, -20, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectionTo(u, {1000 + c.dx, 1000 + c.dy}), c.direction) << c.dx << ", " << c.dy;
}

TEST_F(CellQueriesTest, CollisionCentreRoundsHalvesDown) {
  // Offset x and y, then width and height. The negative height shows the rounding: half of -3
  // rounded down is -2, giving y = 193, where C++ division would give -1 and 194.
  const int32_t box[4] = {-7, -5, 15, -3};
  std::memcpy(gUnitTypes[0].collisionRect, box, sizeof box);
  const uint32_t u = Spawn(0, 100, 200);
  EXPECT_EQ(UnitCollisionCentre(u).x, 100 - 7 + 7);
  EXPECT_EQ(UnitCollisionCentre(u).y, 200 - 5 - 2);
}

TEST_F(CellQueriesTest, BoxPlacementTerrainByClass) {
  gMapTerrain[MapCellIndex(2, 2)] = TERRAIN_WATER_PASSABLE;
  gMapTerrain[MapCellIndex(3, 2)] = TERRAIN_WATER_PASSABLE;
  gFogGrid1[MapCellIndex(3, 2)] = FOG_FOOTPRINT;
  Objects(4, 2) = Resource(10);
  gMapTerrain[MapCellIndex(5, 2)] = 0;
  struct Case {
    uint32_t type;
    int cellX;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 1, BOX_FREE}, {0, 2, BOX_BLOCKED_BY_TERRAIN}, {0, 4, BOX_BLOCKED_BY_TERRAIN},
      {4, 2, BOX_FREE}, {4, 1, BOX_BLOCKED_BY_TERRAIN},
      // Unlike standing, placing a Water unit's box tests footprints too.
      {4, 3, BOX_BLOCKED_BY_TERRAIN},
      {2, 2, BOX_FREE}, {2, 5, BOX_BLOCKED_BY_TERRAIN}, {2, 4, BOX_BLOCKED_BY_TERRAIN},
      {1, 1, BOX_BLOCKED_BY_TERRAIN}, {3, 5, BOX_FREE}, {3, 4, BOX_FREE},
  };
  for (const Case& c : cases) {
    const uint32_t u = Spawn(c.type, 0, 0);
    // The cell's centre: cell 2 gives (80, 80), well away from the units that earlier cases left
    // at (0, 0), so only terrain decides.
    EXPECT_EQ(UnitBoxPlacementTest(u, {c.cellX * 32 + 16, 2 * 32 + 16}), c.expected)
        << "type " << c.type << " cell " << c.cellX;
  }
  const uint32_t sky = Spawn(3, 0, 0);
  EXPECT_EQ(UnitBoxPlacementTest(sky, {16 * 32, 16}), BOX_BLOCKED_BY_TERRAIN);  // off the map
  EXPECT_EQ(UnitBoxPlacementTest(sky, {-1, 16}), BOX_BLOCKED_BY_TERRAIN);
}

TEST_F(CellQueriesTest, BoxPlacementFindsTheFirstOverlappingUnitOfItsLayer) {
  const uint32_t walker = Spawn(0, 0, 0);
  const MapPoint at{200, 200};  // box 190-210 x 192-208
  const uint32_t building = Spawn(1, 200, 200);
  const uint32_t flyer = Spawn(3, 200, 200);
  const uint32_t outside = Spawn(0, 200, 200);
  UnitAt(outside).life = 1u << 7;
  const uint32_t touching = Spawn(0, 220, 200);  // box 210-230: edges meet, no overlap
  EXPECT_EQ(UnitBoxPlacementTest(walker, at), BOX_FREE);
  // Overlaps the walker's box by a single pixel each way, as the next unit does from the opposite
  // corner.
  const uint32_t first = Spawn(2, 219, 215);  // box 209-229 x 207-223
  const uint32_t second = Spawn(0, 181, 185);
  uint32_t blocker = 0;
  EXPECT_EQ(UnitBoxPlacementTest(walker, at, &blocker), BOX_BLOCKED_BY_UNIT);
  EXPECT_EQ(blocker, second);  // the live list runs from the newest
  EXPECT_EQ(UnitBoxPlacementTest(second, at, &blocker), BOX_BLOCKED_BY_UNIT);
  EXPECT_EQ(blocker, first);  // never itself

  // Sky units meet only Sky units, out of the world or not, on any terrain.
  gMapTerrain[MapCellIndex(6, 6)] = 0;
  const uint32_t sky = Spawn(3, 0, 0);
  EXPECT_EQ(UnitBoxPlacementTest(sky, at, &blocker), BOX_BLOCKED_BY_UNIT);
  EXPECT_EQ(blocker, flyer);
  UnitAt(flyer).life = 1u << 7;
  EXPECT_EQ(UnitBoxPlacementTest(sky, at, &blocker), BOX_BLOCKED_BY_UNIT);
  // Only the flyer moves away. The units of types 0 and 2 still overlap the box, yet the sky unit
  // finds it free.
  UnitAt(flyer).x = 500;
  EXPECT_EQ(UnitBoxPlacementTest(sky, at), BOX_FREE);
  (void)building;
  (void)touching;
}

TEST_F(CellQueriesTest, VisibleResourcePointTriesThePointThenAboveThenBelow) {
  const auto seen = [](int x, int y) {
    // A cell needs both marks to count, explored and remembered as a resource; the end of the test
    // takes away one of them in each of two cells.
    gFogGrid2[MapCellIndex(x, y)] = FOG_EXPLORED;
    gMapSeenObjects[MapCellIndex(x, y)] = OBJECT_KIND_RESOURCE << 8;
  };
  MapPoint found{};
  EXPECT_FALSE(MapFindVisibleKind1Point({100, 60}, &found));  // cell (3, 1); 15 below is in (3, 2)
  seen(3, 2);
  ASSERT_TRUE(MapFindVisibleKind1Point({100, 60}, &found));
  EXPECT_EQ(found.x, 100);
  EXPECT_EQ(found.y, 75);
  seen(3, 1);
  ASSERT_TRUE(MapFindVisibleKind1Point({100, 60}, &found));
  EXPECT_EQ(found.y, 60);
  seen(3, 0);  // 15 above (100, 35)
  gFogGrid2[MapCellIndex(3, 1)] = 0;
  // Row 1 has just been hidden, so the point's own cell fails and 35 - 15 = 20, in row 0, answers.
  ASSERT_TRUE(MapFindVisibleKind1Point({100, 35}, &found));
  EXPECT_EQ(found.y, 20);
  // Seen but not remembered as a resource, or a resource not seen: no.
  gMapSeenObjects[MapCellIndex(3, 0)] = OBJECT_KIND_DECORATION << 8;
  gFogGrid2[MapCellIndex(3, 2)] = 0;
  EXPECT_FALSE(MapFindVisibleKind1Point({100, 35}, &found));
  EXPECT_FALSE(MapFindVisibleKind1Point({100, 60}, &found));
  // Above the top row nothing is read.
  EXPECT_FALSE(MapFindVisibleKind1Point({100, 5}, &found));
}

struct PlacementCall {
  uint32_t builder;
  int type, x, y;
};
PlacementCall gLastPlacement;
int gPlacementAnswer;  // -1 accepts, else the reason
// Takes the place of the placement check. It keeps its arguments in a global for the test to read,
// and writes a reason only when it refuses.
bool RecordPlacement(uint32_t builder, int type, int x, int y, int* reason) {
  gLastPlacement = {builder, type, x, y};
  if (gPlacementAnswer < 0) return true;
  *reason = gPlacementAnswer;
  return false;
}

TEST_F(CellQueriesTest, BuildSiteBlockedAsksTheCommandLayer) {
  const uint32_t u = Spawn(0, 0, 0);
  gWorldGameHooks.buildingPlacementCheckAny = nullptr;
  EXPECT_EQ(BuildSiteBlocked(u, 100, {64, 96}), 0);
  gWorldGameHooks.buildingPlacementCheckAny = RecordPlacement;
  for (int answer : {-1, 0, 1}) {
    gPlacementAnswer = answer;
    // A refusal comes back as its reason plus 1, which keeps reason 0 apart from the 0 that means
    // the site is free.
    EXPECT_EQ(BuildSiteBlocked(u, 100, {64, 96}), answer + 1);
    EXPECT_EQ(gLastPlacement.builder, u);
    EXPECT_EQ(gLastPlacement.type, 100);
    EXPECT_EQ(gLastPlacement.x, 64);
    EXPECT_EQ(gLastPlacement.y, 96);
  }
  // The hook table is global and outlives the test, so the recorder must not stay in it.
  gWorldGameHooks.buildingPlacementCheckAny = nullptr;
}

}  // namespace
