/*
 * Places units through UnitCreateFromBlock, which takes map pixels and returns 0 on refusal.
 * Walkers keep their exact pixel on any ground, whereas buildings snap to a cell corner and need a
 * suitable footprint. The world is global state, so Fresh rebuilds it before each test and again
 * between table cases.
 */
#include "landwright/editor/mapdata/editor_units.h"

#include <gtest/gtest.h>

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/units/unit_bits.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"

namespace {

constexpr int32_t kWalker = 2, kHut = 100, kMain = 96;
constexpr uint32_t kLand = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | (1u << 26);

class EditorUnitsTest : public ::testing::Test {
 protected:
  EditorUnitsTest() { Fresh(); }
  // Flat buildable land at height 1, one unit type and two building types.
  static void Fresh() {
    EmptyWorld(40, 40);
    gWorldEditorBuild = false;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = kLand;
    gUnitTypes[kWalker].hp = 40;
    for (int32_t b : {kHut, kMain}) {
      UnitTypeRecord& t = gUnitTypes[b];
      t.unitKind = UNIT_KIND_BUILDING;
      t.moveType = MOVE_CLASS_BUILDING;
      t.gridWidth = 2, t.gridHeight = 2;
      t.hp = 500;
    }
  }
  static uint32_t& Cell(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }
  static int LiveCount() {
    int n = 0;
    // Unit 0 ends the linked list, which is why 0 can also stand for a failed creation.
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) ++n;
    return n;
  }
};

TEST_F(EditorUnitsTest, UnitsStandExactlyWhereTheyArePutWhateverTheGround) {
  Cell(3, 3) = TERRAIN_WATER_PASSABLE;  // water
  Cell(8, 8) = 3u << 26;                // a cliff: higher and impassable
  // The second position is (287, 256), the last pixel column of cell (8, 8), so any snapping or
  // pushing aside would show.
  for (auto [x, y] : {std::pair(3 * 32 + 5, 3 * 32 + 9), std::pair(8 * 32 + 31, 8 * 32), std::pair(1, 1)}) {
    const uint32_t unit = UnitCreateFromBlock(kWalker, 1, x, y);
    ASSERT_NE(unit, 0u);
    EXPECT_EQ(UnitAt(unit).x, x);
    EXPECT_EQ(UnitAt(unit).y, y);
  }
  // Creation must not leave this global flag switched on.
  EXPECT_FALSE(gWorldEditorBuild);
}

// Each coordinate is rounded down to a multiple of 32: 337 becomes 320 and 414 becomes 384.
TEST_F(EditorUnitsTest, BuildingsSnapToTheCellCorner) {
  const uint32_t hut = UnitCreateFromBlock(kHut, 0, 10 * 32 + 17, 12 * 32 + 30);
  ASSERT_NE(hut, 0u);
  EXPECT_EQ(UnitAt(hut).x, 320);
  EXPECT_EQ(UnitAt(hut).y, 384);
}

// Buildings are two cells square, so one at (10, 10) also covers (11, 11), and one at column 39
// would need column 40.
TEST_F(EditorUnitsTest, BuildingsRefusedWhereTheirFootprintMayNotBeBuilt) {
  const struct {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture. A failed ASSERT inside one leaves
    // only the lambda, not the test.
    void (*setUp)();
    int32_t type, cx, cy;
  } cases[] = {
      {"an object", [] { gMapObjects[MapCellIndex(11, 11)] = 3u << 8; }, kHut, 10, 10},
      {"a ground unit", [] { ASSERT_NE(UnitCreateFromBlock(kWalker, 2, 11 * 32 + 8, 10 * 32 + 8), 0u); }, kHut, 10, 10},
      {"another height", [] { gMapTerrain[MapCellIndex(11, 11)] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE; }, kHut,
       10, 10},
      {"the map's edge", [] {}, kHut, 39, 20},
      {"off the map", [] {}, kHut, 40, 20},
      {"a berry bush 4 cells from a main building", [] { gMapObjects[MapCellIndex(15, 10)] = 1u << 8; }, kMain, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.setUp();
    // Counted after the setup, because one case creates a walker of its own.
    const int before = LiveCount();
    EXPECT_EQ(UnitCreateFromBlock(c.type, 0, c.cx * 32 + 4, c.cy * 32 + 4), 0u);
    EXPECT_EQ(LiveCount(), before);
  }
  // The same bush is no obstacle to a building that is not a main one, nor
  // five cells away from a main one.
  Fresh();
  gMapObjects[MapCellIndex(15, 10)] = 1u << 8;
  EXPECT_NE(UnitCreateFromBlock(kHut, 0, 10 * 32 + 4, 10 * 32 + 4), 0u);
  // This building covers columns 20 and 21, which puts the bush at column 15 five cells away. From
  // columns 10 and 11 it was four.
  EXPECT_NE(UnitCreateFromBlock(kMain, 0, 20 * 32 + 4, 10 * 32 + 4), 0u);
}

}  // namespace
