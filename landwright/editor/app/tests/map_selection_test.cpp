/*
 * Checks the editor's selection of units, the teams built from it, and the trigger locations drawn
 * on the map. The unit tests place units through the pool, select them with a rectangle and then
 * follow the selected flag into team slots or deletion. Teams and locations live in the global
 * trigger block, which the fixture resets for each test together with the world. The location
 * tests work on slot numbers and read the rectangles back in sorted order.
 */
#include "landwright/editor/app/map_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "scripting/triggers/trigger_block.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kType = 3;

class MapSelectionTest : public ::testing::Test {
 protected:
  MapSelectionTest() {
    EmptyWorld(64, 64);
    TriggerBlockReset();
    UnitTypeRecord& t = gUnitTypes[kType];
    // An offset and a size again: a unit at 100 can be selected from 90 to 110.
    t.selectRect[0] = t.selectRect[1] = -10;
    t.selectRect[2] = t.selectRect[3] = 20;
  }
  // Live units at the points, in list order: each new unit goes to the head.
  static uint32_t Place(int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitAt(u).type = kType;
    UnitAt(u).x = x;
    UnitAt(u).y = y;
    return u;
  }
  static bool IsSelected(uint32_t u) { return (UnitAt(u).selection & UNIT_EDITOR_SELECTED) != 0; }
  // Marks the slot as used before returning, so the next call finds another one, and keeps
  // teamCount in step. A free slot must exist and the name must fit, as neither is checked.
  static int32_t NewTeam(const char* name) {
    const int32_t slot = TriggerFirstFreeTeam();
    gTriggerBlock.teams[slot].inUse = 1;
    std::strcpy(gTriggerBlock.teams[slot].name, name);
    ++gTriggerBlock.teamCount;
    return slot;
  }
};

TEST_F(MapSelectionTest, RubberBandsSelectTheSameUnitsInEitherDirectionAndShiftAdds) {
  const uint32_t a = Place(100, 100), b = Place(200, 100), c = Place(400, 400);
  SelectUnitsIn({215, 150, 95, 95}, false);  // bottom-right to top-left, edges touching
  EXPECT_TRUE(IsSelected(a));
  EXPECT_TRUE(IsSelected(b));
  EXPECT_FALSE(IsSelected(c));
  SelectUnitsIn({95, 95, 215, 150}, false);
  EXPECT_TRUE(IsSelected(a) && IsSelected(b) && !IsSelected(c));
  // This tiny rectangle meets only c, whose box starts at 400 - 10 = 390. With true the earlier
  // selection stays, with false it is dropped first.
  SelectUnitsIn({390, 390, 391, 391}, true);
  EXPECT_TRUE(IsSelected(a) && IsSelected(b) && IsSelected(c));
  SelectUnitsIn({390, 390, 391, 391}, false);
  EXPECT_TRUE(!IsSelected(a) && !IsSelected(b) && IsSelected(c));
  EXPECT_EQ(SelectedUnitCount(), 1);
}

TEST_F(MapSelectionTest, SetTeamKeepsTheFirstSixtyFourInListOrder) {
  EXPECT_FALSE(SetTeamFromSelection(0));  // no team in use
  NewTeam("Raiders");
  const int32_t slot = NewTeam("Guards");
  // New units go to the head of the list, so the team gets the 64 placed last and the first six,
  // at x 10 to 160, are left out.
  for (int32_t i = 0; i < 70; ++i) Place(10 + i * 30, 10);
  SelectUnitsIn({0, 0, 4000, 100}, false);
  ASSERT_TRUE(SetTeamFromSelection(1));
  const TriggerTeam& team = gTriggerBlock.teams[slot];
  EXPECT_EQ(team.memberCount, TEAM_SLOTS);
  uint32_t u = gMapHeaderBlock.unitLive;
  for (int32_t i = 0; i < TEAM_SLOTS; ++i, u = UnitAt(u).next)
    EXPECT_EQ(team.members[i], static_cast<int32_t>(u / UNIT_RECORD_SIZE)) << i;
  // The selection goes to the second team, so the first one stays empty.
  EXPECT_EQ(gTriggerBlock.teams[0].memberCount, 0);
}

TEST_F(MapSelectionTest, DeleteEmptiesTheTeamSlotsOfRemovedUnits) {
  const uint32_t a = Place(100, 100), b = Place(300, 300), c = Place(500, 500);
  const int32_t slot = NewTeam("Guards");
  TriggerTeam& team = gTriggerBlock.teams[slot];
  team.members[0] = static_cast<int32_t>(a / UNIT_RECORD_SIZE);
  team.members[1] = static_cast<int32_t>(b / UNIT_RECORD_SIZE);
  team.members[2] = static_cast<int32_t>(c / UNIT_RECORD_SIZE);
  team.memberCount = 3;
  SelectUnitsIn({290, 290, 310, 310}, false);
  DeleteSelectedUnits();
  EXPECT_EQ(team.members[0], static_cast<int32_t>(a / UNIT_RECORD_SIZE));
  // The freed slot becomes 0 and the members behind it keep their places, so code that reads a
  // team has to step over gaps.
  EXPECT_EQ(team.members[1], 0);
  EXPECT_EQ(team.members[2], static_cast<int32_t>(c / UNIT_RECORD_SIZE));
  EXPECT_EQ(team.memberCount, 2);
  EXPECT_EQ(SelectedUnitCount(), 0);
}

