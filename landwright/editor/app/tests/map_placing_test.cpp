/*
 * Presses units, berry bushes, doodads and start locations onto a 40 by 40 map and checks what the
 * terrain, object and fog layers, the unit pool and the player slots hold afterwards. The fixture
 * gives all tests the same open land and small unit and doodad tables, and each test then spoils a
 * few cells by hand to provoke a refusal. Cells are 32 pixels wide: units are pressed at pixel
 * positions, while bushes, doodads and start locations take cell numbers. A refused press of a
 * unit returns 0, so the tests compare the returned value with 0 before they use it as a unit.
 */
#include "landwright/editor/app/map_placing.h"

#include <gtest/gtest.h>

#include "game/session/scenario_block.h"
#include "landwright/editor/app/piece_tables.h"
#include "scripting/triggers/trigger_block.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"

namespace {

constexpr int32_t kWalker = 2, kFlyer = 5, kSwimmer = 7, kHut = 100, kMain = MAIN_BUILDING_TYPE;
constexpr uint32_t kLand = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | (1u << 26);
constexpr int32_t kCells = 40;

uint32_t& Terrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }
uint32_t& Object(int x, int y) { return gMapObjects[MapCellIndex(x, y)]; }

class MapPlacingTest : public ::testing::Test {
 protected:
  MapPlacingTest() {
    EmptyWorld(kCells, kCells);
    gWorldEditorBuild = false;
    gScenarioBlock = {};
    gScenarioBlock.playerCount = 2;
    // The fill covers the whole layer, not just the cells of the 40 by 40 map. The eraser test at
    // the map's edge needs this when it reads column MAP_MAX_CELLS - 1.
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = kLand;
    const struct {
      int32_t type, moveClass;
    } units[] = {{kWalker, MOVE_CLASS_LAND}, {kFlyer, MOVE_CLASS_SKY}, {kSwimmer, MOVE_CLASS_WATER}};
    for (const auto& u : units) {
      UnitTypeRecord& t = gUnitTypes[u.type];
      t.hp = 40;
      t.moveType = u.moveClass;
      // The rectangle is an offset and a size, so a unit at 200 covers 192 to 208.
      t.collisionRect[0] = t.collisionRect[1] = -8;
      t.collisionRect[2] = t.collisionRect[3] = 16;
    }
    for (int32_t b : {kHut, kMain}) {
      UnitTypeRecord& t = gUnitTypes[b];
      t.unitKind = UNIT_KIND_BUILDING;
      t.moveType = MOVE_CLASS_BUILDING;
      t.gridWidth = t.gridHeight = 2;
      t.hp = 500;
    }
    // A pair of -1 means that the player has no start location.
    for (StartLocation& at : gPlayerSlots.startLocations) at = {-1, -1};
    gTileset.doodads[0] = {};
    // Both doodads need ground that is passable and buildable before they are placed, and erasing
    // them gives those two flags back. The flags for afterwards stay zero, so a placed doodad
    // takes both away.
    gTileset.doodads[0].beforeLand = gTileset.doodads[0].beforeBuild = 1;
    gTileset.doodads[0].cellCount = 2;
    gTileset.doodads[0].cellX[1] = 1;  // the cell and the one right of it
    gTileset.doodads[1] = gTileset.doodads[0];
    gTileset.doodads[1].cellCount = 1;
  }
  // The tileset is global and outlives the fixture, so the two doodads are emptied again for tests
  // that run later.
  ~MapPlacingTest() override { gTileset.doodads[0] = gTileset.doodads[1] = {}; }
};

// The stage changes at 500, 1000 and 1500, and a smaller amount gives a higher stage. The cases
// sit on both sides of each limit.
TEST_F(MapPlacingTest, BerryStageByAmount) {
  const struct {
    int32_t amount, stage;
  } cases[] = {{1499, 1}, {500, 2}, {499, 3}, {1500, 0}, {1000, 1}, {999, 2}, {0, 3}, {65535, 0}};
  for (const auto& c : cases) EXPECT_EQ(BerryStage(c.amount), c.stage) << c.amount;
}

// The variant is x / 8 modulo 4: 31 / 8 is 3, and 32 / 8 is 4, which wraps to 0.
TEST_F(MapPlacingTest, DoodadVariantFollowsTheMouseXEveryEightPixels) {
  const struct {
    int32_t x, variant;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {16, 2}, {31, 3}, {32, 0}, {40, 1}};
  for (const auto& c : cases) EXPECT_EQ(DoodadVariant(c.x), c.variant) << c.x;
}

