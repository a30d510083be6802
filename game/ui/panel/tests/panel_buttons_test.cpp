// The button list: the add rules, the command table, and the sets a
// selection shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/tests/panel_fixture.h"
#include "world/buildings/avatar_units.h"
#include "world/upgrades/upgrade_research.h"

namespace panel_test {
namespace {

using ::testing::ElementsAre;

TEST(PanelIdsTest, CommandHotkeysEntryByEntry) {
  // A 0 means the command has no letter. Letters repeat, for example 'D' for 187 and 191, so a
  // letter alone does not identify a command. The last two rows, 169 and 212, lie just outside the
  // run from 170 to 211.
  const std::pair<uint32_t, char> kTable[] = {
      {170, 'G'}, {171, 0}, {172, 0}, {173, 0}, {174, 'M'}, {175, 'A'}, {176, 0}, {177, 0}, {178, 0}, {179, 'P'},
      {180, 'L'}, {181, 0}, {182, 0}, {183, 'Z'}, {184, 0}, {185, 0}, {186, 0}, {187, 'D'}, {188, 'R'}, {189, 'Y'},
      {190, 'T'}, {191, 'D'}, {192, 0}, {193, 0}, {194, 'B'}, {195, 'W'}, {196, 'T'}, {197, 'R'}, {198, 0}, {199, 0},
      {200, 0}, {201, 'R'}, {202, 'P'}, {203, 'H'}, {204, 0}, {205, 'F'}, {206, 'U'}, {207, 0}, {208, 'O'}, {209, 'O'},
      {210, 'O'}, {211, 'O'}, {169, 0}, {212, 0}};
  for (const auto& [id, key] : kTable) EXPECT_EQ(PanelCommandHotkey(id), static_cast<uint8_t>(key)) << "id " << id;
}

TEST(PanelIdsTest, PlaceOfEveryRange) {
  struct Case {
    uint32_t first, last;
    PanelPlace place;
  };
  // The ranges join without gaps from 0 to 5000, so a new id range must split an existing row.
  // Each boundary is checked from both sides: 421 has no place, 422 is the status panel, 423 has
  // none again.
  const Case kCases[] = {{0, 95, PanelPlace::CommandSlot},    {96, 169, PanelPlace::LargeSlot},   {170, 403, PanelPlace::CommandSlot},
                         {404, 412, PanelPlace::Element},     {413, 421, PanelPlace::None},       {422, 422, PanelPlace::StatusPanel},
                         {423, 423, PanelPlace::None},        {424, 424, PanelPlace::Portrait},   {425, 425, PanelPlace::None},
                         {426, 428, PanelPlace::Queue},       {429, 435, PanelPlace::Equipment},  {436, 585, PanelPlace::None},
                         {586, 735, PanelPlace::CommandSlot}, {736, 5000, PanelPlace::None}};
  // ASSERT ends the test at the first wrong id, so a shifted boundary does not report thousands of
  // failures.
  for (const Case& c : kCases)
    for (uint32_t id = c.first; id <= c.last; ++id) ASSERT_EQ(PanelPlaceOf(id), c.place) << "id " << id;
}

TEST_F(PanelTest, AddRulesPlaceSlotsAndRefuseThe97th) {
  gUnitTypes[5].hotkey = 'Q';
  AddPanelButton(5, 0, 0);
  AddPanelButton(CMD_HOLD, 0, PANEL_HIDDEN);  // off-screen, no slot, no letter
  AddPanelButton(CMD_HOLD, 0, 0);
  // Ids without a place, 736 past the last range and 415 in a gap, are dropped and not counted as
  // refused: the count checked below is 1, from the full list alone.
  AddPanelButton(736, 0, 0);
  AddPanelButton(415, 0, 0);
  ASSERT_EQ(gPanelButtonCount, 3);
  EXPECT_EQ(gPanelButtons[0].x, 8);
  EXPECT_EQ(gPanelButtons[0].hotkey, 'Q');
  EXPECT_EQ(gPanelButtons[0].width, 38);
  EXPECT_TRUE(OffScreen(gPanelButtons[1]));
  EXPECT_EQ(gPanelButtons[1].hotkey, 0);
  // One step is 39 pixels, the 38 of a button and one more. The hidden entry between the two took
  // no slot, so this button is second in the row.
  EXPECT_EQ(gPanelButtons[2].x, 8 + 39);
  EXPECT_EQ(gPanelButtons[2].hotkey, 'H');
  // Two slots are in use, so padding adds six disabled entries to reach eight.
  PadCommandRow();
  EXPECT_EQ(gPanelCommandSlots, 8);
  EXPECT_EQ(gPanelButtons[gPanelButtonCount - 1].flags, PANEL_DISABLED);
  while (gPanelButtonCount < PANEL_BUTTON_CAPACITY) AddPanelButton(CMD_HOLD, 0, 0);
  AddPanelButton(CMD_HOLD, 0, 0);
  PadCommandRow();
  EXPECT_EQ(gPanelButtonCount, PANEL_BUTTON_CAPACITY);
  EXPECT_EQ(gPanelButtonsRefused, 1u);
  // Hidden entries take no slot, so a list filled with them leaves the command row short and gives
  // padding no room to finish it.
  PanelButtonsClear();
  while (gPanelButtonCount < PANEL_BUTTON_CAPACITY) AddPanelButton(CMD_HOLD, 0, PANEL_HIDDEN);
  PadCommandRow();  // a full list with the row unfilled must not spin
  EXPECT_EQ(gPanelButtonsRefused, 2u);
}

// What a right click may ask of the selection: the abilities of the selected
// units on the map together (a building, an unselected unit or a dead one adds
// nothing), and the least room one of them that a transport may take needs.
TEST_F(PanelTest, SelectionCapabilitiesAndSmallestBoarding) {
  EXPECT_EQ(SelectionCapabilities(), 0u);
  EXPECT_EQ(SelectionSmallestBoarding(), 0);
  gUnitTypes[3].transportSlots = 3;
  gUnitTypes[3].targetFlags = 4;  // may be carried
  gUnitTypes[4].transportSlots = 2;
  gUnitTypes[4].targetFlags = 4;
  gUnitTypes[6].transportSlots = 1;  // a size, but no transport takes it
  const struct {
    uint32_t type;
    bool selected;
    uint32_t life, abilities;
  } kUnits[] = {{3, true, 1, 0x80}, {4, true, 1, 0x08}, {6, true, 1, 0x400},
                {5, false, 1, 0x20}, {5, true, 0, 0x20}, {100, true, 1, 0x20}};
  // Each of the last three rows breaks one condition: not selected, life 0, or a building type.
  // They alone carry 0x20, so that bit shows whether one slipped through.
  for (const auto& k : kUnits) {
    UnitRecord& r = UnitAt(Unit(k.type, 0, k.selected));
    r.life = k.life;
    r.abilities = k.abilities;
  }
  EXPECT_EQ(SelectionCapabilities(), 0x80u | 0x08u | 0x400u);
  EXPECT_EQ(SelectionSmallestBoarding(), 2);
}

TEST_F(PanelTest, EmptySelectionShowsTheMenuButtonsAndTheReplayControls) {
  BuildPanelButtons();
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u));
  EXPECT_EQ(gPanelButtons[1].argument, 1u);
  gFake.replay = true;
  gFake.paused = true;
  gFake.speed = 0;
  BuildPanelButtons();
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u, 407u, 409u, 410u, 411u, 412u));
  EXPECT_EQ(Find(409)->flags, PANEL_DISABLED);  // speed 0
  EXPECT_EQ(Find(410)->flags, 0u);
  EXPECT_EQ(Find(411)->flags, PANEL_DISABLED);  // no sound track
  EXPECT_EQ(Find(412)->flags, PANEL_DISABLED);  // no view track
  // Running swaps 407 for 408 in the same position; the controls after it keep their order.
  gFake.paused = false;
  gFake.speed = 6;
  // With both tracks present, 411 and 412 lose the disabled flag they had in the previous build.
  gFake.soundTrack = gFake.viewTrack = true;
  BuildPanelButtons();
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u, 408u, 409u, 410u, 411u, 412u));
  EXPECT_EQ(Find(409)->flags, PANEL_DISABLED);
  EXPECT_EQ(Find(410)->flags, PANEL_DISABLED);
  EXPECT_EQ(Find(411)->flags, 0u);
  EXPECT_EQ(Find(412)->flags, 0u);
}

