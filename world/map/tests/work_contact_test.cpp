/*
 * Checks how a worker's contact with a resource or building is judged, at the exact pixel where
 * each answer changes. Each case places a worker, sets the object word of cell (5, 5) or a target
 * building, and compares the returned code with the expected one. Directions and cell centres come
 * back through pointers and are checked beside it. The cases also pin down how ties between equal
 * distances are settled.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/map/cell_queries.h"
#include "world/map/resource_cells.h"
#include "world/map/tests/map_fixture.h"
#include "world/map/work_contact.h"

namespace {

class WorkContactTest : public MapFixture {
 protected:
  // A worker at (x, y) whose work point is the middle of cell (5, 5).
  static uint32_t Worker(int32_t x, int32_t y) {
    // The worker is of type 0, so a test that changes gUnitTypes[0] changes every worker made
    // here.
    const uint32_t u = Spawn(0, x, y);
    UnitAt(u).workX = 5 * 32 + 16;
    UnitAt(u).workY = 5 * 32 + 16;
    return u;
  }
};

TEST_F(WorkContactTest, ReachTestByDistanceAndCell) {
  const int32_t wx = 5 * 32 + 16, wy = 5 * 32 + 16;
  struct Case {
    int32_t dx, dy;
    uint32_t cell;
    int32_t expected;
  };
  const uint32_t resource = Resource(100), held = Resource(100, OBJECT_RESERVED);
  // Each offset is how far the work point lies from the worker. Up to 48 across and 46 down the
  // cell's contents decide; up to 64 both ways only the reserved bit matters, so (64, -64) over an
  // empty cell is still near. At 65 even a reserved cell is just far.
  const Case cases[] = {
      {48, 46, resource, RESOURCE_REACHED},  {-48, -46, resource, RESOURCE_REACHED},
      {48, 46, held, RESOURCE_RESERVED},     {48, 46, 0, RESOURCE_GONE},
      {48, 46, OBJECT_KIND_DECORATION << 8, RESOURCE_GONE},
      {49, 0, resource, RESOURCE_NEAR},      {0, 47, resource, RESOURCE_NEAR},
      {64, 64, held, RESOURCE_RESERVED},     {64, -64, 0, RESOURCE_NEAR},
      {65, 0, held, RESOURCE_FAR},           {0, -65, resource, RESOURCE_FAR},
  };
  for (const Case& c : cases) {
    Objects(5, 5) = c.cell;
    const uint32_t u = Worker(wx - c.dx, wy - c.dy);
    // 99 is a marker: it must survive every result but RESOURCE_REACHED.
    uint32_t direction = 99;
    EXPECT_EQ(ResourceReachTest(u, &direction), c.expected) << c.dx << ", " << c.dy;
    EXPECT_EQ(direction, c.expected == RESOURCE_REACHED ? DirectionTo(u, {wx, wy}) : 99u);
  }
}

TEST_F(WorkContactTest, RangeTestAgainstTheGroundRange) {
  gUnitTypes[0].groundRange = 100;
  Objects(5, 5) = Resource(100);
  const int32_t wx = 5 * 32 + 16, wy = 5 * 32 + 16;
  uint32_t direction = 0;
  EXPECT_EQ(ResourceRangeTest(Worker(wx - 49, wy), &direction), RESOURCE_REACHED);  // 98 < 100
  EXPECT_EQ(direction, 3u);
  EXPECT_EQ(ResourceRangeTest(Worker(wx - 50, wy)), RESOURCE_FAR);  // 100: not below
  EXPECT_EQ(ResourceRangeTest(Worker(wx - 48, wy - 8)), RESOURCE_FAR);  // 48 + 8 / 4 = 50
  Objects(5, 5) |= OBJECT_RESERVED;
  EXPECT_EQ(ResourceRangeTest(Worker(wx, wy)), RESOURCE_RESERVED);
  Objects(5, 5) = 0;
  EXPECT_EQ(ResourceRangeTest(Worker(wx, wy)), RESOURCE_GONE);
  // A work point off the map reads no cell: gone.
  const uint32_t lost = Worker(10, 10);
  // The point is 30 and 5 away, inside both tests' limits, so it is the cell lookup that answers.
  UnitAt(lost).workX = -20;
  UnitAt(lost).workY = 5;
  EXPECT_EQ(ResourceRangeTest(lost), RESOURCE_GONE);
  EXPECT_EQ(ResourceReachTest(lost), RESOURCE_GONE);
}

TEST_F(WorkContactTest, NearestFootprintCellTakesTheLastOfEqualDistances) {
  gUnitTypes[100].gridWidth = 3;
  gUnitTypes[100].gridHeight = 2;
  const uint32_t b = Spawn(100, 320, 320);  // cells centred at 336, 368, 400 x 336, 368
  int32_t d = 0;
  MapPoint c = NearestFootprintCell(Spawn(0, 368, 300), b, &d);
  EXPECT_EQ(c.x, 368);
  EXPECT_EQ(c.y, 336);
  EXPECT_EQ(d, 36);
  // Straight below the middle of the left two columns: both at 52, the later wins.
  c = NearestFootprintCell(Spawn(0, 352, 420), b, &d);
  EXPECT_EQ(c.x, 368);
  EXPECT_EQ(c.y, 368);
  EXPECT_EQ(d, 52 + 16 / 4);
  // With no rows there is no cell centre to pick, so the building's own position is returned.
  gUnitTypes[100].gridHeight = 0;
  c = NearestFootprintCell(Spawn(0, 0, 0), b);
  EXPECT_EQ(c.x, 320);
  EXPECT_EQ(c.y, 320);
}

TEST_F(WorkContactTest, BuildingContactByGrownFootprint) {
  gUnitTypes[100].gridWidth = 2;
  gUnitTypes[100].gridHeight = 2;
  const uint32_t b = Spawn(100, 320, 320);  // footprint 320-384 both ways
  // The worker's box reaches 10 to the right of its x.
  struct Case {
    int32_t x;
    int32_t expected;
  };
  // Edges that just meet count as touching. At x = 268 the box's right edge is 278, equal to 320 -
  // 42, so it is near; at 267 it is far. The right side mirrors this from 384.
  const Case cases[] = {
      {320 - 42 - 10, CONTACT_NEAR}, {320 - 42 - 11, CONTACT_FAR},
      {320 - 5 - 10, CONTACT_REACHED}, {320 - 5 - 11, CONTACT_NEAR},
      {384 + 5 + 10, CONTACT_REACHED}, {384 + 42 + 11, CONTACT_FAR},
  };
  for (const Case& c : cases) {
    const uint32_t u = Spawn(0, c.x, 350);
    UnitAt(u).target = b;
    uint32_t direction = 0;
    EXPECT_EQ(BuildingContactTest(u, &direction), c.expected) << c.x;
    if (c.expected == CONTACT_REACHED) {
      // 3 points towards greater x and 7 the opposite way.
      EXPECT_EQ(direction, c.x < 320 ? 3u : 7u);
    }
  }
  const uint32_t u = Spawn(0, 300, 350);
  UnitAt(u).target = b;
  UnitAt(b).life = 1u << 2;
  EXPECT_EQ(BuildingContactTest(u), CONTACT_GONE);
  // Target values that name no unit: zero, one past a multiple of 464, and 2048 x 464.
  for (uint32_t target : {0u, 465u, 2048u * 464u}) {
    UnitAt(u).target = target;
    EXPECT_EQ(BuildingContactTest(u), CONTACT_GONE) << target;
  }
}

TEST_F(WorkContactTest, OwnMainBuildingIsTheNearestFinishedOne) {
  const int32_t select[4] = {0, 0, 64, 64};
  // A 64 x 64 rectangle puts each building's centre 32 right of and below its position.
  for (int t : {96, 100, 112, 128, 144}) std::memcpy(gUnitTypes[t].selectRect, select, sizeof select);
  const uint32_t worker = Spawn(0, 1000, 1000);
  MapPoint centre{};
  EXPECT_EQ(FindOwnMainBuilding(worker, &centre), 0u);
  const uint32_t far = Spawn(112, 1500, 968);   // centre 532 away
  const uint32_t other = Spawn(128, 968, 968);  // another owner's
  UnitAt(other).owner = 1;
  const uint32_t plain = Spawn(100, 968, 968);  // no main building
  const uint32_t building = Spawn(144, 800, 968);  // 168 away, unfinished
  UnitAt(building).bag[0] = 1;
  EXPECT_EQ(FindOwnMainBuilding(worker, &centre), far);
  EXPECT_EQ(centre.x, 1532);
  EXPECT_EQ(centre.y, 1000);
  UnitAt(building).bag[0] = 0;
  EXPECT_EQ(FindOwnMainBuilding(worker), building);
  // Equally near: the later in live-list order (the older unit) wins.
  const uint32_t twin = Spawn(96, 1136, 968);  // 168 away, like the other
  // The walk meets the twin first, then the older building at the same 168, which replaces it.
  EXPECT_EQ(FindOwnMainBuilding(worker), building);
  (void)twin;
  (void)plain;
}

}  // namespace
