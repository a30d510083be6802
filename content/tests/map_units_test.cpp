/*
 * Checks content::PlaceMapUnits, which takes a list of type, owner and map point and returns the
 * units it made in the same order. The fixture rebuilds the map header, unit pool, map layers and
 * a small type table before each test, so the expected numbers follow from values set here. One
 * test places buildings and a worker, then runs the recounts and compares supply and type totals.
 * The other makes a placement fail and checks the error text and the state left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/builder/map_units.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"

namespace {

constexpr int32_t kWorker = 0, kMain = 96, kHut = 98;

class MapUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global world state outlives a test, so each one starts by resetting it; otherwise units
    // or counts left by one test would show up in the next.
    MapHeaderBlockNewMap(gMapHeaderBlock);
    UnitPoolFresh();
    MapLayersClear();
    FogGridsClear();
    // Clearing the whole table comes before the records are filled, so a field not set below is
    // zero.
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    // Sizes are in cells of 32 units, so the map spans 1280 each way and the farthest placement,
    // at 960, lies inside it.
    gMapProperties.width = gMapProperties.height = 40;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
    gWorldEditorBuild = false;
    UnitTypeRecord& worker = gUnitTypes[kWorker];
    worker.hp = 40, worker.foodUsed = 1;
    for (const auto& [type, supply] : {std::pair{kMain, 10}, std::pair{kHut, 8}}) {
      UnitTypeRecord& t = gUnitTypes[type];
      t.unitKind = UNIT_KIND_BUILDING;
      t.moveType = MOVE_CLASS_BUILDING;
      t.gridWidth = t.gridHeight = 3;
      // For a building foodUsed holds the supply it gives, while for the worker it is the supply
      // it takes.
      t.hp = 700, t.buildTime = 300, t.foodUsed = supply;
    }
  }
};

// A map's placed buildings stand complete when the map is loaded: they give
// their owner supply, count as built and are whole, as the editor leaves
// them; its other units are made on their very points.
TEST_F(MapUnitsTest, PlacedBuildingsStandCompleteAndGiveTheirSupply) {
  // The second hut and the worker are deliberately off the 32 grid; only the worker's exact point
  // is checked afterwards.
  const auto made = content::PlaceMapUnits({{kMain, 0, 5 * 32, 5 * 32},
                                            {kHut, 0, 12 * 32 + 9, 5 * 32 + 3},
                                            {kHut, 1, 20 * 32, 20 * 32},
                                            {kWorker, 0, 5 * 32 + 7, 10 * 32 + 21}});
  ASSERT_EQ(made.size(), 4u);
  EXPECT_FALSE(gWorldEditorBuild);
  for (size_t n : {0u, 1u, 2u}) {
    SCOPED_TRACE(n);
    const UnitRecord& b = UnitAt(made[n]);
    EXPECT_EQ(b.bag[0], 0) << "still under construction";
    EXPECT_EQ(b.hp, 700);
    EXPECT_EQ(b.maxHp, 700);
    // A placed building's rally target is the building itself.
    EXPECT_EQ(b.rallyUnit, made[n]);
  }
  const UnitRecord& worker = UnitAt(made[3]);
  EXPECT_EQ(worker.x, 5 * 32 + 7);
  EXPECT_EQ(worker.y, 10 * 32 + 21);
  EXPECT_EQ(worker.hp, 40);

  // What a map load recounts.
  RecountPlayerUnits();
  RecountTypeCounts();
  // Player 0 owns the main and one hut, so 10 + 8 = 18; the other hut's 8 goes to player 1.
  EXPECT_EQ(gSupplyProvided[0], 18);
  EXPECT_EQ(gSupplyUsed[0], 1);
  EXPECT_EQ(gSupplyProvided[1], 8);
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][kMain], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][kHut], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[1][kHut], 1);
}

TEST_F(MapUnitsTest, AUnitWithoutAPlaceStopsTheBuildAndNamesIt) {
  // The hut is three cells square and 960 / 32 = 30, so its footprint takes in cell 31,31, and one
  // blocked cell is enough to refuse it.
  gMapTerrain[MapCellIndex(31, 31)] &= ~TERRAIN_BUILDABLE;
  try {
    content::PlaceMapUnits({{kHut, 0, 30 * 32, 30 * 32}});
    FAIL() << "a building on an unbuildable cell was placed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "the unit of type 98 at 960,960 finds no place");
  }
  // The flag must be down even when placement leaves by an exception, and the failed unit must not
  // count as live.
  EXPECT_FALSE(gWorldEditorBuild);
  EXPECT_EQ(gMapHeaderBlock.unitLive, 0u);
}

}  // namespace