TEST_F(PanelTest, EnemyUnitShowsItsStatusPanelOnly) {
  const uint32_t enemy = SelectOne(Unit(96 + 10, 3));
  // State 80 is a training state, which gives the player's own building a queue and a cancel
  // button. Owner 3 must suppress both and leave the status panel.
  UnitAt(enemy).state = 80;
  BuildPanelButtons();
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u, 422u));
  EXPECT_EQ(Find(422)->argument, enemy);
  EXPECT_EQ(Find(422)->width, 50);
}

TEST_F(PanelTest, PendingTargetShowsOnlyTheLargeCancel) {
  SelectOne(Unit(3));
  gFake.targeting = 7;
  BuildPanelButtons();
  // The unit's own commands are gone while a target is pending, so cancel is the one entry after
  // the status panel and takes the first large slot.
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u, 422u, 198u));
  const PanelButton& cancel = *Find(198);
  EXPECT_EQ(cancel.argument, 0u);
  EXPECT_EQ(cancel.width, 50);
  EXPECT_EQ(cancel.x, gLayout.largeSlots[0].x);
  PanelModeReset();
  EXPECT_EQ(gFake.targeting, 0);
}

TEST_F(PanelTest, PrimaryWithoutItsFogBitIsDropped) {
  for (uint32_t option : {1u, 0u}) {
    SCOPED_TRACE(option);
    SetFogOption(option);
    const uint32_t u = SelectOne(Unit(3));
    // Option 0 asks for FOG_VISIBLE and option 1 for FOG_EXPLORED, so each pass leaves the cell
    // with just the bit that does not count.
    gFogGrid1[MapCellIndex(4, 4)] = option == 0 ? FOG_EXPLORED : FOG_VISIBLE;  // the other bit only
    BuildPanelButtons();
    EXPECT_EQ(gFake.primary, 0u);
    // Dropping the primary must also clear the selected bit in the unit's record, or walks over
    // the selection would still find it.
    EXPECT_EQ(UnitAt(u).selection & 0x80, 0u);
    EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u));
    gFogGrid1[MapCellIndex(4, 4)] = FOG_EXPLORED | FOG_VISIBLE;
  }
}