TEST_F(MapPlacingTest, PlacementByClass) {
  Terrain(10, 10) = TERRAIN_WATER_PASSABLE;
  // An occupied object cell stops the walker and the hut but not the flyer, which is allowed at
  // the same cell below.
  Object(12, 12) = 0x103;
  gFogGrid1[MapCellIndex(14, 14)] = FOG_BUILDING_MARK;
  Terrain(16, 16) = TERRAIN_GROUND_PASSABLE;  // not buildable
  // Gives the pixel in the middle of a cell: cell 5 becomes 5 * 32 + 16 = 176.
  const auto at = [](int cx, int cy) { return std::pair(cx * 32 + 16, cy * 32 + 16); };
  const struct {
    int32_t type, cx, cy;
    bool allowed;
  } cases[] = {
      {kWalker, 5, 5, true},    {kWalker, 10, 10, false}, {kWalker, 12, 12, false}, {kWalker, 14, 14, false},
      {kSwimmer, 10, 10, true}, {kSwimmer, 5, 5, false},  {kFlyer, 10, 10, true},   {kFlyer, 12, 12, true},
      {kHut, 5, 5, true},       {kHut, 16, 16, false},    {kHut, 12, 12, false},    {kWalker, kCells, 3, false},
      {kHut, 39, 39, true},  // only the first cell is looked at
  };
  for (const auto& c : cases) {
    const auto [x, y] = at(c.cx, c.cy);
    EXPECT_EQ(PlacementAllowed(x, y, c.type), c.allowed) << c.type << " at " << c.cx << "," << c.cy;
  }
}

TEST_F(MapPlacingTest, OverlapCountsOnlyUnitsOfTheSameLayer) {
  ASSERT_NE(PressUnit(kWalker, 0, 200, 200), 0u);
  EXPECT_EQ(PressUnit(kWalker, 1, 210, 210), 0u);   // boxes meet
  // The first walker ends at 208 and this one starts at 217 - 8 = 209, so the boxes do not meet.
  EXPECT_NE(PressUnit(kWalker, 1, 217, 200), 0u);   // edges apart
  EXPECT_NE(PressUnit(kFlyer, 1, 200, 200), 0u);    // air over ground
  EXPECT_EQ(PressUnit(kFlyer, 0, 205, 205), 0u);    // air over air
  EXPECT_EQ(LiveUnitCount(), 3);
}

TEST_F(MapPlacingTest, APlacedUnitTakesTwoSynchronisedDraws) {
  // The draws come from the game's shared random state, so their number is part of the result. A
  // refused press must leave the counter alone.
  const uint32_t before = gMapHeaderBlock.gameRandom.draws;
  ASSERT_NE(PressUnit(kWalker, 0, 300, 300), 0u);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, before + 2);
  EXPECT_EQ(PressUnit(kWalker, 0, 300, 300), 0u);  // refused: no draw
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, before + 2);
}

TEST_F(MapPlacingTest, ABuildingIsPlacedWholeAtFullHitPoints) {
  // Pixel 163 lies in cell 5 but off its centre, so the press does not depend on an exact cell
  // position.
  const uint32_t hut = PressUnit(kHut, 1, 5 * 32 + 3, 5 * 32 + 3);
  ASSERT_NE(hut, 0u);
  EXPECT_EQ(UnitAt(hut).hp, 500);
}

TEST_F(MapPlacingTest, BerryBushesNeedTheirColumns) {
  const int32_t w = kCells;
  const struct {
    int32_t cx;
    // A new bush needs cx to be at most width - 3: column 37 of 40 is accepted, 38 and 39 are not.
    bool placed;
  } fresh[] = {{w - 3, true}, {w - 2, false}, {w - 1, false}, {0, true}};
  for (const auto& c : fresh) {
    PressBerry(c.cx, 4, 1, 1200);
    EXPECT_EQ(BerryWhole(c.cx, 4), c.placed) << c.cx;
  }
  // A bush already there is replaced in place up to column width - 2.
  Object(w - 2, 6) = 0x100 | 0x1000;
  Object(w - 1, 6) = 0x100 | OBJECT_BERRY_RIGHT;
  ASSERT_TRUE(BerryWhole(w - 2, 6));
  PressBerry(w - 2, 6, 2, 400);
  // The picture is the stage plus four times the kind. An amount of 400 is stage 3, so kind 2
  // gives 3 + 2 * 4 = 11.
  EXPECT_EQ(Object(w - 2, 6) & OBJECT_PICTURE_MASK, static_cast<uint32_t>(3 + 2 * 4));
  EXPECT_EQ((Object(w - 2, 6) & OBJECT_AMOUNT_MASK) >> 12, 400u);
  PressBerry(w - 2, 6, BERRY_ERASER, 0);
  EXPECT_EQ(Object(w - 2, 6), 0u);
  EXPECT_EQ(Object(w - 1, 6), 0u);
}