TEST_F(MapSelectionTest, ATeamFromAFileSelectsOnlyMembersThatNameUnitsOfThePool) {
  const uint32_t a = Place(100, 100), b = Place(300, 100);
  const int32_t slot = NewTeam("Loaded");
  TriggerTeam& team = gTriggerBlock.teams[slot];
  // The four values in the middle name no unit of the pool. Used as record numbers they would lead
  // to memory outside it, so they must be skipped before a record is touched.
  const int32_t members[] = {static_cast<int32_t>(a / UNIT_RECORD_SIZE), 2048, -1, INT32_MIN, 0x7fffffff,
                             static_cast<int32_t>(b / UNIT_RECORD_SIZE)};
  std::copy(std::begin(members), std::end(members), team.members);
  // The count is 2 although b stands in the sixth slot, so the selection has to look through the
  // slots and not stop after memberCount.
  team.memberCount = 2;
  // The copy is taken before the selection. Once the two selection fields are set back to 0, a
  // remaining difference would mean a stray write.
  const std::vector<uint8_t> pool(reinterpret_cast<const uint8_t*>(gUnitPool),
                                  reinterpret_cast<const uint8_t*>(gUnitPool) + sizeof gUnitPool);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SelectTeamUnits(slot, x, y));
  EXPECT_TRUE(IsSelected(a) && IsSelected(b));
  EXPECT_EQ(SelectedUnitCount(), 2);
  // The returned point is the middle of the two units: (100 + 300) / 2 = 200.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  UnitAt(a).selection = UnitAt(b).selection = 0;
  EXPECT_EQ(std::memcmp(pool.data(), gUnitPool, sizeof gUnitPool), 0) << "nothing else in the pool was written";
}

TEST_F(MapSelectionTest, LocationsAreMadeMovedAndDeletedByCells) {
  const int32_t slot = CreateLocation(64, 96, "Location");
  ASSERT_EQ(slot, 0);
  // A new location is one cell of 32 by 32 pixels from the given corner.
  EXPECT_EQ(GetLocationRect(slot), (MapRect{64, 96, 96, 128}));
  EXPECT_STREQ(gTriggerBlock.locations[slot].name, "Location 1");
  EXPECT_EQ(gTriggerBlock.locationCount, 1u);
  MoveLocation(slot, 32, -32);
  EXPECT_EQ(GetLocationRect(slot), (MapRect{96, 64, 128, 96}));
  // Dragging the left edge leftwards moves the stored right and bottom edges.
  SetLocationCorner2(slot, 32 + 32, 64 + 32);
  EXPECT_EQ(GetLocationRect(slot), (MapRect{64, 64, 96, 96}));
  // The stored left edge is still 96 while the right edge is now 64. Edges may be stored crossed,
  // and GetLocationRect puts them in order, so code that reads the fields directly must not expect
  // left to be smaller.
  EXPECT_EQ(gTriggerBlock.locations[slot].left, 96);
  EXPECT_TRUE(DeleteLocation(slot));
  // Deleting an empty slot fails and must not lower the count again.
  EXPECT_FALSE(DeleteLocation(slot));
  EXPECT_EQ(gTriggerBlock.locationCount, 0u);
}

TEST_F(MapSelectionTest, NoSixtyFifthLocationAndNamesAreCut) {
  for (int32_t i = 0; i < TRIGGER_LOCATIONS; ++i) ASSERT_EQ(CreateLocation(0, 0, "L"), i);
  EXPECT_EQ(CreateLocation(0, 0, "L"), -1);
  // 30 bytes, then a two-byte character that would end past byte 31.
  std::string name(30, 'a');
  // The name is now 34 bytes long. A plain cut after 31 would keep half of a character, so the
  // whole character goes and 30 bytes remain.
  name += "\xB0\xA1\xB0\xA1";
  RenameLocation(5, name);
  EXPECT_EQ(std::string(gTriggerBlock.locations[5].name), std::string(30, 'a'));
}

TEST_F(MapSelectionTest, HoverCursorsByTheFivePixelMargins) {
  ASSERT_EQ(CreateLocation(0, 0, "L"), 0);
  SetLocationCorner1(0, 100, 100);
  SetLocationCorner2(0, 200, 200);
  const struct {
    int32_t x, y;
    LocationCursor cursor;
    // Mode 0 goes with the resize cursors, 1 with moving the whole location and 2 with no location
    // under the mouse.
    int32_t mode;
  } cases[] = {
      {105, 105, LocationCursor::SizeNWSE, 0}, {195, 195, LocationCursor::SizeNWSE, 0},
      {105, 195, LocationCursor::SizeNESW, 0}, {195, 105, LocationCursor::SizeNESW, 0},
      {150, 100, LocationCursor::SizeNS, 0},   {150, 196, LocationCursor::SizeNS, 0},
      {100, 150, LocationCursor::SizeWE, 0},   {106, 150, LocationCursor::SizeAll, 1},
      {150, 150, LocationCursor::SizeAll, 1},  {99, 150, LocationCursor::Arrow, 2},
      {201, 201, LocationCursor::Arrow, 2},
  };
  for (const auto& c : cases) {
    const LocationHover h = HoverLocation(c.x, c.y);
    EXPECT_EQ(h.cursor, c.cursor) << c.x << "," << c.y;
    EXPECT_EQ(h.mode, c.mode) << c.x << "," << c.y;
  }
  // The strict test leaves out the edge itself, although hovering at x 100 still gives a resize
  // cursor.
  EXPECT_EQ(LocationStrictlyAt(100, 150), -1);
  EXPECT_EQ(LocationStrictlyAt(101, 150), 0);
}

}  // namespace
