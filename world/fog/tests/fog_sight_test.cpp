/*
 * Checks which cells units light, what the grids hold afterwards, and when sight lapses. Tests
 * spawn units on the fixture's 64 x 48 map, then either mark one unit directly or run whole ticks,
 * and read the grids back. A sight range divided by 32 gives a radius in cells: on open ground
 * nearer cells become visible, while a cell at exactly the radius is explored at most.
 */
#include <set>
#include <utility>
#include <vector>

#include "world/fog/tests/fog_fixture.h"
#include "world/testing/fog_option.h"

namespace {

using Cells = std::set<std::pair<int32_t, int32_t>>;

// An offset of (4, 3) gives 4 + 3 / 2 = 5, with the half rounded down; the signs have no effect.
int32_t SightDistance(int32_t dx, int32_t dy) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  return dx > dy ? dx + dy / 2 : dy + dx / 2;
}

Cells VisibleCells() {
  Cells cells;
  for (int32_t y = 0; y < gMapProperties.height; ++y)
    for (int32_t x = 0; x < gMapProperties.width; ++x)
      if (gFogGrid1[MapCellIndex(x, y)] & FOG_VISIBLE) cells.insert({x, y});
  return cells;
}

using FogSightTest = FogFixture;

TEST_F(FogSightTest, OnFlatGroundTheRaysSeeExactlyTheCellsBelowTheRadiusAndExploreTheRimOnly) {
  struct Case {
    int32_t cx, cy, sight;
  };
  for (const Case& c : {Case{30, 20, 256}, Case{2, 1, 192}, Case{63, 47, 200}, Case{10, 10, 31}, Case{40, 5, 128}}) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " sight " << c.sight);
    // The cases share one world, so the marks and units of the previous case have to go before the
    // next is compared.
    FogGridsClear();
    UnitPoolFresh();
    const uint32_t u = Spawn(kWalker, 0, c.cx, c.cy, c.sight);
    FogMarkUnitSight(u);
    // The division rounds down: 200 gives 6, and 31 gives 0, for which no cell is expected to be
    // visible.
    const int32_t radius = c.sight / 32;
    Cells expected;
    for (int32_t y = 0; y < gMapProperties.height; ++y)
      for (int32_t x = 0; x < gMapProperties.width; ++x)
        if (SightDistance(x - c.cx, y - c.cy) < radius) expected.insert({x, y});
    EXPECT_EQ(VisibleCells(), expected);
    for (const auto& [x, y] : expected) {
      EXPECT_EQ(Grid3(x, y), 0x10001u) << x << "," << y;  // player 0 sees it now and has seen it
    }
    // A cell at exactly the radius on each axis is explored but not visible.
    if (radius > 0 && c.cx + radius < gMapProperties.width) {
      EXPECT_TRUE(Explored(c.cx + radius, c.cy));
      EXPECT_FALSE(Visible(c.cx + radius, c.cy));
      EXPECT_EQ(Grid3(c.cx + radius, c.cy), 0u);
      EXPECT_FALSE(Explored(c.cx + radius + 1, c.cy));
    }
  }
}

TEST_F(FogSightTest, AValleyUnitSeesNoHigherCellNorBehindItAFlyerSeesOverAll) {
  // The viewer stands in a 5 x 5 valley of height 1 cut into a plateau of height 2.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) SetHeight(x, y, x >= 18 && x <= 22 && y >= 18 && y <= 22 ? 1 : 2);
  const uint32_t walker = Spawn(kWalker, 0, 20, 20, 256);
  FogMarkUnitSight(walker);
  Cells valley;
  for (int32_t y = 18; y <= 22; ++y)
    for (int32_t x = 18; x <= 22; ++x) valley.insert({x, y});
  EXPECT_EQ(VisibleCells(), valley);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{23, 20}, {24, 20}, {23, 23}, {20, 16}})
    EXPECT_FALSE(Explored(x, y)) << x << "," << y << ": the plateau is left unchanged";

  FogGridsClear();
  const uint32_t flyer = Spawn(kFlyer, 0, 20, 20, 256);
  FogMarkUnitSight(flyer);
  EXPECT_TRUE(Visible(23, 20));
  // This cell and the next one checked are 7 away, the last distance inside the flyer's radius of
  // 8.
  EXPECT_TRUE(Visible(27, 20));
  EXPECT_TRUE(Visible(20, 13));
}