TEST_F(MapPlacingTest, DoodadsReplaceAndErase) {
  PressDoodad(3, 3, 0, 2);
  // The stored value is 0x300 plus four times the doodad number plus the variant, here 0x300 + 0 *
  // 4 + 2. It stands in the first cell only, which is why the eraser finds nothing at (4, 3).
  ASSERT_EQ(Object(3, 3), 0x302u);
  EXPECT_EQ(Terrain(4, 3) & (TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE), 0u);  // "after": nothing
  // The eraser on the doodad's second cell changes nothing.
  PressDoodad(4, 3, DOODAD_ERASER, 0);
  EXPECT_EQ(Object(3, 3), 0x302u);
  // A doodad that cannot fit where another starts: the old one stays removed.
  Terrain(3, 5) = 0;
  Object(3, 5) = 0x300 | 4;  // doodad 1, variant 0, on ground it changed
  Terrain(4, 5) = TERRAIN_WATER_PASSABLE;  // doodad 0's second cell does not suit it
  PressDoodad(3, 5, 0, 0);
  EXPECT_EQ(Object(3, 5), 0u);
  // Erasing restores the ground the doodad had taken.
  PressDoodad(3, 3, DOODAD_ERASER, 0);
  EXPECT_EQ(Object(3, 3), 0u);
  EXPECT_EQ(Terrain(4, 3) & (TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE), TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE);
}

TEST_F(MapPlacingTest, ErasingADoodadSkipsFootprintCellsOffTheMap) {
  // The second cell now falls at (-1, 0). The eraser must pass over it and still clear the doodad
  // at (0, 0).
  gTileset.doodads[0].cellX[1] = -1;
  Object(0, 0) = 0x300;
  PressDoodad(0, 0, DOODAD_ERASER, 0);
  EXPECT_EQ(Object(0, 0), 0u);
  EXPECT_EQ(Terrain(MAP_MAX_CELLS - 1, 0), kLand);
}

TEST_F(MapPlacingTest, MisplacedUnitsAndStartLocationsGo) {
  const uint32_t walker = PressUnit(kWalker, 0, 8 * 32 + 16, 8 * 32 + 16);
  const uint32_t flyer = PressUnit(kFlyer, 0, 8 * 32 + 16, 8 * 32 + 16);
  ASSERT_NE(walker, 0u);
  ASSERT_NE(flyer, 0u);
  PressStartLocation(0, 20, 20, START_LOCATION_PIECE);
  PressStartLocation(1, 30, 30, START_LOCATION_PIECE);
  ASSERT_EQ(gPlayerSlots.startLocations[0].x, 640);
  TriggerBlockReset();
  TriggerTeam& team = gTriggerBlock.teams[3];
  team.inUse = 1;
  // Team members are record numbers, the unit's offset divided by the record size, and 0 marks an
  // empty slot.
  team.members[0] = static_cast<int32_t>(walker / UNIT_RECORD_SIZE);
  team.members[1] = static_cast<int32_t>(flyer / UNIT_RECORD_SIZE);
  team.memberCount = 2;
  Terrain(8, 8) = TERRAIN_WATER_PASSABLE;
  // Start location 0 was pressed at cell (20, 20), so this water spoils another cell of the area
  // it needs, not the pressed one.
  Terrain(21, 21) = TERRAIN_WATER_PASSABLE;
  RemoveMisplacedUnits();
  EXPECT_EQ(team.members[0], 0) << "the removed walker leaves its team";
  // Slots are not closed up: the flyer keeps slot 1 and only the count drops.
  EXPECT_EQ(team.members[1], static_cast<int32_t>(flyer / UNIT_RECORD_SIZE));
  EXPECT_EQ(team.memberCount, 1);
  EXPECT_EQ(LiveUnitCount(), 1);
  EXPECT_EQ(gMapHeaderBlock.unitLive, flyer);
  EXPECT_EQ(gPlayerSlots.startLocations[0].x, -1);
  EXPECT_EQ(gPlayerSlots.startLocations[1].x, 960);
  // The piece after START_LOCATION_PIECE takes the player's location away, wherever the press
  // lands: the location was at cell (30, 30), not (0, 0).
  PressStartLocation(1, 0, 0, START_LOCATION_PIECE + 1);
  EXPECT_EQ(gPlayerSlots.startLocations[1].x, -1);
}

}  // namespace
