/*
 * Checks which units a click, a box and the Shift and Ctrl variants select, which unit becomes
 * primary, and what is left when nothing can be picked. A test adds units, sets fog or a modifier
 * key, and then Drag or Click runs BoxSelect; the checks read the selection bits, gPrimaryUnit,
 * gSelectedCount and the log of the fakes. The order of the Add calls is part of each setup, since
 * list order settles ties, the limit of 14 and the next primary. The last test goes through the
 * installed hook tables instead and has to put them back itself.
 */
#include "game/input/selection/placement_preview.h"
#include "game/input/selection/selection_install.h"
#include "game/input/selection/tests/selection_fixture.h"
#include "game/render/render_calls.h"
#include "game/session/map_container_hooks.h"
#include "world/services/game_hooks.h"

namespace selection_test {
namespace {

using Selection = SelectionWorld;

// All three boxes reach 8 pixels each way and so contain the point (300, 301). The first unit wins
// although its score of 1 is the lowest, so a click goes by list order and not by score.
TEST_F(Selection, AClickOnThreeStackedOwnUnitsTakesTheFirstInListOrder) {
  const uint32_t a = Add(kWorker, kMe, 300, 300, 1);
  Add(kWorker, kMe, 301, 300, 50);
  Add(kSoldier, kMe, 300, 302, 90);
  Click(300, 301);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{a});
  EXPECT_EQ(gPrimaryUnit, a);
  EXPECT_EQ(gSelectedCount, 1u);
}

TEST_F(Selection, ABoxsPrimaryIsTheBestScoreTiesKeepingTheEarlier) {
  const uint32_t a = Add(kWorker, kMe, 100, 100, 5);
  const uint32_t b = Add(kWorker, kMe, 140, 100, 40);
  const uint32_t c = Add(kWorker, kMe, 180, 100, 40);
  // Both units have 40 hit points and get the same extra 3, each in a different field. They are
  // expected to tie, and b wins because it comes before c.
  UnitAt(b).op = 3;
  UnitAt(c).vp = 3;
  Drag(80, 80, 200, 120);
  EXPECT_EQ(SelectedUnits(), (std::vector<uint32_t>{a, b, c}));
  EXPECT_EQ(gPrimaryUnit, b);
  EXPECT_EQ(gSelectedCount, 3u);
  // Scores of 0 still leave a selected unit as primary.
  for (uint32_t u : {a, b, c}) UnitAt(u) .maxHp = 0, UnitAt(u).op = UnitAt(u).vp = 0;
  // Stands inside the box, which ends at x 200, but is passed over because own units are there
  // too. With all own scores at 0 the first in the list, a, becomes primary.
  const uint32_t foe = Add(kSoldier, kFoe, 190, 100);
  Drag(80, 80, 200, 120);
  EXPECT_FALSE(Selected(foe));
  EXPECT_EQ(gPrimaryUnit, a);
}

// Works down the order of preference by moving the current winner out of the box each time: own
// unit, enemy unit, own building, enemy building. The world is 2048 pixels wide, so x 1000 and
// 2000 are still on the map.
TEST_F(Selection, OwnUnitsWinOverEnemiesAndEnemyUnitsOverBuildings) {
  const uint32_t foe = Add(kSoldier, kFoe, 100, 100);
  const uint32_t mine = Add(kWorker, kMe, 120, 100);
  const uint32_t hall = Add(kHall, kFoe, 200, 100);
  Drag(80, 80, 240, 140);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{mine});
  // Without the own unit: the enemy unit alone, not its building.
  UnitAt(mine).x = 1000;
  Drag(80, 80, 240, 140);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{foe});
  EXPECT_EQ(gPrimaryUnit, foe);
  EXPECT_EQ(gSelectedCount, 1u);
  // Buildings only: the own one before the other player's.
  UnitAt(foe).x = 1000;
  // Added after the enemy hall, so it wins by its owner and not by its place in the list.
  const uint32_t ownHall = Add(kHall, kMe, 220, 120);
  Drag(80, 80, 240, 140);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{ownHall});
  UnitAt(ownHall).x = 2000;
  Drag(80, 80, 240, 140);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{hall});
}

