// The input step and the mouse dispatch: the lock, each event code's takers
// in order, the targeting modes, the drag box and the double clicks.
#include "game/input/game_input.h"

#include "game/input/tests/input_fixture.h"

namespace inputtest {
namespace {

using GameInputTest = InputFixture;
using Log = std::vector<std::string>;

// With the lock set, the left press stops at the panel although panelTakes is false, the right
// press leaves no line at all, and the minimapDragFollow and mapMouseInput steps do not run.
TEST_F(GameInputTest, ALockedInputPassesOnlyF10EscAndPanelClicks) {
  gInputLock = 1;
  // An order mode is pending, so a left press that got past the panel would issue order 5. The
  // zero orderAtPoint count at the end rules that out.
  fakes.words[0] = 5;
  Key(0x44);         // F10
  // Char drains the ring itself, so F10 and this character are handled here. The events queued
  // below wait for GameInput.
  Char('\r');        // would open the chat line
  Key(0x02);         // group 1
  Mouse(kMouseLeftDown, 50, 60);
  Mouse(kMouseRightDown, 50, 60);
  Mouse(kMouseLeftUp, 50, 60);
  GameInput();
  const Log expected = {"menu", "panelPress 50,60", "panelRelease 50,60", "buildPanelButtons"};
  EXPECT_EQ(fakes.log, expected);
  EXPECT_EQ(gChatLine.open, 0);
  EXPECT_EQ(gInputIssuerCalls.orderAtPoint.count, 0u);
}

TEST_F(GameInputTest, APageThatTakesTheFrameLeavesEventsQueuedAndTheStepsAfterRun) {
  fakes.pageTakesInput = true;
  Key(0x44);
  GameInput();
  // F10 would have logged "menu". It is still in the ring because the page step came before the
  // drain and took the frame.
  EXPECT_TRUE(InputEventPending());
  const Log expected = {"minimapDragFollow", "mapMouseInput", "buildPanelButtons"};
  EXPECT_EQ(fakes.log, expected);
}

TEST_F(GameInputTest, LeftDownTakersInOrderThenTheMap) {
  struct Case {
    const char* name;
    uint32_t mode;
    bool panel, minimap, over, accepted;
    Log tail;       // what follows the takers that were asked
    uint32_t modeAfter;
  };
  // The ability number is the mode less 42, so mode 42 casts 0 and mode 73 casts 73 - 42 = 31.
  // Mode 14 uses the item in slot 3, the value given to itemSlot below.
  const Case cases[] = {
      {"panel takes it", 5, true, false, false, true, {}, 5},
      {"minimap takes it", 5, false, true, false, true, {}, 5},
      {"interface picture swallows it", 5, false, false, true, true, {}, 5},
      {"use item", 14, false, false, false, true, {"useItem 3 70,80", "panelModeReset"}, 0},
      {"ability 42 is ability 0", 42, false, false, false, true, {"ability 0 70,80", "panelModeReset"}, 0},
      {"ability 73", 73, false, false, false, true, {"ability 31 70,80", "panelModeReset"}, 0},
      {"an order", 7, false, false, false, true, {"order 7 70,80", "panelModeReset"}, 0},
      {"a refused order keeps its mode", 7, false, false, false, false, {"order 7 70,80"}, 7},
      {"no mode starts a drag box at view + point", 0, false, false, false, true, {"dragBoxStart 170,280"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.log.clear();
    // The mode must be set before Mouse, because the click context is recorded when the event is
    // queued, not when it is drained.
    fakes.words[0] = c.mode;
    fakes.panelTakes = c.panel;
    fakes.minimapTakes = c.minimap;
    fakes.overPanel = c.over;
    fakes.orderAccepted = c.accepted;
    fakes.itemSlot = 3;
    // The view offset shows in the drag box row alone: 100 + 70 and 200 + 80 give 170,280. Orders,
    // items and abilities receive the bare screen point 70,80.
    gViewX = 100;
    gViewY = 200;
    Mouse(kMouseLeftDown, 70, 80);
    GameEventDrain();
    // Each taker is asked only if those before it refused. A row whose tail is empty shows that
    // the click ended at the last taker listed.
    Log expected = {"panelPress 70,80"};
    if (!c.panel) expected.push_back("minimapPress 70,80");
    if (!c.panel && !c.minimap) expected.push_back("overInterfacePanel 70,80");
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(fakes.log, expected);
    // The fake panelModeReset zeroes words[0], so a mode that survives proves no reset was made.
    // The refused order therefore still reads 7.
    EXPECT_EQ(fakes.words[0].load(), c.modeAfter);
  }
}

TEST_F(GameInputTest, LeftUpEndsTheDragBoxWithSelectionVoice) {
  const uint32_t own = MakeUnit(0, 10, 10);
  const uint32_t enemy = MakeUnit(1, 20, 20);
  struct Case {
    uint32_t primary;
    bool voice;
  };
  // The own unit speaks, while an enemy primary or no primary (0) stays silent. The rest of the
  // sequence is the same for the three cases.
  for (const Case c : {Case{own, true}, Case{enemy, false}, Case{0, false}}) {
    fakes.log.clear();
    fakes.dragActive = true;
    fakes.primary = c.primary;
    Mouse(kMouseLeftUp, 5, 6);
    GameEventDrain();
    Log expected = {"dragBoxEnd 5,6", "boxSelect", "panelModeReset"};
    if (c.voice) expected.push_back("selectSound " + std::to_string(c.primary));
    expected.push_back("panelRelease 5,6");
    EXPECT_EQ(fakes.log, expected);
    // The fake dragBoxEnd leaves the flag alone, so false here means dragBoxClear was called too.
    EXPECT_FALSE(fakes.dragActive);
  }
  // Without a drag box only the panel's release.
  fakes.log.clear();
  // The loop's last pass cleared dragActive, so this release finds no box to end.
  Mouse(kMouseLeftUp, 5, 6);
  GameEventDrain();
  EXPECT_EQ(fakes.log, Log{"panelRelease 5,6"});
  // A replay voices another player's unit too.
  fakes.replay = true;
  fakes.dragActive = true;
  fakes.primary = enemy;
  fakes.log.clear();
  Mouse(kMouseLeftUp, 5, 6);
  GameEventDrain();
  // Entries 0 to 2 are dragBoxEnd, boxSelect and panelModeReset, which puts the voice at index 3.
  EXPECT_EQ(fakes.log[3], "selectSound " + std::to_string(enemy));
}

TEST_F(GameInputTest, RightClicksCancelAModeOrOrderTheCursorOrder) {
  fakes.words[0] = 5;
  fakes.words[1] = 9;
  Mouse(kMouseRightDown, 30, 40);
  GameEventDrain();
  // Cancelling comes before the panel and minimap are asked, and order 9 is not given. The reset
  // zeroes words[0], so the next clicks run without a mode.
  EXPECT_EQ(fakes.log, (Log{"panelModeReset", "buttonSound"}));

  fakes.log.clear();
  Mouse(kMouseRightDouble, 30, 40);  // a right double click is a right press
  Mouse(kMouseRightUp, 30, 40);
  GameEventDrain();
  const Log expected = {"panelRightPress 30,40", "minimapRightPress 30,40", "overInterfacePanel 30,40",
                        "order 9 30,40", "panelRightRelease 30,40"};
  EXPECT_EQ(fakes.log, expected);

  fakes.log.clear();
  // A press taken by the right panel goes no further: neither the minimap nor the cursor order
  // sees it.
  fakes.rightPanelTakes = true;
  Mouse(kMouseRightDown, 30, 40);
  GameEventDrain();
  EXPECT_EQ(fakes.log, Log{"panelRightPress 30,40"});
}

TEST_F(GameInputTest, LeftDoubleClicks) {
  const uint32_t worker = MakeUnit(0, 10, 10);
  const uint32_t hall = MakeUnit(0, 50, 50, 0, 96);
  const uint32_t enemy = MakeUnit(1, 90, 90);
  struct Case {
    const char* name;
    uint32_t under;
    bool shift;
    uint32_t primary;
    Log expected;
  };
  const std::string voice = "selectSound " + std::to_string(worker);
  // The voice depends on the primary unit surviving. The fake selectionClear sets it to 0 and
  // nothing picks a new one, so only the Shift row with an own primary, which skips the clear,
  // ends with a voice line.
  const Case cases[] = {
      {"nothing under the point", 0, false, 0, {}},
      {"an own unit: same type on screen", worker, false, worker,
       {"dragBoxStart 7,8", "dragBoxEnd 7,8", "selectionClear", "selectSameTypeOnScreen", "panelModeReset"}},
      {"Shift with an own primary adds", worker, true, worker,
       {"dragBoxStart 7,8", "dragBoxEnd 7,8", "selectSameTypeOnScreen", "panelModeReset", voice}},
      {"Shift with an enemy primary clears first", worker, true, enemy,
       {"dragBoxStart 7,8", "dragBoxEnd 7,8", "selectionClear", "selectSameTypeOnScreen", "panelModeReset"}},
      {"a building is a left up", hall, false, 0, {"panelRelease 7,8"}},
      {"an enemy is a left up", enemy, false, 0, {"panelRelease 7,8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.log.clear();
    // Rows that start a drag box set this flag, and one left over would add box lines to the rows
    // that expect a plain left up.
    fakes.dragActive = false;
    fakes.underPoint = c.under;
    fakes.primary = c.primary;
    HoldKey(kScanLeftShift, c.shift);
    Mouse(kMouseLeftDouble, 7, 8);
    GameEventDrain();
    Log expected = {"panelPress 7,8", "minimapPress 7,8", "overInterfacePanel 7,8"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(fakes.log, expected);
  }
}

TEST_F(GameInputTest, MiddleButtonCyclesGroupsAndItsReleaseDoesNothing) {
  const uint32_t u = MakeUnit(0, 10, 10, 2);
  Mouse(kMouseMiddleDown, 1, 1);
  Mouse(kMouseMiddleUp, 1, 1);
  GameEventDrain();
  // The unit is in group 2, the one group there is, so cycling from an empty selection picks it.
  // The release adds no line.
  EXPECT_EQ(fakes.log, (Log{"panelListReset", "selectionClear", "selectSound " + std::to_string(u)}));
  EXPECT_EQ(fakes.primary, u);
}

TEST_F(GameInputTest, AnEdgeScrollShowsItsCursorInsteadOfTheMapPointer) {
  gInputState.mouseX = 0;
  gInputState.mouseY = 0;
  // Starting at 500,500 leaves the view room to move left and up from the corner where the pointer
  // sits.
  gViewX = gViewY = 500;
  GameInput();
  EXPECT_EQ(gSoftwareCursor.imageIndex.load(), 9);
  EXPECT_EQ(gInputSelectionCalls.mapMouseInput.count, 0u);
  EXPECT_EQ(gScroll.accel, 1u);
  EXPECT_EQ(gScroll.scrolled, 0);
}

}  // namespace
}  // namespace inputtest