TEST_F(PanelTest, TwoUnitsOneATransportOfferLoadAndUnloadByItsState) {
  const uint32_t a = Unit(3, 0, true);
  const uint32_t t = Unit(8, 0, true);
  for (uint32_t u : {a, t}) UnitAt(u).life = 1;
  UnitAt(t).abilities = 0x400;
  gUnitTypes[8].transportSlots = 4;
  gFake.primary = t;
  gFake.selected = 2;
  struct Case {
    int32_t carried;
    uint32_t load, unload;
  };
  // Against four slots these are empty, partly full and full: with 0 aboard unload is disabled,
  // with 2 neither is, with 4 load is.
  for (const Case c : {Case{0, 0, PANEL_DISABLED}, Case{2, 0, 0}, Case{4, PANEL_DISABLED, 0}}) {
    SCOPED_TRACE(c.carried);
    UnitAt(t).carry = c.carried;
    BuildPanelButtons();
    ASSERT_NE(Find(CMD_LOAD), nullptr);
    EXPECT_EQ(Find(CMD_LOAD)->flags, c.load);
    EXPECT_EQ(Find(CMD_UNLOAD)->flags, c.unload);
    const std::vector<uint32_t> ids = Ids();
    // Two selected units give two portraits in place of the single status panel.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 424u), 2);
    EXPECT_EQ(Find(422), nullptr);
  }
}