TEST_F(Selection, ABoxOverTwentyOwnUnitsTakesTheFirstFourteen) {
  std::vector<uint32_t> units;
  // Two rows of ten, from x 100 to 280 at y 100 and 120, all inside the box. The limit of 14
  // therefore takes the whole first row and four of the second.
  for (int i = 0; i < 20; ++i) units.push_back(Add(kWorker, kMe, 100 + 20 * (i % 10), 100 + 20 * (i / 10)));
  Drag(80, 80, 300, 140);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>(units.begin(), units.begin() + 14));
  EXPECT_EQ(gSelectedCount, 14u);
}

TEST_F(Selection, NothingPickableKeepsTheSelection) {
  const uint32_t mine = Add(kWorker, kMe, 100, 100);
  Click(100, 100);
  ASSERT_EQ(gPrimaryUnit, mine);
  // A page other than 0 shows whether the panel was touched: the modeReset fake would set it back
  // to 0.
  gFakes.page = 2;
  Drag(400, 400, 500, 500);  // empty ground
  const uint32_t hidden = Add(kSoldier, kFoe, 600, 600);
  Fog(600, 600, FOG_EXPLORED);  // remembered, not in sight, fog option on
  Drag(580, 580, 620, 620);
  const uint32_t out = Add(kWorker, kMe, 800, 800);
  // The flag is added to LIFE_IN_PLAY, and the cell is in sight, so being out of the world is the
  // only thing that keeps this own unit from being picked.
  UnitAt(out).life |= LIFE_OUT_OF_WORLD;
  Click(800, 800);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{mine});
  EXPECT_EQ(gPrimaryUnit, mine);
  EXPECT_EQ(gFakes.page, 2u);
  EXPECT_FALSE(Selected(hidden));
  // With the fog option off a remembered cell is enough.
  SetFogOption(0);
  // The same box that found nothing before now replaces the old selection, with the fog option as
  // the only difference.
  Drag(580, 580, 620, 620);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{hidden});
}

TEST_F(Selection, ShiftClickRemovesAndThePrimaryPassesOnInListOrder) {
  const uint32_t a = Add(kWorker, kMe, 100, 100, 1);
  const uint32_t b = Add(kWorker, kMe, 140, 100, 99);
  const uint32_t c = Add(kWorker, kMe, 180, 100, 1);
  Drag(80, 80, 200, 120);
  ASSERT_EQ(gPrimaryUnit, b);
  gFakes.shift = true;
  gTargetingMode = 5;
  // The first Drag has already logged calls; clearing the log leaves just those of the Shift-click
  // for the exact comparison below.
  gFakes.log.clear();
  Click(140, 100);
  EXPECT_EQ(SelectedUnits(), (std::vector<uint32_t>{a, c}));
  // b was primary with a score of 99. Of the two units left, both scoring 1, a comes first in the
  // list.
  EXPECT_EQ(gPrimaryUnit, a);
  EXPECT_EQ(gSelectedCount, 2u);
  EXPECT_EQ(gTargetingMode, 0u);
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"mode reset", "build buttons"}));
  // Shift-click adds it back; the primary stays.
  Click(140, 100);
  EXPECT_EQ(SelectedUnits(), (std::vector<uint32_t>{a, b, c}));
  EXPECT_EQ(gPrimaryUnit, a);
  // A Shift box adds own units that are not selected, up to 14.
  for (int i = 0; i < 15; ++i) Add(kSoldier, kMe, 100 + 10 * i, 300);
  // Fifteen soldiers stand in this box, but three units are already selected, so only eleven more
  // fit: 3 + 11 = 14.
  Drag(80, 280, 300, 320);
  EXPECT_EQ(gSelectedCount, 14u);
  EXPECT_EQ(SelectedUnits().size(), 14u);
  // With an enemy primary Shift changes nothing.
  gFakes.shift = false;
  const uint32_t foe = Add(kSoldier, kFoe, 500, 500);
  // Shift is off here, so the click replaces the fourteen own units with the enemy, which becomes
  // the primary the next Shift-click meets.
  Click(500, 500);
  gFakes.shift = true;
  Click(100, 100);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{foe});
}

