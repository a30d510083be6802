/*
 * Checks CellPassableForUnit by trying units of each movement class on a row of prepared cells,
 * then at points on and beyond the map's edges. SetUp rebuilds the global pool, layers and fog
 * grids before each test. The enumerators of Cell tie the rest together: each is a column of row 0
 * and also an index into a case's expected results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// SetUp's terrain array and the expected columns follow this order, so a new kind needs a value in
// both and the counts of 8 raised.
enum Cell : uint32_t { kGround, kWater, kBoth, kGroundResource, kWaterResource, kGroundFootprint, kWaterFootprint, kBare };

class CellPassableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnitPoolFresh();
    MapLayersClear();
    FogGridsClear();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    // Type number and movement class are made equal, which lets Spawn store a class as the unit's
    // type.
    for (int32_t c = 0; c <= 4; ++c) gUnitTypes[c].moveType = c;
    gMapProperties.width = 10;
    gMapProperties.height = 4;
    // Row 0 holds one cell of each kind, at x = its enumerator.
    const uint32_t terrain[] = {TERRAIN_GROUND_PASSABLE, TERRAIN_WATER_PASSABLE,
                                TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE, TERRAIN_GROUND_PASSABLE,
                                TERRAIN_WATER_PASSABLE, TERRAIN_GROUND_PASSABLE, TERRAIN_WATER_PASSABLE, 0};
    for (int x = 0; x < 8; ++x) gMapTerrain[MapCellIndex(x, 0)] = terrain[x];
    gMapObjects[MapCellIndex(kGroundResource, 0)] = OBJECT_KIND_RESOURCE << 8;
    gMapObjects[MapCellIndex(kWaterResource, 0)] = OBJECT_KIND_RESOURCE << 8;
    gFogGrid1[MapCellIndex(kGroundFootprint, 0)] = FOG_FOOTPRINT;
    gFogGrid1[MapCellIndex(kWaterFootprint, 0)] = FOG_FOOTPRINT;
  }

  static uint32_t Spawn(int32_t moveClass, uint32_t moveFlags = 0) {
    const uint32_t u = UnitAlloc();
    UnitAt(u).type = static_cast<uint32_t>(moveClass);
    UnitAt(u).moveFlags = moveFlags;
    return u;
  }

  static bool On(uint32_t unit, uint32_t cellX) {
    // The cell's last pixel column, so the point must be rounded down to its cell: kWater gives x
    // = 63, still column 1.
    return CellPassableForUnit(unit, {static_cast<int32_t>(cellX) * 32 + 31, 5});
  }
};

TEST_F(CellPassableTest, EachClassAgainstEachKindOfCell) {
  struct Case {
    int32_t moveClass;
    uint32_t moveFlags;
    bool expected[8];  // by Cell
  };
  const Case cases[] = {
      {MOVE_CLASS_LAND, 0, {true, false, true, false, false, false, false, false}},
      {MOVE_CLASS_LAND, 1, {true, false, true, true, false, true, false, false}},
      {MOVE_CLASS_FLY, 0, {true, true, true, false, false, false, false, false}},
      {MOVE_CLASS_FLY, 1, {true, true, true, true, true, true, true, false}},
      {MOVE_CLASS_WATER, 0, {false, true, true, false, true, false, true, false}},
      {MOVE_CLASS_SKY, 0, {true, true, true, true, true, true, true, true}},
      {MOVE_CLASS_BUILDING, 1, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const uint32_t u = Spawn(c.moveClass, c.moveFlags);
    for (uint32_t cell = kGround; cell <= kBare; ++cell)
      EXPECT_EQ(On(u, cell), c.expected[cell]) << "class " << c.moveClass << " flags " << c.moveFlags << " cell " << cell;
  }
}

TEST_F(CellPassableTest, NothingOffTheMapEvenForSky) {
  const uint32_t sky = Spawn(MOVE_CLASS_SKY);
  EXPECT_TRUE(CellPassableForUnit(sky, {0, 0}));
  EXPECT_TRUE(CellPassableForUnit(sky, {10 * 32 - 1, 4 * 32 - 1}));
  EXPECT_FALSE(CellPassableForUnit(sky, {10 * 32, 0}));
  EXPECT_FALSE(CellPassableForUnit(sky, {0, 4 * 32}));
  // -1 / 32 is 0 in C++, so a plain division would put this point in column 0 and call it
  // passable.
  EXPECT_FALSE(CellPassableForUnit(sky, {-1, 0}));
  EXPECT_FALSE(CellPassableForUnit(sky, {0, -1}));
  EXPECT_FALSE(CellPassableForUnit(sky, {INT32_MIN, INT32_MIN}));
}

}  // namespace
