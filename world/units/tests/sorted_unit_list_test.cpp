/*
 * Checks which units the sorted lists take in, the order they keep them in, and what the radius,
 * point and box queries return at the edges of their ranges. The tests spawn units straight from
 * the pool, rebuild the lists and then compare list members or a drained query with the expected
 * units. The pool, the type table and the lists are globals, so the fixture resets them before
 * each test. Expected orders depend on the sort swapping a pair of equal keys on each pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"

namespace {

// Indexes into gUnitTypes, not move types: SetUp gives types 1 and 2 the move types 1 and 3, and
// type 0 keeps move type 0.
constexpr uint32_t kGround = 0, kBuilding = 1, kSky = 2;

class SortedUnitListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    gUnitTypes[kBuilding].moveType = 1;
    gUnitTypes[kSky].moveType = 3;
    const int32_t box[4] = {-10, -20, 16, 24};
    std::memcpy(gUnitTypes[kGround].collisionRect, box, sizeof box);
    // With the live list empty, this rebuild is what clears the lists left by the test before.
    UnitListsRebuild();
  }

  // Leaves the lists untouched, so a test must rebuild before the unit can be found. A new unit
  // goes to the head of the live list, which makes live order newest first.
  static uint32_t Spawn(int32_t x, int32_t y, uint32_t type = kGround, uint32_t state = 1) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.x = x;
    r.y = y;
    r.state = state;
    return u;
  }

  static std::vector<uint32_t> Members(int list) {
    std::vector<uint32_t> units;
    for (int32_t i = 0; i < gUnitLists[list].count; ++i) units.push_back(gUnitLists[list].items[i].unit);
    return units;
  }

  // Every unit of a radius query with its distance, in the order given.
  static std::vector<std::pair<uint32_t, int32_t>> Drain(uint32_t first) {
    std::vector<std::pair<uint32_t, int32_t>> found;
    // The distance belongs to the unit returned last, so it is read before the loop step moves on.
    for (uint32_t u = first; u != 0; u = NextUnitInRadius()) found.emplace_back(u, UnitQueryDistance());
    return found;
  }
};

TEST_F(SortedUnitListTest, EqualKeysKeepLiveOrderInTheTwiceSortedListAndSwapInTheOthers) {
  const uint32_t a = Spawn(100, 50), b = Spawn(100, 150);  // live order: b, a
  UnitListsRebuild();
  EXPECT_EQ(Members(0), (std::vector<uint32_t>{b, a}));
  EXPECT_EQ(Members(1), (std::vector<uint32_t>{a, b}));
  // Equidistant from the point: the result sort swaps the pair it was handed.
  EXPECT_EQ(Drain(UnitsInRadiusOfPoint(100, 100, 60)), (std::vector<std::pair<uint32_t, int32_t>>{{a, 50}, {b, 50}}));
}

TEST_F(SortedUnitListTest, ListsTakeTheirMembersByClassAndState) {
  // The default state 1 is idle; held has the same code with bit 30 set, which is enough to put it
  // on list 2.
  const uint32_t idle = Spawn(10, 0), walking = Spawn(20, 0, kGround, 10), held = Spawn(30, 0, kGround, 0x40000001);
  // State 72 keeps stepping off list 1 but not off list 2, while 41 keeps gathering off both.
  const uint32_t gathering = Spawn(40, 0, kGround, 41), stepping = Spawn(50, 0, kGround, 72);
  const uint32_t building = Spawn(60, 0, kBuilding), flier = Spawn(70, 0, kSky, 10);
  UnitListsRebuild();
  EXPECT_EQ(Members(0).size(), 7u);
  EXPECT_EQ(Members(1), (std::vector<uint32_t>{idle, walking, held}));
  EXPECT_EQ(Members(2), (std::vector<uint32_t>{walking, held, stepping}));
  EXPECT_EQ(Members(3), (std::vector<uint32_t>{flier}));
  (void)gathering, (void)building;
}

TEST_F(SortedUnitListTest, ARadiusQueryStartsWithTheUnitAndDrainsNearestFirst) {
  const uint32_t c = Spawn(1000, 1000);
  // near is 30 and 40 away along the axes, which the approximate distance makes 47, not 50; far
  // lies at exactly 100 and still counts.
  const uint32_t near = Spawn(1030, 1040), far = Spawn(900, 1000);
  Spawn(1000, 1101);  // inside the x range, outside the y range
  Spawn(1101, 1000);  // outside the x range
  Spawn(1080, 1090);  // in both ranges, 110 away by the distance
  UnitListsRebuild();
  EXPECT_EQ(Drain(UnitsInRadius(c, 100)),
            (std::vector<std::pair<uint32_t, int32_t>>{{c, 0}, {near, 47}, {far, 100}}));
  EXPECT_EQ(NextUnitInRadius(), 0u);
}

TEST_F(SortedUnitListTest, ThePointQueryReachesOneEntryBelowItsRange) {
  Spawn(100, 500);
  const uint32_t moved = Spawn(200, 500);
  const uint32_t at = Spawn(300, 500);
  Spawn(400, 500);
  UnitListsRebuild();
  // The search starts in the middle (300) and stops on 200, below 250; a unit
  // keyed there but moved since the rebuild is found by its current place.
  UnitAt(moved).x = 290;
  EXPECT_EQ(Drain(UnitsInRadiusOfPoint(300, 500, 50)),
            (std::vector<std::pair<uint32_t, int32_t>>{{at, 0}, {moved, 10}}));
}

TEST_F(SortedUnitListTest, TheBoxReachesToPositionPlusWidthAndHeightWithoutTheUnit) {
  const uint32_t u = Spawn(1000, 1000);  // box x 990-1016, y 980 up to 1024
  // right sits on the last x and the last y that count; the four spawned next each miss one edge
  // by 1.
  const uint32_t topLeft = Spawn(990, 980), right = Spawn(1016, 1023);
  Spawn(1000, 1024);
  Spawn(989, 1000);
  Spawn(1017, 1000);
  Spawn(1000, 979);
  UnitListsRebuild();
  EXPECT_EQ(FirstUnitInBox(gUnitLists[1], u), topLeft);
  EXPECT_EQ(gUnitLists[1].resultCount, 2);
  EXPECT_EQ(gUnitLists[1].results[1].unit, right);
}

TEST_F(SortedUnitListTest, UnitsOffTheListAndEmptyListsGetNothing) {
  const uint32_t flier = Spawn(500, 500, kSky, 10), building = Spawn(500, 500, kBuilding);
  const uint32_t gathering = Spawn(500, 500, kGround, 44), stepping = Spawn(500, 500, kGround, 73);
  Spawn(500, 505);
  UnitListsRebuild();
  // The plain unit at (500, 505) keeps list 1 from being empty, so these zeros come from an index
  // of -1 and not from the count test.
  for (uint32_t u : {flier, building, gathering, stepping}) EXPECT_EQ(FirstUnitInBox(gUnitLists[1], u), 0u);
  EXPECT_EQ(FirstUnitInBox(gUnitLists[3], flier), 0u);  // alone on its list

  // The pool starts over, so late gets the slot flier had. List 0 still holds an index for that
  // slot from the last full rebuild, and its zero count is what stops the query.
  SetUp();
  const uint32_t late = Spawn(0, 0);  // created after the rebuild
  EXPECT_EQ(gUnitLists[0].count, 0);
  EXPECT_EQ(UnitsInRadius(late, 100), 0u);
  EXPECT_EQ(UnitsInRadiusOfPoint(0, 0, 100), 0u);
  EXPECT_EQ(NextUnitInRadius(), 0u);
  EXPECT_EQ(FirstUnitInBox(gUnitLists[1], late), 0u);
}

}  // namespace