TEST_F(Selection, DoubleClickTakesTheTypeOnScreenNeverInExploredOnlyCells) {
  for (uint32_t fog : {1u, 0u}) {
    SCOPED_TRACE(fog);
    SetUp();
    // Has to follow SetUp, which turns the option on again.
    SetFogOption(fog);
    std::vector<uint32_t> mine;
    for (int i = 0; i < 20; ++i) mine.push_back(Add(kWorker, kMe, 40 + 32 * i, 100));
    const uint32_t remembered = mine[1];
    // The workers stand 32 pixels apart, one to a cell, so this takes only the second one's cell
    // out of sight: x 72 is cell 2, while its neighbours are in cells 1 and 3.
    Fog(UnitAt(remembered).x, 100, FOG_EXPLORED);
    const uint32_t soldier = Add(kSoldier, kMe, 60, 140);
    const uint32_t foe = Add(kWorker, kFoe, 80, 140);
    const uint32_t offScreen = Add(kWorker, kMe, 40, 560);  // below the panel top
    const uint32_t marked = Add(kWorker, kMe, 300, 200);
    UnitAt(marked).life |= LIFE_SUMMONED;
    // Ctrl-click stands in for the double click.
    gFakes.ctrl = true;
    Click(40 + 32 * 5, 100);
    EXPECT_EQ(gPrimaryUnit, mine[5]);
    EXPECT_EQ(gSelectedCount, 14u);
    EXPECT_FALSE(Selected(remembered));
    for (uint32_t u : {soldier, foe, offScreen, marked}) EXPECT_FALSE(Selected(u));
    // The limit is filled by the first worker and numbers 2 to 14, skipping the remembered one: 1
    // + 13 = 14. The clicked worker, number 5, is primary although others come before it in the
    // list.
    std::vector<uint32_t> expected{mine[0]};
    for (int i = 2; i < 15; ++i) expected.push_back(mine[i]);
    EXPECT_EQ(SelectedUnits(), expected);
  }
}

TEST_F(Selection, CtrlClickOnAnotherPlayersUnitSelectsItOnlyWithoutAPrimary) {
  const uint32_t mine = Add(kWorker, kMe, 100, 100);
  const uint32_t foe = Add(kWorker, kFoe, 300, 300);
  Click(100, 100);
  // Set after the first click, so that one is a plain selection which gives the player a primary
  // unit.
  gFakes.ctrl = true;
  Click(300, 300);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{mine});
  SelectionClear();
  Click(300, 300);
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{foe});
  EXPECT_EQ(gPrimaryUnit, foe);
}

TEST_F(Selection, ClearRemoveAndRecount) {
  const uint32_t a = Add(kWorker, kMe, 100, 100);
  const uint32_t b = Add(kWorker, kMe, 140, 100);
  Drag(80, 80, 200, 120);
  gTargetingMode = 6;
  gCursorOrder = 4;
  gFakes.log.clear();
  SelectionClear();
  EXPECT_TRUE(SelectedUnits().empty());
  EXPECT_EQ(gPrimaryUnit, 0u);
  EXPECT_EQ(gSelectedCount, 0u);
  EXPECT_EQ(gTargetingMode, 0u);
  EXPECT_EQ(gCursorOrder, 0u);
  // Only the list clear is logged, not a mode reset, so SelectionClear zeroes the targeting mode
  // and cursor order itself and does not leave that to the panel call.
  EXPECT_EQ(gFakes.log, std::vector<std::string>{"list clear"});
  // The selected bit is set by hand, which leaves the count at 0 until SelectionRecount rebuilds
  // it from the bits. The 3 is a group value sharing the same field, which SelectionRemove must
  // leave alone.
  UnitAt(a).selection |= SELECTION_SELECTED | 3;
  UnitAt(b).selection |= SELECTION_SELECTED;
  SelectionRecount();
  EXPECT_EQ(gSelectedCount, 2u);
  // Removing a unit that is not primary keeps the primary; the group bits stay.
  gPrimaryUnit = b;
  SelectionRemove(a);
  EXPECT_EQ(gSelectedCount, 1u);
  EXPECT_EQ(UnitAt(a).selection, 3u);
  EXPECT_EQ(gPrimaryUnit, b);
  // Removing the last one leaves no primary; offsets outside the pool are ignored.
  SelectionRemove(b);
  EXPECT_EQ(gPrimaryUnit, 0u);
  EXPECT_EQ(gSelectedCount, 0u);
  // Units are named by their byte offset in the pool. The three values are the offset for no unit,
  // one that falls inside a record, and the first one past the end of the pool.
  for (uint32_t bad : {0u, 5u, UNIT_POOL_SLOTS * UNIT_RECORD_SIZE}) SelectionRemove(bad);
}

}  // namespace
}  // namespace selection_test

