/*
 * Presses, releases and executes the buttons of the interface panel and checks the commands that
 * come out. A test places button views in gFakes.buttons and sets the event point, the modifier
 * keys and the replay flag; the commands come back as lines in gFakes.log. PanelPress stores the
 * pressed id, and PanelRelease runs the button only if it ends on the same one. Commands that wait
 * for a target leave their trace in gTargetingMode instead. Where only the handler of an id
 * matters, PanelButtonExecute is called without a press.
 */
#include "game/input/selection/tests/selection_fixture.h"
#include "game/render/text_overlay.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/state/map_header_block.h"

namespace selection_test {
namespace {

using PanelClicks = SelectionWorld;

// The buttons stand in one row at y 500 and are 30 by 30 pixels, so x alone tells them apart. With
// buttons at x 0 and x 100, an event at 10 hits the first, at 110 the second, and at 60 neither.
PanelButtonView Button(uint32_t id, int32_t x, uint32_t argument = 0, uint32_t flags = 0, uint8_t hotkey = 0) {
  return {id, argument, flags, x, 500, 30, 30, hotkey};
}

// Presses and releases the left button at x.
void ClickAt(int32_t x) {
  gFakes.eventX = x;
  gFakes.eventY = 510;
  PanelPress();
  PanelRelease();
}

TEST(ClickTables, EntryByEntry) {
  // The index is the button id minus 170. In the left handler rows below, entry 0 of kind 1 gives
  // its order at once, entry 1 of kind 2 waits as targeting mode 1, and entries 24 and 26 of kinds
  // 4 and 6 open pages 1 and 3.
  const uint8_t orderKinds[42] = {1, 2, 2, 2, 2, 2, 0, 1, 1, 2, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 4, 5, 6, 0, 1, 1, 1, 2, 1, 1, 0, 0, 2, 1, 0, 0, 0, 0};
  for (int k = 0; k < 42; ++k) EXPECT_EQ(gOrderButtonKinds[k], orderKinds[k]) << k;
  // The index is the ability number: button id minus 212, or targeting mode minus 42. Flag 1 goes
  // with image 56 in the cursor test (modes 42 and 71), flag 0 with image 48 (modes 44 and 73).
  const uint8_t cursorFlags[32] = {1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1,
                                   1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0};
  for (int k = 0; k < 32; ++k) EXPECT_EQ(gAbilityCursorFlags[k], cursorFlags[k]) << k;
  struct Hover {
    int first, last, kind;
  };
  const Hover hovers[] = {{0, 95, 2},     {96, 211, 13},  {212, 243, 14}, {244, 307, 18}, {308, 403, 13},
                          {404, 412, 3},  {413, 414, 0},  {415, 415, 16}, {416, 417, 0},  {418, 419, 3},
                          {420, 421, 0},  {422, 422, 5},  {423, 423, 0},  {424, 424, 17}, {425, 428, 0},
                          {429, 435, 20}, {436, 585, 15}, {586, 735, 19}};
  // The ranges are inclusive and each begins where the one before ended. Adding up their lengths
  // catches a mistyped bound, since the total would no longer be 736.
  int covered = 0;
  for (const Hover& h : hovers)
    for (int id = h.first; id <= h.last; ++id, ++covered) EXPECT_EQ(gButtonHover[id], h.kind) << id;
  EXPECT_EQ(covered, 736);
  const ItemUse uses[7] = {ItemUse::AtOnce, ItemUse::AtOnce,  ItemUse::AtOnce,  ItemUse::AtOnce,
                           ItemUse::Nothing, ItemUse::Nothing, ItemUse::Targeted};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(ItemUseKind(k), uses[k]) << k;
  // One below and one above the seven known methods: both must count as a use that does nothing.
  EXPECT_EQ(ItemUseKind(-1), ItemUse::Nothing);
  EXPECT_EQ(ItemUseKind(7), ItemUse::Nothing);
}

TEST_F(PanelClicks, AReleaseRunsOnlyThePressedButton) {
  gFakes.buttons = {Button(5, 0), Button(6, 100)};
  gFakes.eventX = 10;
  gFakes.eventY = 510;
  EXPECT_TRUE(PanelPress());
  EXPECT_EQ(gFakes.pressedId, 5);
  gFakes.eventX = 110;
  // The press was on button 5 and the release is on button 6. The release is still reported as
  // taken because a button lies under it, but neither button runs and the pressed id goes back to
  // -1.
  EXPECT_TRUE(PanelRelease());
  EXPECT_EQ(gFakes.pressedId, -1);
  EXPECT_TRUE(gFakes.log.empty());
  // Off every button: not taken.
  gFakes.eventX = 60;
  EXPECT_FALSE(PanelPress());
  EXPECT_FALSE(PanelRelease());
  ClickAt(10);
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"train 5", "sound"}));
}

