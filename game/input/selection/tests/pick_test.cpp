/*
 * Checks what a point or a rectangle on the map picks: a unit, a corpse, a map object or, through
 * HoverUpdate, a hover kind. Each test adds units to the fixture's pool, changes their owner, fog,
 * life or list links, and asks the pick functions for the winner. Ties are settled by the order in
 * which units were added, so the order of the Add calls is part of several tests.
 */
#include "game/input/selection/map_mouse.h"
#include "game/input/selection/tests/selection_fixture.h"

namespace selection_test {
namespace {

using Pick = SelectionWorld;

TEST_F(Pick, PickableRules) {
  struct Case {
    const char* name;
    uint32_t fogOption, fog, life, type;
    int32_t x;
    bool pickable;
  };
  // The map is 64 cells of 32 pixels wide, so its last column ends at pixel 2047 and the x of the
  // last case, 2053, lies outside it.
  const Case cases[] = {
      {"seen", 1, FOG_EXPLORED | FOG_VISIBLE, LIFE_IN_PLAY, kWorker, 100, true},
      {"out of the world", 1, FOG_EXPLORED | FOG_VISIBLE, LIFE_OUT_OF_WORLD, kWorker, 100, false},
      {"remembered, fog on", 1, FOG_EXPLORED, LIFE_IN_PLAY, kWorker, 100, false},
      {"remembered, fog off", 0, FOG_EXPLORED, LIFE_IN_PLAY, kWorker, 100, true},
      {"in sight, never explored", 0, FOG_VISIBLE, LIFE_IN_PLAY, kWorker, 100, false},
      {"type 170", 1, FOG_EXPLORED | FOG_VISIBLE, LIFE_IN_PLAY, 170, 100, false},
      {"cell off the map", 1, FOG_EXPLORED | FOG_VISIBLE, LIFE_IN_PLAY, kWorker, 64 * 32 + 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case; otherwise the pickable unit of the first case would still stand
    // at the same place and be found.
    SetUp();
    SetFogOption(c.fogOption);
    const uint32_t u = Add(c.type, kFoe, c.x, 100);
    // Off the map there is no fog cell to set.
    if (c.x < 64 * 32) Fog(c.x, 100, c.fog);
    UnitAt(u).life = c.life;
    EXPECT_EQ(UnitPickable(u), c.pickable);
    EXPECT_EQ(UnitInPickRect({c.x - 2, 98, c.x + 2, 102}) != 0, c.pickable);
  }
  EXPECT_FALSE(UnitPickable(0));
  EXPECT_FALSE(UnitPickable(7));
}

TEST_F(Pick, FirstOwnUnitElseTheLastOtherUnitThenOwnThenOtherBuilding) {
  const uint32_t foeHall = Add(kHall, kFoe, 100, 100);
  EXPECT_EQ(UnitInPickRect({100, 100, 100, 100}), foeHall);
  // From here each step adds a candidate that outranks the earlier ones, so the expected unit
  // changes while the rectangle stays the same.
  const uint32_t ownHall = Add(kHall, kMe, 110, 100);
  EXPECT_EQ(UnitInPickRect({100, 100, 100, 100}), ownHall);
  Add(kWorker, kFoe, 100, 100);
  const uint32_t lastFoe = Add(kWorker, kAlly, 102, 100);
  EXPECT_EQ(UnitInPickRect({100, 100, 100, 100}), lastFoe);
  const uint32_t mine = Add(kWorker, kMe, 101, 100);
  // A second own unit, added later, must not displace the first; among the others it was the last
  // that won.
  Add(kWorker, kMe, 100, 101);
  EXPECT_EQ(UnitInPickRect({100, 100, 100, 100}), mine);
  // The box's edges count: the worker's box runs from x - 8 to x + 8.
  EXPECT_EQ(UnitInPickRect({109, 92, 120, 92}), mine);
  // The own worker at x 101 ends at 109 and the ally at 102 ends at 110, so from 111 on only the
  // halls' larger boxes are met. In the next check y 91 is one pixel above the workers' boxes.
  EXPECT_EQ(UnitInPickRect({111, 92, 120, 92}), ownHall);
  EXPECT_EQ(UnitInPickRect({109, 91, 120, 91}), ownHall);
  gFakes.eventX = 101;
  gFakes.eventY = 100;
  EXPECT_EQ(UnitAtEventPoint(), mine);
  Pointer(101, 100);
  EXPECT_EQ(UnitUnderPoint(), mine);
}

TEST_F(Pick, ListsThatLeaveThePoolAreNeverFollowed) {
  const uint32_t a = Add(kWorker, kFoe, 100, 100);
  UnitAt(a).next = 12345;  // not a record's offset
  const uint32_t b = Add(kWorker, kFoe, 300, 300);
  EXPECT_EQ(UnitInPickRect({0, 0, 2000, 2000}), a);
  UnitAt(a).next = b;
  UnitAt(b).next = a;  // a cycle
  // The two records now point at each other, so a walk that waited for the end of the list would
  // hang here, and so would the clear and the recount below.
  EXPECT_EQ(UnitInPickRect({0, 0, 2000, 2000}), b);
  SelectionClear();
  SelectionRecount();
  EXPECT_EQ(gSelectedCount, 0u);
}

TEST_F(Pick, CorpseAtEventPoint) {
  const uint32_t dead = Add(kWorker, kFoe, 100, 100);
  const uint32_t hall = Add(kHall, kFoe, 100, 100);
  const uint32_t dying = Add(kWorker, kFoe, 100, 100);
  // The list ends up as dying, hall, dead. The search therefore meets a unit not yet dead and a
  // dead building before it reaches the one corpse that counts.
  for (uint32_t u : {dead, hall, dying}) UnitToDying(u);  // each to the head of the dying list
  UnitAt(hall).life |= LIFE_DEAD;
  UnitAt(dead).life |= LIFE_DEAD;
  gFakes.eventX = gFakes.eventY = 100;
  EXPECT_EQ(CorpseAtEventPoint(), dead);
  gFakes.eventX = 300;
  EXPECT_EQ(CorpseAtEventPoint(), 0u);
}

TEST_F(Pick, MapObjectUnderPointerAndTheItemOnABuildingsCell) {
  const uint32_t object = MapObjectAlloc();
  MapObjectAt(object).x = 3 * 32;
  MapObjectAt(object).y = 4 * 32;
  MapObjectAt(object).item = 7;
  gViewX = 40;
  // The view starts at map x 40, so screen x 87 is map x 127, the last pixel of column 3.
  Pointer(3 * 32 + 31 - 40, 4 * 32 + 2);
  EXPECT_EQ(MapObjectUnderPointer(), object);
  // An explored cell that is out of sight hides the object.
  Fog(3 * 32, 4 * 32, FOG_EXPLORED);
  EXPECT_EQ(MapObjectUnderPointer(), 0u);
  Fog(3 * 32, 4 * 32, FOG_EXPLORED | FOG_VISIBLE);
  // Map x is -60 here, left of the map.
  Pointer(-100, 5);
  EXPECT_EQ(MapObjectUnderPointer(), 0u);
  // Over a building standing on the item's cell: the item, at the pointer.
  const uint32_t hall = Add(kHall, kFoe, 3 * 32 + 16, 4 * 32 + 16);
  Pointer(3 * 32 + 5 - 40, 4 * 32 + 6);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_MAP_OBJECT);
  EXPECT_EQ(gHoverObject, object);
  EXPECT_EQ(gTooltipX, 3 * 32 + 5 - 40);
  EXPECT_EQ(gTooltipY, 4 * 32 + 6);
  MapObjectFree(object);
  // The pointer has not moved; with the item gone the building beneath it is found.
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_OTHER);
  EXPECT_EQ(gHoverObject, hall);
}

TEST_F(Pick, HoverKindsFirstMatchWins) {
  gFakes.buttons = {{424, 77, 0, 600, 500, 40, 40, 0}};
  const uint32_t ally = Add(kWorker, kAlly, 100, 100);
  const uint32_t mine = Add(kWorker, kMe, 200, 100);
  // The two areas overlap: the minimap is x below 50, the panel y from 480 down. The point (10,
  // 500) lies in both and must count as minimap, and the button at (600, 500) must win over the
  // panel it lies on.
  gSelectionLayoutCalls.inMinimap = [](int32_t x, int32_t) { return x < 50; };
  gSelectionLayoutCalls.minimapOrigin = [](int32_t* x, int32_t* y) { *x = 4, *y = 440; };
  gSelectionLayoutCalls.overInterfacePanel = [](int32_t, int32_t y) { return y >= 480; };
  Pointer(610, 510);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, 17u);
  EXPECT_EQ(gHoverObject, 77u);
  EXPECT_EQ(gHoverButtonId, 424);
  // Over a button the tooltip takes the button's own corner, not the pointer at 610.
  EXPECT_EQ(gTooltipX, 600);
  Pointer(10, 500);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_MINIMAP);
  EXPECT_EQ(gHoverButtonId, -1);
  EXPECT_EQ(gTooltipY, 440);
  Pointer(300, 500);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_PANEL);
  Pointer(100, 100);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_ALLIED);
  EXPECT_EQ(gHoverObject, ally);
  Pointer(200, 100);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_OWN);
  EXPECT_EQ(gHoverObject, mine);
  Pointer(300, 300);
  HoverUpdate();
  EXPECT_EQ(gHoverKind, HOVER_MAP);
  EXPECT_EQ(gHoverObject, 0u);
}

}  // namespace
}  // namespace selection_test