namespace selection_test {
namespace {

TEST_F(Selection, InstalledForTheWorldTheFrameAndTheMapLoad) {
  // SelectionInstall writes into these global tables, and the fixture's TearDown does not restore
  // them. The copies go back at the end of the test; the checks use EXPECT, which carries on after
  // a failure, so the restoring lines are still reached.
  const WorldGameHooks world = gWorldGameHooks;
  const RenderFrameCalls frame = gRenderFrameCalls;
  const MapContainerHooks container = gMapContainerHooks;
  SelectionInstall();
  const uint32_t a = Add(kWorker, kMe, 100, 100);
  const uint32_t b = Add(kWorker, kMe, 140, 100);
  Drag(80, 80, 200, 120);
  gWorldGameHooks.selectionRemove(a);
  EXPECT_EQ(gWorldGameHooks.selectionCount(), 1);
  // The selected bit is set before the hook is called; the hook is then expected to bring the
  // count up to date.
  UnitAt(a).selection |= SELECTION_SELECTED;
  gWorldGameHooks.selectionAdd(a);
  EXPECT_EQ(gSelectedCount, 2u);
  EXPECT_EQ(gPrimaryUnit, b) << "a primary unit stays";
  // A selection a trigger makes from nothing: its first unit is the primary
  // one, so the panel shows its commands.
  gMapContainerHooks.selectionClear();
  // b is added first although a comes earlier in the list, so the primary follows the order of the
  // calls here.
  for (uint32_t u : {b, a}) {
    UnitAt(u).selection |= SELECTION_SELECTED;
    gWorldGameHooks.selectionAdd(u);
  }
  EXPECT_EQ(gPrimaryUnit, b);
  EXPECT_EQ(gSelectedCount, 2u);
  // Marker, drag box and hover are all put in use first, so that the clear has something to undo.
  gOrderMarker.frame = 2;
  gDragBox.active = true;
  gHoverKind = HOVER_OTHER;
  gMapContainerHooks.interfaceStateClear();
  EXPECT_GE(gOrderMarker.frame, 8u);
  EXPECT_FALSE(gDragBox.active);
  EXPECT_EQ(gHoverKind, 0u);
  gMapContainerHooks.selectionClear();
  EXPECT_TRUE(SelectedUnits().empty());
  EXPECT_EQ(gRenderFrameCalls.orderMarkerDraw, &OrderMarkerDraw);
  // The panel's requests are the issuers' to send; nothing gives the world's
  // requests behind their back.
  Drag(80, 80, 200, 120);
  PanelButtonExecute({170 + 33, 0, 0, 0, 0, 0, 0, 0});
  // The issuer entries are fakes that only log, so a hold flag on either unit could only come from
  // the panel code changing the world directly.
  for (uint32_t u : {a, b}) EXPECT_FALSE(UnitAt(u).life & LIFE_HOLD_POSITION);
  gWorldGameHooks = world;
  gRenderFrameCalls = frame;
  gMapContainerHooks = container;
}

}  // namespace
}  // namespace selection_test