TEST_F(PanelClicks, WhatMayBePressed) {
  struct Case {
    uint32_t id, flags;
    bool locked, pressed, taken;
  };
  // Ids 426 to 428 can be pressed whatever their flags say, because for queue buttons that word
  // holds a slot, not a state. Id 200 is refused even with no flag set, and for button 5 the flag
  // 0x01 is harmless while 0x04 and 0x10 refuse the press. While the panel is locked, button 5
  // swallows the press without becoming the pressed one, but 404 still works.
  const Case cases[] = {
      {426, BUTTON_DISABLED, false, true, true}, {427, 0x10, false, true, true},  {428, 0x20, false, true, true},
      {200, 0, false, false, false},             {5, BUTTON_DISABLED, false, false, false},
      {5, 0x04, false, false, false},            {5, 0x10, false, false, false}, {5, 0x01, false, true, true},
      {5, 0, true, false, true},                 {404, 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " flags " << c.flags << " locked " << c.locked);
    gFakes.buttons = {Button(c.id, 0, 0, c.flags)};
    // No case uses id 99, so the check for "not pressed" holds whether PanelPress keeps the old id
    // or clears it.
    gFakes.pressedId = 99;
    gFakes.locked = c.locked;
    gFakes.eventX = 5;
    gFakes.eventY = 510;
    EXPECT_EQ(PanelPress(), c.taken);
    if (c.pressed) {
      EXPECT_EQ(gFakes.pressedId, static_cast<int32_t>(c.id));
    } else {
      EXPECT_NE(gFakes.pressedId, static_cast<int32_t>(c.id));
    }
  }
}

TEST_F(PanelClicks, EscapeAndHotkeys) {
  // Escape acts through button 198, which is order 28 (198 - 170). The button may be hidden, but
  // if it is disabled or absent the key is not taken.
  gFakes.buttons = {Button(198, 0, 0, 1 /* hidden */)};
  EXPECT_TRUE(PanelKeyEscape());
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"order 28", "mode reset", "sound"}));
  gFakes.buttons = {Button(198, 0, 0, BUTTON_DISABLED)};
  EXPECT_FALSE(PanelKeyEscape());
  gFakes.buttons.clear();
  EXPECT_FALSE(PanelKeyEscape());
  gFakes.log.clear();
  // Button 7 comes first and has the same letter, but it is disabled, so the search must pass over
  // it and find 215.
  gFakes.buttons = {Button(7, 0, 0, BUTTON_DISABLED, 'M'), Button(212 + 3, 0, 55, 0, 'M'), Button(9, 0, 0, 0x10, 'Q')};
  PanelButtonView found;
  EXPECT_TRUE(PanelFindByHotkey('m', &found));
  EXPECT_EQ(found.id, 215u);
  // The find itself already hands the button's argument on as the clicked object.
  EXPECT_EQ(gFakes.clickObject, 55u);
  EXPECT_FALSE(PanelFindByHotkey('m' + 20, &found));  // above z
  EXPECT_TRUE(PanelFindByHotkey('q', &found));
  // PanelFindByHotkey does return button 9 with flag 0x10; it is PanelKeyLetter that refuses to
  // run it.
  EXPECT_FALSE(PanelKeyLetter('q'));  // a cost state
  EXPECT_TRUE(PanelKeyLetter('M'));
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"cast 3", "mode reset", "sound"}));
}

TEST_F(PanelClicks, AbilitiesCastAtOnceOrWaitWithTheirCursor) {
  // Ability 2 needs a target and ability 4 does not. So button 214 logs no cast and sets mode 44
  // (42 + 2), while button 216 casts at once.
  gMagicTable[2].orderTarget = 1;
  gFakes.buttons = {Button(212 + 2, 0), Button(212 + 4, 100, 66)};
  ClickAt(110);
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"cast 4", "mode reset", "sound"}));
  // The argument of the clicked button, 66, becomes the hover object.
  EXPECT_EQ(gHoverObject, 66u);
  gFakes.log.clear();
  ClickAt(10);
  EXPECT_EQ(gTargetingMode, 44u);
  EXPECT_EQ(gFakes.log, std::vector<std::string>{"sound"});
  // A right click on an ability does nothing.
  gFakes.log.clear();
  gFakes.eventX = 10;
  gFakes.eventY = 510;
  // The right press and release are taken, so they return true, yet the mode set by the earlier
  // left click must survive them.
  EXPECT_TRUE(PanelRightPress());
  EXPECT_TRUE(PanelRightRelease());
  EXPECT_TRUE(gFakes.log.empty());
  EXPECT_EQ(gTargetingMode, 44u);
}

