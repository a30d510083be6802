#include <gtest/gtest.h>

#include <cstdlib>

#include "world/map/resource_cells.h"
#include "world/map/tests/map_fixture.h"

namespace {

using ResourceCellsTest = MapFixture;

TEST_F(ResourceCellsTest, SearchRingGrowsByDistanceInRowOrder) {
  int at = 0;
  for (int r = 0; r <= 5; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        ASSERT_LT(at, RESOURCE_SEARCH_CELLS);
        EXPECT_EQ(kResourceSearchRing[at].dx, dx) << at;
        EXPECT_EQ(kResourceSearchRing[at].dy, dy) << at;
        ++at;
      }
  EXPECT_EQ(at, RESOURCE_SEARCH_CELLS);
}

TEST_F(ResourceCellsTest, SearchReturnsTheFirstRingCellsOrigin) {
  MapPoint found{};
  EXPECT_FALSE(FindResourceCell({5 * 32 + 7, 5 * 32 + 9}, &found));
  Objects(8, 5) = Resource(100);   // distance 3
  Objects(6, 4) = Resource(100);   // distance 1, top row
  Objects(4, 5) = Resource(100);   // distance 1, middle row
  ASSERT_TRUE(FindResourceCell({5 * 32 + 7, 5 * 32 + 9}, &found));
  EXPECT_EQ(found.x, 6 * 32);
  EXPECT_EQ(found.y, 4 * 32);
  // Held and right-hand cells are not free.
  Objects(6, 4) |= OBJECT_RESERVED;
  Objects(4, 5) |= OBJECT_RIGHT_CELL;
  ASSERT_TRUE(FindFreeResourceCell({5 * 32 + 7, 5 * 32 + 9}, &found));
  EXPECT_EQ(found.x, 8 * 32);
  ASSERT_TRUE(FindResourceCell({5 * 32 + 7, 5 * 32 + 9}, &found));
  EXPECT_EQ(found.x, 6 * 32);
  // Decorations are no resource; rings reach five cells and no further.
  Objects(8, 5) = OBJECT_KIND_DECORATION << 8;
  Objects(11, 5) = Resource(100);
  EXPECT_FALSE(FindFreeResourceCell({5 * 32, 5 * 32}, &found));
  ASSERT_TRUE(FindFreeResourceCell({6 * 32, 5 * 32}, &found));
  EXPECT_EQ(found.x, 11 * 32);
}

TEST_F(ResourceCellsTest, SearchNearTheEdgeSkipsCellsOffTheMap) {
  MapPoint found{};
  Objects(0, 0) = Resource(1);
  ASSERT_TRUE(FindResourceCell({-40, -40}, &found));  // cell (-2, -2): (0, 0) is at distance 2
  EXPECT_EQ(found.x, 0);
  EXPECT_EQ(found.y, 0);
  // Cells beyond the map's width are not looked at, whatever they hold.
  Objects(0, 0) = 0;
  Objects(15, 0) = Resource(1);
  gMapProperties.width = 15;
  EXPECT_FALSE(FindResourceCell({14 * 32, 0}, &found));
}

TEST_F(ResourceCellsTest, TakingDepletesByStageAndRemovesTheObject) {
  struct Case {
    int32_t amount, wanted;
    int32_t taken, left;
    uint32_t stage;
  };
  const Case cases[] = {
      {1500, 0, 0, 1500, 0}, {1500, 1, 1, 1499, 1}, {1000, 0, 0, 1000, 1}, {1000, 1, 1, 999, 2},
      {500, 0, 0, 500, 2},   {500, 1, 1, 499, 3},   {8, 8, 8, 0, 3},       {65535, 100, 100, 65435, 0},
  };
  for (const Case& c : cases) {
    Objects(3, 3) = Resource(c.amount, 0x40000000u | 0x2A);  // blocker bit and picture bits kept
    EXPECT_EQ(TakeFromResourceCell(MapCellIndex(3, 3), c.wanted), c.taken) << c.amount << " - " << c.wanted;
    EXPECT_EQ(ObjectAmount(Objects(3, 3)), c.left);
    EXPECT_EQ(Objects(3, 3) & OBJECT_STAGE_MASK, c.stage);
    EXPECT_EQ(Objects(3, 3) & 0xFFC, 0x128u);  // kind 1 and picture bits 2-7 untouched
    EXPECT_TRUE(Objects(3, 3) & 0x40000000u);
  }
}

TEST_F(ResourceCellsTest, TakingMoreThanIsLeftClearsTheObjectAndItsRightCell) {
  Objects(3, 3) = Resource(50, 2);
  Objects(4, 3) = Resource(50, OBJECT_RIGHT_CELL | OBJECT_RESERVED | 0x40000000u);
  Objects(5, 3) = Resource(70);
  EXPECT_EQ(TakeFromResourceCell(MapCellIndex(3, 3), 100), 50);
  EXPECT_EQ(Objects(3, 3), 0u);
  EXPECT_EQ(Objects(4, 3), OBJECT_RESERVED | 0x40000000u);  // bits 0-27 cleared, the marks above stay
  EXPECT_EQ(Objects(5, 3), Resource(70));
  // A right neighbour that is an object of its own stays.
  Objects(3, 3) = Resource(50);
  Objects(4, 3) = Resource(20);
  EXPECT_EQ(TakeFromResourceCell(MapCellIndex(3, 3), 100), 50);
  EXPECT_EQ(Objects(4, 3), Resource(20));
  EXPECT_EQ(Objects(5, 3), Resource(70));
  // In the last column the next word is the next row's first cell: kept.
  Objects(15, 3) = Resource(5);
  Objects(0, 4) = Resource(9, OBJECT_RIGHT_CELL);
  EXPECT_EQ(TakeFromResourceCell(MapCellIndex(15, 3), 6), 5);
  EXPECT_EQ(Objects(15, 3), 0u);
  EXPECT_EQ(Objects(0, 4), Resource(9, OBJECT_RIGHT_CELL));
}

}  // namespace