TEST_F(FogSightTest, AStepUpStopsOnlyTheRaysThatMeetIt) {
  for (int32_t y = 0; y < 48; ++y) SetHeight(24, y, 3);  // a wall along column 24
  const uint32_t u = Spawn(kWalker, 0, 20, 20, 320);
  FogMarkUnitSight(u);
  EXPECT_TRUE(Visible(23, 20));
  EXPECT_FALSE(Visible(24, 20));
  // At distance 5 this cell is well inside the radius of 10; it is dark because the ray ended at
  // the wall.
  EXPECT_FALSE(Visible(25, 20));
  EXPECT_TRUE(Visible(20, 12));  // up the column, far from the wall
}

TEST_F(FogSightTest, TheFogOptionDecidesWhetherCellsOutOfSightFallBack) {
  for (uint32_t option : {0u, 1u}) {
    SCOPED_TRACE(option);
    // Each option needs a new world, and SetUp turns the option on, so the wanted value is set
    // after it.
    SetUp();
    SetFogOption(option);
    const uint32_t u = Spawn(kWalker, 0, 10, 10, 96);
    Tick();  // tick 0
    ASSERT_TRUE(Visible(10, 10));
    // Moving the unit clears nothing: the old cell keeps its bits at least until the tick count is
    // next divisible by 64.
    Place(u, 40, 30);
    for (int t = 1; t < 64; ++t) Tick();
    EXPECT_TRUE(Visible(10, 10)) << "before the 64th tick";
    Tick();  // tick 64 clears the current sight
    EXPECT_EQ(Visible(10, 10), option == 0);
    EXPECT_TRUE(Explored(10, 10));
    EXPECT_EQ((Grid3(10, 10) & FOG_SEEING) != 0, option == 0);
    EXPECT_TRUE(Grid3(10, 10) & FOG_HAVE_SEEN);
    EXPECT_FALSE(Grid2(10, 10) & FOG_VISIBLE);  // the memory's visible bit goes either way
    EXPECT_TRUE(Visible(40, 30));
  }
}

TEST_F(FogSightTest, UnitsOutOfTheWorldSeeNothingAndOthersMarkOnlyTheirOwnersBits) {
  const uint32_t hidden = Spawn(kWalker, 0, 10, 10, 96);
  UnitAt(hidden).life = 0x80;
  const uint32_t other = Spawn(kWalker, 3, 40, 30, 96);
  Tick();
  EXPECT_FALSE(Explored(10, 10));
  EXPECT_EQ(Grid3(10, 10), 0u);
  // Player 3 sets bit 3 in the low half and bit 19 in the high half.
  EXPECT_EQ(Grid3(40, 30), 0x80008u);
  EXPECT_FALSE(Explored(40, 30));  // player 3 does not share its sight with the local player
  (void)other;
}

TEST_F(FogSightTest, DyingUnitsSeeFiveCellsThenTwoThenNothing) {
  struct Case {
    uint32_t state, holdTicks, holdElapsed;
    int32_t radius;  // 0: nothing marked
  };
  // With 100 hold ticks the radius is 5 below 25 elapsed and 2 from 25 to 49, and nothing is
  // marked at 50. The first case, in another state with no hold, sees five cells.
  const Case cases[] = {
      {1, 0, 0, 5}, {1u << 30, 100, 24, 5}, {1u << 30, 100, 25, 2}, {1u << 30, 100, 49, 2}, {1u << 30, 100, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.holdElapsed << " of " << c.holdTicks);
    SetUp();
    const uint32_t u = Spawn(kDetector, 0, 30, 20, 0);
    // On the dying list the unit is marked by the second walk of UpdateFog; its type's sight of 0
    // plays no part in the radius.
    UnitToDying(u);
    UnitRecord& r = UnitAt(u);
    r.state = c.state;
    r.holdTicks = c.holdTicks;
    r.holdElapsed = c.holdElapsed;
    Tick();
    if (c.radius == 0) {
      EXPECT_FALSE(Explored(30, 20));
      continue;
    }
    EXPECT_TRUE(Visible(30 + c.radius - 1, 20));
    EXPECT_FALSE(Visible(30 + c.radius, 20));
    EXPECT_TRUE(Explored(30 + c.radius, 20));
    EXPECT_EQ(Grid1(30, 20) & FOG_DETECTION, 0u) << "a dying detector detects nothing";
  }
}

TEST_F(FogSightTest, BuildingsSeeFromTheirBoxCentreAndFiveCellsWhileBuilt) {
  const uint32_t b = Spawn(kBuilding, 0, 10, 10, 32 * 8);
  UnitRecord& r = UnitAt(b);
  r.x = 320, r.y = 320;  // box centre (368, 352): cell (11, 11)
  // While bag[0] is 1 the radius is 5; once it is 0 the type's own range counts, 256 / 32 = 8.
  r.bag[0] = 1;
  FogMarkUnitSight(b);
  EXPECT_TRUE(Visible(11 + 4, 11));
  EXPECT_FALSE(Visible(11 + 5, 11));
  EXPECT_TRUE(Visible(11, 11 - 4));
  FogGridsClear();
  r.bag[0] = 0;
  FogMarkUnitSight(b);
  EXPECT_TRUE(Visible(11 + 7, 11));
  EXPECT_FALSE(Visible(11 + 8, 11));
}