TEST_F(PanelClicks, PlaybackRunsTheReplayButtonsAndNoCommand) {
  gFakes.replay = true;
  const std::pair<uint32_t, const char*> replay[] = {{407, "replay play"},  {408, "replay pause"},
                                                     {409, "replay speed -1"}, {410, "replay speed 1"},
                                                     {411, "replay sound"}, {412, "replay follow"}};
  for (const auto& [id, what] : replay) {
    gFakes.log.clear();
    PanelButtonExecute(Button(id, 0));
    EXPECT_EQ(gFakes.log, std::vector<std::string>{what});
  }
  gFakes.log.clear();
  // The ids are drawn from the command groups, among them training, building, orders, abilities,
  // research, unloading, the queue and items. During playback none may log a command or start
  // targeting.
  for (uint32_t id : {0u, 100u, 170u, 212u, 244u, 308u, 415u, 426u, 427u, 428u, 430u, 433u, 436u, 586u})
    PanelButtonExecute(Button(id, 0));
  EXPECT_TRUE(gFakes.log.empty());
  EXPECT_EQ(gTargetingMode, 0u);
  // An observer likewise.
  gFakes.replay = false;
  // The replay flag is off again, so here the slot type alone has to hold the command back.
  gPlayerSlots.types[kMe] = 2;
  PanelButtonExecute(Button(170, 0));
  EXPECT_TRUE(gFakes.log.empty());
}

