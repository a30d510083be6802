/*
 * Exercises creating, placing, finishing and removing units on a small flat map. The fixture makes
 * every cell passable, buildable and of one height, so each test spoils just the cells or types it
 * is about and then asks UnitCreate for a unit. An answer of 0 means refusal; otherwise the tests
 * read the new record, the map marks and the header counters. Several globals steer creation,
 * namely the spawn height, the current builder and the editor switch, so the setup resets them
 * along with the random seed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

// 106 and 112 are set up like the other buildings; the tests show that the first marks another map
// layer and the second must keep away from resources.
constexpr int32_t kWalker = 2, kFlier = 3, kHutType = 100, kMain = 112, kWall = 106, kSite = 120;
// The terrain height sits in bits 26-28, so this is height 2.
constexpr uint32_t kHeight2 = 2u << 26;

// Lives outside the fixture because the hook that fills it is a lambda without captures.
std::vector<int32_t> gReleasedNames;

class UnitCreateTest : public ::testing::Test {
 protected:
  // One test calls this again in mid-run to get a clean world, so it must restore everything the
  // tests change.
  void SetUp() override {
    MapHeaderBlockNewMap(gMapHeaderBlock);
    UnitPoolFresh();
    MapLayersClear();
    FogGridsClear();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    gMapProperties.width = gMapProperties.height = 40;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight2;
    // The spawn height has to match the terrain, since the search passes over cells of another
    // height.
    gSpawnHeight = kHeight2;
    gCurrentBuilder = 0;
    gWorldEditorBuild = false;
    // A fixed seed lets a test expect exact draws.
    gMapHeaderBlock.gameRandom.seed = 777;

    UnitTypeRecord& walker = gUnitTypes[kWalker];
    walker.hp = 40, walker.op = 5, walker.dp = 2, walker.mp = 100, walker.vp = 7;
    walker.berryCost = 50, walker.waterCost = 25;
    walker.commandFlags = 0x31, walker.magicFlags = 0x8;
    gUnitTypes[kFlier].moveType = MOVE_CLASS_SKY;
    gUnitTypes[kFlier].abilityFlags = 2;  // cloaked by nature
    for (int32_t b : {kHutType, kMain, kWall, kSite}) {
      UnitTypeRecord& t = gUnitTypes[b];
      t.unitKind = UNIT_KIND_BUILDING;
      t.moveType = MOVE_CLASS_BUILDING;
      t.gridWidth = 2, t.gridHeight = 3;
      // The build time of 125 is no multiple of 10, so the construction test can see rounding: it
      // expects a progress of 12.
      t.hp = 500, t.buildTime = 125, t.berryCost = 100;
    }
    gReleasedNames.clear();
    gWorldGameHooks.unitNameRelease = [](int32_t index) { gReleasedNames.push_back(index); };
  }
  // The hook is global and would otherwise stay set after the test.
  void TearDown() override { gWorldGameHooks.unitNameRelease = nullptr; }

  // Clears the passable bit alone; the cell stays buildable and keeps its height.
  static void Block(int32_t cx, int32_t cy) { gMapTerrain[MapCellIndex(cx, cy)] &= ~TERRAIN_GROUND_PASSABLE; }
  static uint32_t Draws() { return gMapHeaderBlock.gameRandom.draws; }
};

TEST_F(UnitCreateTest, ANewUnitTakesItsTypeAndTwoDrawsFacingFirst) {
  const uint32_t seed = gMapHeaderBlock.gameRandom.seed, draws = Draws();
  // With 32 to a cell, (105, 77) lies in column 3, row 2, so the unit is expected at (96, 64).
  const uint32_t unit = UnitCreate(kWalker, 3, 105, 77);
  ASSERT_NE(unit, 0u);
  const UnitRecord& u = UnitAt(unit);
  EXPECT_EQ(Draws(), draws + 2);
  // The last bound used is 64, which shows that the frame is drawn after the facing.
  EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, 64u);
  // The same two draws again from the same seed: facing of 8, then frame of 64.
  gMapHeaderBlock.gameRandom.seed = seed;
  const uint32_t facing = GameRandom(8) + 1, frame = GameRandom(64);
  EXPECT_EQ(u.direction, facing);
  EXPECT_EQ(u.stateTimer, frame);
  // The fixed numbers guard the generator itself; the comparison above would still hold if it
  // changed, as both sides would change alike.
  EXPECT_EQ(u.direction, 2u);
  EXPECT_EQ(u.stateTimer, 8u);
  // On the cell's origin, home there, idle and full.
  EXPECT_EQ(u.x, 96);
  EXPECT_EQ(u.y, 64);
  EXPECT_EQ(u.cellX, 96);
  EXPECT_EQ(u.homeY, 64);
  EXPECT_EQ(u.state, 1u);
  EXPECT_EQ(u.life, LIFE_IN_PLAY);
  EXPECT_EQ(u.hp, 40);
  EXPECT_EQ(u.maxMp, 100);
  // Of the type's 100, a quarter is 25 and an eighth, rounded down, is 12, so the unit starts with
  // 37.
  EXPECT_EQ(u.mp, 25 + 12);
  EXPECT_EQ(u.abilities, 0x31u);
  EXPECT_EQ(u.magics, 0x8u);
  EXPECT_EQ(gMapHeaderBlock.unitTally[3], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[3][kWalker], 1);
  // The cost of the type, 50 + 25, goes to its owner's score.
  EXPECT_EQ(gMapHeaderBlock.unitScore[3], 75);
  EXPECT_EQ(gMapHeaderBlock.unitLive, unit);
  // A cloaked type is born cloaked; neutral owners are not counted.
  const uint32_t flier = UnitCreate(kFlier, 8, 300, 300);
  EXPECT_EQ(UnitAt(flier).status, STATUS_CLOAK);
  EXPECT_EQ(gMapHeaderBlock.unitTally[0] + gMapHeaderBlock.unitScore[0], 0);
}

TEST_F(UnitCreateTest, FailureChangesNothingAndDrawsNothing) {
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) Block(x, y);
  // The head of the free list is kept to show that a refused unit takes no record from the pool.
  const uint32_t head = gMapHeaderBlock.unitFree, draws = Draws();
  EXPECT_EQ(UnitCreate(kWalker, 0, 500, 500), 0u);
  EXPECT_EQ(Draws(), draws);
  EXPECT_EQ(gMapHeaderBlock.unitFree, head);
  EXPECT_EQ(gMapHeaderBlock.unitLive, 0u);
  EXPECT_EQ(gMapHeaderBlock.unitTally[0], 0);
  // 170 is the first number past the types, so it is refused before any place is searched for.
  EXPECT_EQ(UnitCreate(170, 0, 0, 0), 0u);
  EXPECT_EQ(UnitCreate(255, 0, 0, 0), 0u);
}

TEST_F(UnitCreateTest, TheSearchTakesTheSmallestSquareRowByRowAtTheSpawnHeight) {
  // Around cell (20, 20): the centre and the top row of the 3 x 3 blocked;
  // (19, 21) nearer in scan order but lower: (21, 20) wins.
  Block(20, 20);
  for (int32_t x = 19; x <= 21; ++x) Block(x, 19);
  Block(19, 20);
  // Clearing the three height bits drops the cell to height 0 while it stays passable, so only the
  // height rule can reject it.
  gMapTerrain[MapCellIndex(21, 20)] &= ~(7u << 26);
  gMapTerrain[MapCellIndex(19, 21)] &= ~(7u << 26);
  // The point (645, 671) lies in cell (20, 20). With that cell, the row above and (19, 20)
  // blocked, and (21, 20) and (19, 21) too low, the first cell left in row order is (20, 21), at
  // (640, 672).
  uint32_t unit = UnitCreate(kWalker, 0, 20 * 32 + 5, 20 * 32 + 31);
  EXPECT_EQ(UnitAt(unit).x, 20 * 32);
  EXPECT_EQ(UnitAt(unit).y, 21 * 32);
  // The 19 x 19 square is the last: a free cell 9 away is found, 10 away not.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) Block(x, y);
  // Nine columns right and nine rows up is the very corner of the 19 x 19 square.
  gMapTerrain[MapCellIndex(29, 11)] |= TERRAIN_GROUND_PASSABLE;
  unit = UnitCreate(kWalker, 0, 20 * 32, 20 * 32);
  ASSERT_NE(unit, 0u);
  EXPECT_EQ(UnitAt(unit).x, 29 * 32);
  EXPECT_EQ(UnitAt(unit).y, 11 * 32);
  UnitRemove(unit);
  Block(29, 11);
  // (29, 11) is blocked again, so the only free cell is ten columns away, one past the square.
  gMapTerrain[MapCellIndex(30, 20)] |= TERRAIN_GROUND_PASSABLE;
  EXPECT_EQ(UnitCreate(kWalker, 0, 20 * 32, 20 * 32), 0u);
  // Sky units pass over anything on the map.
  EXPECT_EQ(UnitAt(UnitCreate(kFlier, 0, 20 * 32, 20 * 32)).x, 20 * 32);
}

TEST_F(UnitCreateTest, ABuildingStartsUnderConstructionAndMarksItsFootprint) {
  const uint32_t hut = UnitCreate(kHutType, 5, 10 * 32 + 7, 4 * 32 + 30);
  ASSERT_NE(hut, 0u);
  // The reference stays good through the calls below, because records keep their place in the
  // pool.
  const UnitRecord& h = UnitAt(hut);
  EXPECT_EQ(h.x, 320);
  EXPECT_EQ(h.y, 128);
  EXPECT_EQ(h.hp, 1);
  EXPECT_EQ(h.maxHp, 500);
  EXPECT_EQ(h.bag[0], 1);
  EXPECT_EQ(h.progress, 12);
  // The build work is scaled by the full hit points: 12 x 500 = 6,000.
  EXPECT_EQ(h.bag[1], 12 * 500);
  EXPECT_EQ(h.stateTimer, 0u);
  // Marked before the construction flag is set: no construction bit yet.
  EXPECT_EQ(gFogGrid1[MapCellIndex(10, 4)], FOG_FOOTPRINT | (5u << 8) | kHutType);
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(gFogGrid1[MapCellIndex(10 + i, 4 + j)] & FOG_FOOTPRINT);
  // The footprint is 2 wide and 3 high from (10, 4), so column 12 is the first one outside.
  EXPECT_FALSE(gFogGrid1[MapCellIndex(12, 4)] & FOG_FOOTPRINT);
  EXPECT_EQ(gMapHeaderBlock.buildingTally[5], 1);
  EXPECT_EQ(gMapHeaderBlock.buildingScore[5], 100);
  // The building tally and score move at creation, but the type count waits until the building
  // enters the world.
  EXPECT_EQ(gMapHeaderBlock.typeCount[5][kHutType], 0);

  UnitEnterWorld(hut);
  EXPECT_EQ(h.bag[0], 0);
  EXPECT_EQ(h.rallyUnit, hut);
  EXPECT_EQ(gMapHeaderBlock.typeCount[5][kHutType], 1);
  EXPECT_EQ(gFogGrid1[MapCellIndex(10, 4)], FOG_FOOTPRINT | (5u << 8) | kHutType);

  // The wall type blocks layer 3 instead; removal clears either mark.
  const uint32_t wall = UnitCreate(kWall, 5, 20 * 32, 20 * 32);
  // (21, 22) is the far corner of the 2 x 3 footprint that starts at (20, 20).
  EXPECT_TRUE(gMapObjects[MapCellIndex(21, 22)] & (1u << 30));
  EXPECT_FALSE(gFogGrid1[MapCellIndex(21, 22)] & FOG_FOOTPRINT);
  UnitRemove(wall);
  EXPECT_FALSE(gMapObjects[MapCellIndex(21, 22)] & (1u << 30));
  UnitRemove(hut);
  EXPECT_EQ(gFogGrid1[MapCellIndex(10, 4)], 0u);
  EXPECT_EQ(gFogGrid1[MapCellIndex(11, 6)], 0u);
  EXPECT_EQ(gMapHeaderBlock.typeCount[5][kHutType], 0);
  EXPECT_EQ(gMapHeaderBlock.buildingTally[5], 0);
}

TEST_F(UnitCreateTest, ABuildingSiteRefusesEveryObstacleButFliers) {
  // Removes what it managed to build, so a probe leaves no building behind to block the next one.
  const auto siteFree = [](int32_t type, int32_t cx, int32_t cy) {
    const uint32_t b = UnitCreate(type, 0, cx * 32, cy * 32);
    if (b != 0) UnitRemove(b);
    return b != 0;
  };
  EXPECT_TRUE(siteFree(kHutType, 5, 5));
  struct Obstacle {
    const char* what;
    void (*make)();
  };
  // A hut at (5, 5) covers columns 5-6 and rows 5-7, so each obstacle at (6, 7) touches just the
  // last cell. A width of 6 leaves columns 0-5 and puts column 6 off the map; flipping bit 26
  // turns height 2 into 3.
  const Obstacle obstacles[] = {
      {"footprint", [] { gFogGrid1[MapCellIndex(6, 7)] |= FOG_FOOTPRINT; }},
      {"object", [] { gMapObjects[MapCellIndex(6, 7)] = 3u << 8; }},
      {"blocker", [] { gMapObjects[MapCellIndex(6, 7)] = 1u << 30; }},
      {"unbuildable", [] { gMapTerrain[MapCellIndex(6, 7)] &= ~TERRAIN_BUILDABLE; }},
      {"height", [] { gMapTerrain[MapCellIndex(6, 7)] ^= 1u << 26; }},
      {"off the map", [] { gMapProperties.width = 6; }},
      {"walker", [] { UnitCreate(kWalker, 1, 6 * 32, 7 * 32); }},
  };
  for (const Obstacle& o : obstacles) {
    // A fresh world for each row, so that a refusal can come only from the obstacle named in it.
    SetUp();
    o.make();
    EXPECT_FALSE(siteFree(kHutType, 5, 5)) << o.what;
  }
  // A flier, a unit out of the world and the current builder do not block.
  SetUp();
  UnitCreate(kFlier, 1, 6 * 32, 7 * 32);
  UnitAt(UnitCreate(kWalker, 1, 5 * 32, 5 * 32)).life |= LIFE_OUT_OF_WORLD;
  // This walker stands inside the footprint and would block the site if it were not the current
  // builder.
  gCurrentBuilder = UnitCreate(kWalker, 1, 6 * 32, 6 * 32);
  EXPECT_TRUE(siteFree(kHutType, 5, 5));
  // An empty footprint never fits.
  gUnitTypes[kSite].gridWidth = 0;
  EXPECT_FALSE(siteFree(kSite, 5, 5));
}

TEST_F(UnitCreateTest, MainBuildingsKeepFourCellsFromResources) {
  gMapObjects[MapCellIndex(14, 10)] = 1u << 8;  // a resource
  // A main building at (9, 10) covers columns 9-10: column 10 is 4 away.
  EXPECT_EQ(UnitCreate(kMain, 0, 9 * 32, 10 * 32), 0u);
  EXPECT_NE(UnitCreate(kMain, 0, 8 * 32, 20 * 32), 0u);
  // The building covers columns 8-9, and 14 - 9 = 5.
  EXPECT_NE(UnitCreate(kMain, 0, 8 * 32, 10 * 32), 0u);  // 5 away: free
  // The hut covers columns 12-13, right beside the resource.
  EXPECT_NE(UnitCreate(kHutType, 0, 12 * 32, 10 * 32), 0u);  // no rule for others
  // Columns 18 and 19 bracket the edge of the range around the main buildings just placed at
  // column 8.
  EXPECT_TRUE(NearMainBuilding(18, 14));
  EXPECT_FALSE(NearMainBuilding(19, 14));
  MapHeightProbe(-1, 0);
  // A probe off the map sets height 3, whereas one on the map takes the height of the cell.
  EXPECT_EQ(gSpawnHeight, 3u << 26);
  MapHeightProbe(3, 3);
  EXPECT_EQ(gSpawnHeight, kHeight2);
}

TEST_F(UnitCreateTest, RemovalReleasesTheNameAndKeepsCountsOfUnfinishedBuildings) {
  const uint32_t unit = UnitCreate(kWalker, 2, 64, 64);
  UnitAt(unit).nameIndex = 17;
  const uint32_t site = UnitCreate(kHutType, 2, 320, 320);
  // The count is set by hand to a number the site did not add to, so any change on its removal
  // would show.
  gMapHeaderBlock.typeCount[2][kHutType] = 4;
  UnitRemove(site);
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kHutType], 4);
  UnitRemove(unit);
  // Only the walker's name is released; the site was removed first with its nameIndex unset and
  // left no entry.
  EXPECT_EQ(gReleasedNames, std::vector<int32_t>{17});
  EXPECT_EQ(gMapHeaderBlock.unitTally[2], 0);
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kWalker], 0);
  EXPECT_EQ(gMapHeaderBlock.unitLive, 0u);
}

TEST_F(UnitCreateTest, TheEditorPlacesUnitsExactly) {
  gWorldEditorBuild = true;
  // The blocked cell shows that the editor places a unit even where the normal search would move
  // on.
  Block(3, 3);
  const uint32_t unit = UnitCreate(kWalker, 0, 3 * 32 + 5, 3 * 32 + 9);
  // The unit keeps its exact point, 3 x 32 + 5 = 101, while the building below still snaps to the
  // cell's origin at 96.
  EXPECT_EQ(UnitAt(unit).x, 101);
  EXPECT_EQ(UnitAt(unit).y, 105);
  EXPECT_EQ(UnitAt(UnitCreate(kHutType, 0, 3 * 32 + 5, 10 * 32 + 9)).x, 96);
}

}  // namespace