TEST_F(PanelTest, SeventeenthCommandGoesOffScreenButKeepsItsHotkey) {
  const uint32_t u = SelectOne(Unit(3));
  UnitAt(u).abilities = 0x20 | 0x200 | 1;  // 175, 183, 179, 170, then 203 and a hidden blank
  for (int k = 0; k < 12; ++k) {
    UnitAt(u).magics |= 1u << k;
    // With -1 the kind waits for no upgrade, so it is not locked.
    gMagicTable[k].upgradeNo = -1;
    gMagicTable[k].hotkey = static_cast<uint8_t>('A' + k);
  }
  // Replaces the 'L' set by the loop, giving the off-screen entry a letter that no other kind here
  // uses.
  gMagicTable[11].hotkey = 'X';
  BuildPanelButtons();
  // 175 183 179 170 203 = 5 slots, the hidden 200 none, magic 0-10 fill 6-16, magic 11 is the 17th.
  const PanelButton* last = Find(PANEL_MAGIC + 11);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(OffScreen(*last));
  EXPECT_EQ(last->hotkey, 'X');
  // Five command slots plus magic 0 to 10 make sixteen, so magic 10 holds the last visible slot.
  EXPECT_FALSE(OffScreen(*Find(PANEL_MAGIC + 10)));
  EXPECT_TRUE(OffScreen(*Find(CMD_BLANK)));
}

TEST_F(PanelTest, WorkerBuildPageThreeCarriesBackArgumentTwo) {
  const uint32_t w = SelectOne(Unit(2));
  UnitAt(w).abilities = 0x40;
  gUnitTypes[2].buildableCount = 3;
  gUnitTypes[2].buildableTypes[0] = 100;
  gUnitTypes[2].buildableTypes[1] = 101;
  gUnitTypes[2].buildableTypes[2] = 102;
  // A page button's id is CMD_BUILD_PAGE plus the class. Class 1 has no building here and so no
  // button; class 2 keeps its button although 101 is forbidden below, because 102 remains.
  gUnitTypes[100].buildingClass = 0;
  gUnitTypes[101].buildingClass = 2;
  gUnitTypes[102].buildingClass = 2;
  gUnitAvailabilityTable[0][101] = 0;
  BuildPanelButtons();
  EXPECT_NE(Find(CMD_BUILD_PAGE), nullptr);
  EXPECT_EQ(Find(CMD_BUILD_PAGE + 1), nullptr);
  EXPECT_NE(Find(CMD_BUILD_PAGE + 2), nullptr);  // 102 is allowed
  // Slot 8 opens the second row, so the page buttons start there however few commands the first
  // row holds.
  EXPECT_GE(Find(CMD_BUILD_PAGE)->x, gLayout.commandSlots[8].x);
  EXPECT_EQ(Find(CMD_BUILD_PAGE)->y, gLayout.commandSlots[8].y);  // the second row
  // The page number is the class plus one: page 3 lists class 2, which shows 102 and leaves out
  // the forbidden 101.
  gPanelPage = 3;
  BuildPanelButtons();
  EXPECT_THAT(Ids(), ElementsAre(404u, 405u, 406u, 422u, 102u, 198u));
  EXPECT_EQ(Find(198)->argument, 2u);
  EXPECT_EQ(Find(102)->x, gLayout.largeSlots[0].x);
  EXPECT_EQ(Find(198)->x, gLayout.largeSlots[1].x);
  gPanelPage = 1;
  BuildPanelButtons();
  EXPECT_EQ(Find(198)->argument, 1u);
}