TEST_F(FogSightTest, TheLocalPlayersMemoryCopiesTheCellButKeepsItsOwnFrameAndHealthBits) {
  const int i = MapCellIndex(12, 10);
  gFogGrid1[i] = 0x123 | (1u << 29);        // a building's corner cell
  // Grid 1 keeps detection in these same bits, so copying the whole cell would overwrite the
  // remembered frame and health.
  gFogGrid2[i] = (5u << 18) | (9u << 22);  // its remembered frame and health
  gMapObjects[i] = 0x0301;
  const uint32_t local = Spawn(kDetector, 0, 10, 10, 128);
  FogMarkUnitSight(local);
  EXPECT_EQ(Grid1(12, 10), 0x123u | (1u << 29) | FOG_VISIBLE | FOG_EXPLORED | (1u << 18));
  EXPECT_EQ(Grid2(12, 10), 0x123u | (1u << 29) | FOG_VISIBLE | FOG_EXPLORED | (5u << 18) | (9u << 22));
  EXPECT_EQ(gMapSeenObjects[i], 0x0301u);

  // Another player's sight leaves the memory alone.
  gMapObjects[i] = 0x0302;
  const uint32_t foreign = Spawn(kWalker, 4, 10, 10, 128);
  FogMarkUnitSight(foreign);
  EXPECT_EQ(gMapSeenObjects[i], 0x0301u);
}

TEST_F(FogSightTest, RevealAroundMarksRadiusTwoFromAnyHeightForTheOtherUnitsOwner) {
  for (int32_t x = 18; x <= 22; ++x) SetHeight(x, 20, 7);
  const uint32_t target = Spawn(kWalker, 5, 20, 20);
  const uint32_t viewer = Spawn(kWalker, 0, 40, 40);
  FogRevealAround(target, viewer);
  EXPECT_TRUE(Visible(21, 20));
  EXPECT_TRUE(Visible(21, 21));  // 1 + 1 / 2 = 1
  EXPECT_FALSE(Visible(22, 20));
  EXPECT_TRUE(Explored(22, 20));
  // Bit 0 in both halves belongs to the viewer's owner; the target's owner, player 5, gets
  // nothing.
  EXPECT_EQ(Grid3(20, 20), 0x10001u);
  EXPECT_EQ(Grid1(20, 20) & FOG_DETECTION, 0u);
}

TEST_F(FogSightTest, ClearingForgetsEverythingAndRevealingFollowsTheOption) {
  gFogGrid1[MapCellIndex(3, 3)] = FOG_EXPLORED | (1u << 29);
  gFogGrid3[MapCellIndex(3, 3)] = 0x30003;
  SetFogOption(1);
  FogRevealAll();
  EXPECT_EQ(Grid1(3, 3), FOG_VISIBLE | FOG_EXPLORED | (1u << 29));
  EXPECT_EQ(Grid2(3, 3), FOG_VISIBLE | FOG_EXPLORED);
  EXPECT_EQ(Grid3(3, 3), 0x30003u) << "the players' shared sight is not the local reveal's";
  EXPECT_EQ(Grid1(4, 3), 0u) << "unexplored cells stay dark with the fog option";
  SetFogOption(0);
  FogRevealAll();
  // This cell is outside the 64 x 48 map: the reveal covers the whole grid storage.
  EXPECT_EQ(Grid1(255, 255), FOG_VISIBLE | FOG_EXPLORED);

  FogClearVisible();
  EXPECT_EQ(Grid1(3, 3), 1u << 29);
  EXPECT_EQ(Grid2(3, 3), 0u);
  EXPECT_EQ(Grid3(3, 3), 0u);
}

TEST_F(FogSightTest, NoMapMeansNothingMarkedAndCentresOffTheMapAreIgnored) {
  // Column 63 is 7 cells from the unit, within its radius of 8, yet stays dark because no ray
  // starts from off the map.
  const uint32_t u = Spawn(kWalker, 0, 70, 10, 256);  // past the map's 64 columns
  FogMarkUnitSight(u);
  EXPECT_FALSE(Explored(63, 10));
  gMapProperties.width = 0;
  Place(u, 10, 10);
  FogMarkUnitSight(u);
  EXPECT_FALSE(Explored(10, 10));
}

}  // namespace