TEST_F(PanelClicks, LeftHandlersRowByRow) {
  // Type 111 is one of the four halls, which is why the row for id 426 expects command 5.
  const uint32_t hall = Add(111, kMe, 100, 100);
  gPrimaryUnit = hall;
  struct Row {
    uint32_t id, argument, flags;
    std::vector<std::string> log;
    uint32_t mode, page;
  };
  // The number in a log line is mostly the id less the first id of its group: 250 - 244 gives
  // research 6, 440 - 436 gives item 4, 735 - 586 gives 149. An argument of 0x20005 turns training
  // button 3 into "avatar 5". Id 422 centres the view only when its argument is a unit, so 5 does
  // nothing.
  const Row rows[] = {
      {3, 0, 0, {"train 3"}, 0, 0},
      {3, 0x20005, 0, {"avatar 5"}, 0, 0},
      {3, 0, BUTTON_DISABLED, {}, 0, 0},
      {170, 0, 0, {"order 0", "mode reset"}, 0, 0},
      {171, 0, 0, {}, 1, 0},
      {170 + 24, 0, 0, {}, 0, 1},
      {170 + 26, 0, 0, {}, 0, 3},
      {170 + 6, 0, 0, {"order 6", "mode reset"}, 0, 0},
      {170 + 9, 0, BUTTON_DISABLED, {}, 0, 0},
      {250, 0, 0, {"research 6"}, 0, 0},
      {310, 777, 0, {"unload 777"}, 0, 0},
      {404, 0, 0, {"page 404"}, 0, 0},
      {405, 0, 0, {"page 405"}, 0, 0},
      {406, 0, 0, {"page 406"}, 0, 0},
      {413, 0, 0, {}, 0, 0},
      {415, 9, 0, {"hold 9"}, 0, 0},
      {418, 0, 0, {}, 0, 0},
      {422, hall, 0, {"centre 100,100"}, 0, 0},
      {422, 5, 0, {}, 0, 0},
      // The queue's flags word holds the entry's slot.
      {426, 8, 2, {"dequeue 5 8 2"}, 0, 0},
      {427, 8, 3, {"dequeue 12 8 3"}, 0, 0},
      {428, 8, 4, {"dequeue 26 8 4"}, 0, 0},
      {430, hall, 0, {"item slot " + N(hall) + " 1", "mode reset"}, 0, 0},
      {431, hall, 0, {"item slot " + N(hall) + " 2", "mode reset"}, 0, 0},
      {440, 0, 0, {"use item 4", "mode reset"}, 0, 0},
      {600, 0, 0, {"make item 14"}, 0, 0},
      {735, 0, 0, {"make item 149"}, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    gFakes.log.clear();
    // Mode and page go back to 0 before each row, so a value left by one row cannot satisfy the
    // next.
    gTargetingMode = 0;
    gFakes.page = 0;
    PanelButtonExecute(Button(r.id, 0, r.argument, r.flags));
    EXPECT_EQ(gFakes.log, r.log);
    EXPECT_EQ(gTargetingMode, r.mode);
    EXPECT_EQ(gFakes.page, r.page);
  }
  // Command 1 for any primary but the four halls.
  UnitAt(hall).type = 112;
  gFakes.log.clear();
  // The primary is still the same unit, now of type 112, so id 426 sends command 1 where it sent 5
  // before. The argument 8 and the slot 1 pass through unchanged.
  PanelButtonExecute(Button(426, 0, 8, 1));
  EXPECT_EQ(gFakes.log, std::vector<std::string>{"dequeue 1 8 1"});
}

TEST_F(PanelClicks, BuildingButtonsPlaceOrAnnounceWhyNot) {
  std::string table;
  // Each line's text carries its own index, so the announced text shows directly which line was
  // looked up.
  for (int i = 0; i < 300; ++i) table += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(gMessageLines.LoadText(table));
  // Each refusal shows the message line the affordability check names
  // (94 + its reason) and leaves no placement waiting.
  struct Case {
    const char* why;
    uint32_t berries, water;
    bool required;  // the type's required building stands
    const char* line;
  };
  const Case cases[] = {
      {"short of the first resource", 10, 500, true, "line 94"},
      {"short of the second resource", 500, 10, true, "line 95"},
      {"the required building missing", 500, 500, false, "line 109"},
  };
  gUnitTypes[100].berryCost = 50;
  gUnitTypes[100].waterCost = 20;
  gUnitTypes[100].requiredCount = 1;
  gUnitTypes[100].requiredTypes[0] = static_cast<int32_t>(kHall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Drops the announcement of the case before, which would otherwise still be pending and could
    // hide a refusal that says nothing.
    TextOverlayReset();
    gPlayerSlots.resourceA[kMe] = c.berries;
    gPlayerSlots.resourceB[kMe] = c.water;
    gMapHeaderBlock.typeCount[kMe][kHall] = c.required ? 1 : 0;
    PanelButtonExecute(Button(100, 0));
    EXPECT_EQ(gTargetingMode, 0u);
    ASSERT_TRUE(gAnnouncement.pending.active);
    EXPECT_EQ(gAnnouncement.pending.text, c.line);
  }
  TextOverlayReset();
  gPlayerSlots.resourceA[kMe] = gPlayerSlots.resourceB[kMe] = 500;
  gMapHeaderBlock.typeCount[kMe][kHall] = 1;
  PanelButtonExecute(Button(100, 0));
  EXPECT_EQ(gTargetingMode, TARGETING_PLACE_BUILDING);
  // gPlaceBuilding holds the type less 96, so type 100 is stored as 4.
  EXPECT_EQ(gPlaceBuilding, 4u);
  EXPECT_FALSE(gAnnouncement.pending.active);
  ASSERT_TRUE(gMessageLines.LoadText(""));
}

TEST_F(PanelClicks, CarriedItems) {
  const uint32_t unit = Add(kWorker, kMe, 100, 100);
  UnitAt(unit).bag[0] = 20;  // slot 3
  UnitAt(unit).bag[1] = 21;
  UnitAt(unit).bag[2] = 22;
  UnitAt(unit).bag[3] = 500;  // no such item
  gItemCount = 30;
  // By the use table above, method 2 acts at once, 6 waits for a target and 5 does nothing. The
  // button id less 429 is the slot, so 432 to 435 reach bag entries 0 to 3.
  gItemTable[20].useMethod = 2;
  gItemTable[21].useMethod = 6;
  gItemTable[22].useMethod = 5;
  for (int i : {20, 21, 22}) gItemTable[i].holder = 2;
  PanelButtonExecute(Button(432, 0, unit));
  EXPECT_EQ(gFakes.log, (std::vector<std::string>{"item slot " + N(unit) + " 3", "mode reset"}));
  gFakes.log.clear();
  PanelButtonExecute(Button(433, 0, unit));
  EXPECT_EQ(gTargetingMode, TARGETING_USE_ITEM);
  EXPECT_EQ(gItemTarget.slot, 4u);
  EXPECT_EQ(gItemTarget.item, 21u);
  gTargetingMode = 0;
  // Neither button acts: the item of 434 has method 5, and 435 points at item 500 when only 30
  // exist.
  for (uint32_t id : {434u, 435u}) PanelButtonExecute(Button(id, 0, unit));
  gItemTable[20].magic = 3;  // used as an ability instead
  PanelButtonExecute(Button(432, 0, unit));
  // 12345 is no unit, so there is no bag to read and nothing may happen.
  PanelButtonExecute(Button(432, 0, 12345));
  EXPECT_TRUE(gFakes.log.empty());
  EXPECT_EQ(gTargetingMode, 0u);
}

TEST_F(PanelClicks, RightHandlers) {
  const uint32_t unit = Add(kWorker, kMe, 100, 120);
  struct Row {
    uint32_t id;
    std::vector<std::string> log;
    uint32_t mode, slot;
  };
  // In mode 2 the slot is counted from the start of the button's group: 435 - 429 gives 6 and 585
  // - 436 gives 149. Ids 429 and 436 both give 0. Training and ability buttons have no right click
  // action.
  const Row rows[] = {{422, {"centre 100,120"}, 0, 0}, {424, {"centre 100,120"}, 0, 0}, {429, {}, 2, 0},
                      {435, {}, 2, 6},                  {436, {}, 2, 0},                  {585, {}, 2, 149},
                      {212, {}, 0, 0},                  {5, {}, 0, 0},                    {430 - 1, {}, 2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    gFakes.log.clear();
    gTargetingMode = 0;
    // Cleared for each row, since a row that expects slot 0 would otherwise see the slot of the
    // row before.
    gItemSlotTarget = 0;
    PanelButtonExecuteRight(Button(r.id, 0, unit));
    EXPECT_EQ(gFakes.log, r.log);
    EXPECT_EQ(gTargetingMode, r.mode);
    EXPECT_EQ(gItemSlotTarget, r.slot);
  }
  // A right release over another button than the one pressed does nothing.
  gFakes.buttons = {Button(424, 0, unit), Button(422, 100, unit)};
  gFakes.log.clear();
  gFakes.eventX = 5;
  gFakes.eventY = 510;
  PanelRightPress();
  gFakes.eventX = 105;
  PanelRightRelease();
  EXPECT_TRUE(gFakes.log.empty());
  EXPECT_EQ(gRightPressedButton, -1);
}

TEST_F(PanelClicks, CtrlOnAPortraitKeepsExactlyThePortrayedType) {
  std::vector<uint32_t> units;
  // Even indexes are workers and odd ones soldiers. Only the first five get a portrait below, so
  // units[5] and notShown are selected without being shown.
  for (int i = 0; i < 6; ++i) units.push_back(Add(i % 2 ? kSoldier : kWorker, kMe, 100 + 20 * i, 100));
  const uint32_t notShown = Add(kWorker, kMe, 400, 100);
  for (uint32_t u : units) UnitAt(u).selection |= SELECTION_SELECTED;
  UnitAt(notShown).selection |= SELECTION_SELECTED;
  for (size_t i = 0; i < 5; ++i) gFakes.buttons.push_back(Button(424, 40 * static_cast<int32_t>(i), units[i]));
  gFakes.ctrl = true;
  // Ctrl on a worker's portrait keeps units 0, 2 and 4. The worker without a portrait is dropped
  // as well, which is why the count is 3 and not 4.
  PanelButtonExecute(Button(424, 0, units[2]));
  EXPECT_EQ(gPrimaryUnit, units[2]);
  EXPECT_EQ(gSelectedCount, 3u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Selected(units[i]), i % 2 == 0) << i;
  // Plain: that unit alone; Shift: out of the selection.
  gFakes.ctrl = false;
  // The Ctrl click has just dropped units[1], so the plain click also shows that a portrait can
  // select a unit that is not selected.
  PanelButtonExecute(Button(424, 0, units[1]));
  EXPECT_EQ(SelectedUnits(), std::vector<uint32_t>{units[1]});
  EXPECT_EQ(gSelectedCount, 1u);
  gFakes.shift = true;
  // This was the last selected unit, so taking it out must also clear the primary.
  PanelButtonExecute(Button(424, 0, units[1]));
  EXPECT_TRUE(SelectedUnits().empty());
  EXPECT_EQ(gPrimaryUnit, 0u);
}

}  // namespace
}  // namespace selection_test