TEST_F(PanelTest, TrainingBuildingShowsItsQueueAndCancel) {
  const uint32_t b = SelectOne(Unit(110));
  UnitRecord& r = UnitAt(b);
  r.state = 80;
  // The type in training comes from target, not from the queue, and is shown ahead of the queued
  // entries.
  r.target = 5;
  r.queueCount = 3;
  r.queue[0] = {0x10, 6, 0, 0};
  r.queue[1] = {0x99, 0, 0, 0};  // another code leaves its slot empty
  // This code counts like 0x10, and the top bit of the second word is masked off, so the entry
  // reads as type 7.
  r.queue[2] = {0x1000010, 7 | 0x80000000u, 0, 0};
  gUnitTypes[110].producibleCount = 1;
  gUnitTypes[110].producibleTypes[0] = 5;
  BuildPanelButtons();
  std::vector<std::pair<uint32_t, uint32_t>> queue;
  for (int i = 0; i < gPanelButtonCount; ++i)
    if (gPanelButtons[i].id == 426) queue.push_back({uint32_t{gPanelButtons[i].argument}, uint32_t{gPanelButtons[i].flags}});
  // The flags hold the queue place: 0 for the type in training, then the queue index plus one. The
  // unknown code at index 1 leaves place 2 empty, so type 7 stays at 3 and does not move up.
  EXPECT_THAT(queue, ElementsAre(std::pair{5u, 0u}, std::pair{6u, 1u}, std::pair{7u, 3u}));
  EXPECT_EQ(Find(426, 7)->x, gLayout.queue[3].x);
  const PanelButton* cancel = Find(198);
  ASSERT_NE(cancel, nullptr);
  // Argument 4 and the small size set this cancel apart from the one for a pending target, which
  // has argument 0 and is 50 wide.
  EXPECT_EQ(cancel->argument, 4u);
  EXPECT_EQ(cancel->width, 38);
  EXPECT_EQ(Ids().back(), 198u);
}

TEST_F(PanelTest, AvatarOnTheMapLeavesABlankInItsPlace) {
  // Static, because the hook below captures nothing and could not reach an ordinary local.
  static AvatarUnit avatars[8];
  for (int s = 0; s < 8; ++s) {
    avatars[s] = AvatarUnit{};
    avatars[s].type = 10 + s;
  }
  gAvatarHooks.entry = [](int32_t p, int32_t s, AvatarUnit& out) {
    if (p != 0 || s == 5) return false;
    out = avatars[s];
    return true;
  };
  SelectOne(Unit(111));
  const uint32_t hero = Unit(12);
  // Avatar numbers count from one, so 3 means index 2, which is type 12; that entry becomes the
  // blank 200.
  UnitAt(hero).status = 3u << 18;  // avatar number 3
  BuildPanelButtons();
  // The hooks are global, so they are cleared before another test can build a panel with them.
  gAvatarHooks = {};
  std::vector<uint32_t> page;
  // The first four entries are the three menu buttons and the status panel.
  for (int i = 4; i < gPanelButtonCount; ++i) page.push_back(gPanelButtons[i].id);
  // Index 5 has no entry, so type 15 is missing without a blank, unlike type 12, whose avatar is
  // on the map.
  EXPECT_THAT(page, ElementsAre(10u, 11u, 200u, 13u, 14u, 16u, 17u, 201u));
  EXPECT_EQ(Find(13)->argument, 4u);
  EXPECT_EQ(Find(10)->argument, 1u);
}

TEST_F(PanelTest, MagicMasksToggleAndMergeRules) {
  const uint32_t a = Unit(34, 0, true), b = Unit(34, 0, true);
  gFake.primary = a;
  gFake.selected = 2;
  for (uint32_t u : {a, b}) {
    UnitRecord& r = UnitAt(u);
    r.abilities = 0x800 | (1u << 18) | (1u << 19) | (1u << 20) | (1u << 21);
    r.magics = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 19);
    r.mp = 5;
    r.hp = 50;
  }
  for (int k = 0; k < 46; ++k) gMagicTable[k].upgradeNo = -1;
  // Both units have 5 mp and 50 hp, so a cost of 10 or 60 is out of reach for either one.
  gMagicTable[2].mpCost = 10;   // short of mana
  gMagicTable[3].hpCost = 60;   // short of hit points
  gMagicTable[4].upgradeNo = 9;  // locked
  gMagicTable[5].needLevel = 3;  // locked by level
  UnitAt(a).status = 0x800;    // kind 19 skipped for a, usable through b
  UnitAt(b).bag[0] = 7;
  gItemTable[7].magic = 2;     // b's item makes kind 2 usable
  ItemsChanged();
  // Toggles: 0 affordable (amount above the cost), 1 unaffordable, 2 locked, 3 on.
  UnitAt(a).progress = UnitAt(b).progress = 5;
  // The amount must exceed the cost: with 5 held, a cost of 4 leaves 188 usable, while a cost of 5
  // marks 189 unaffordable.
  gMagicTable[32].hpCost = 4;
  gMagicTable[33].hpCost = 5;
  gMagicTable[34].upgradeNo = 1;
  gMagicTable[35].upgradeNo = 1;
  // Bit 17 on both units marks the fourth toggle as on. It then shows as 211 and stays enabled,
  // although its upgrade is as locked as that of 190.
  UnitAt(a).status |= 1u << 17;
  UnitAt(b).status |= 1u << 17;
  // Merging into type 35 now waits for upgrade 20, which keeps 181 disabled until the level-up
  // below.
  gUnitTypes[35].upgradeCount = 1;
  gUnitTypes[35].upgradeTypes[0] = 20;
  BuildPanelButtons();
  std::vector<std::pair<uint32_t, uint32_t>> got;
  // The filter keeps toggles, merges, magic and 205, and leaves out the blank 200 and command 203.
  for (int i = 0; i < gPanelButtonCount; ++i)
    if (gPanelButtons[i].id >= 181 && gPanelButtons[i].id < 404 && gPanelButtons[i].id != 200 && gPanelButtons[i].id != 203) got.push_back({uint32_t{gPanelButtons[i].id}, uint32_t{gPanelButtons[i].flags}});
  EXPECT_THAT(got, ElementsAre(std::pair{188u, 0u}, std::pair{189u, PANEL_UNAFFORDABLE}, std::pair{190u, PANEL_DISABLED},
                               std::pair{211u, 0u}, std::pair{181u, PANEL_DISABLED}, std::pair{214u, 0u},
                               std::pair{215u, PANEL_SHORT_OF_HP}, std::pair{216u, PANEL_DISABLED},
                               std::pair{217u, PANEL_DISABLED}, std::pair{231u, 0u}, std::pair{243u, 0u},
                               std::pair{205u, 0u}));
  EXPECT_EQ(Find(181)->argument, 35u);
  EXPECT_EQ(Find(205)->argument, 10u);
  UpgradeLevelUp(0, 20);
  BuildPanelButtons();
  EXPECT_EQ(Find(181)->flags, 0u);
  EXPECT_EQ(Find(181)->hotkey, gUnitTypes[35].hotkey);
}

TEST_F(PanelTest, MergeAllowedReadsTheFirstUpgradeAndRequiredType) {
  EXPECT_TRUE(MergeAllowed(43, 0));
  gUnitTypes[43].requiredCount = 1;
  gUnitTypes[43].requiredTypes[0] = 120;
  EXPECT_FALSE(MergeAllowed(43, 0));
  // The required type only has to exist for the player; creating one unit of type 120 turns the
  // answer to true.
  Unit(120);
  EXPECT_TRUE(MergeAllowed(43, 0));
  // Type 170 is one past the last type, and 8 below is no player; both must give false.
  EXPECT_FALSE(MergeAllowed(170, 0));
  EXPECT_FALSE(MergeAllowed(43, 8));
}

TEST_F(PanelTest, SingleUnitShowsItsPassengersAndEquipment) {
  const uint32_t t = SelectOne(Unit(8));
  UnitAt(t).abilities = 0x400;
  UnitAt(t).carry = 1;
  UnitAt(t).weaponItem = 3;
  UnitAt(t).bag[2] = 4;
  gUnitTypes[8].transportSlots = 1;
  const uint32_t rider = Unit(6);
  // A passenger is found through its own record: state 69, with target naming the transport.
  UnitAt(rider).state = 69;
  UnitAt(rider).target = t;
  BuildPanelButtons();
  const PanelButton* p = Find(PANEL_PASSENGER + 6);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->argument, rider);
  // Slot 8 starts the second row, so the rider stands below the commands.
  EXPECT_EQ(p->x, gLayout.commandSlots[8].x);
  EXPECT_EQ(p->y, gLayout.commandSlots[8].y);
  EXPECT_EQ(Find(430)->width, 19);
  // Equipment places count from 429, so 434 is index 5 and shows bag[2].
  EXPECT_EQ(Find(434)->x, gLayout.equipment[5].x);
  // Nothing is carried, and an amount of 0 maps to item 0, so the button is left out.
  EXPECT_EQ(Find(429), nullptr);
}

}  // namespace
}  // namespace panel_test
