// What the game does through the entries its install fills, with the game's
// own functions behind every entry: recalling a control group picks its
// primary unit, the hover cursor offers attack, repair, board and gather,
// the panel's unload button unloads, a slot's second avatar unit is refused,
// the frame-rate line counts the game's steps, a cost shows the top bar's
// icons beside the amounts the top bar counts, and the result file carries
// the room's choice and names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/commands/command_record.h"
#include "game/commands/command_state.h"
#include "game/commands/issue_orders.h"
#include "game/input/control_groups.h"
#include "game/input/selection/map_mouse.h"
#include "game/input/selection_calls.h"
#include "game/interface/layout_state.h"
#include "game/interface/selection_state.h"
#include "game/render/text_overlay.h"
#include "game/session/game_loop.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/library_hooks.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/room/room_window_calls.h"
#include "game/session/scenario_block.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/interface/panel_state.h"
#include "online/avatars/avatar_block.h"
#include "w95_lib/input/input_state.h"
#include "world/map/map_layers.h"
#include "game/input/selection/tests/selection_fixture.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"

namespace {

using namespace selection_test;
constexpr uint32_t kBoat = 3;

// The selection tests' world (units, types, fog, the manual clock) with the
// game's own wiring in place of their fakes.
class WiredGame : public SelectionWorld {
 protected:
  void SetUp() override {
    SelectionWorld::SetUp();
    InstallLibraryHooks();
    for (uint32_t& w : gFogGrid2) w = FOG_EXPLORED | FOG_VISIBLE;
    gPlayerSlots.allianceMask[kMe] = 1u << kMe;
    Box(kBoat, 8);
    for (uint32_t type : {kWorker, kSoldier, kBoat, kHall}) gUnitTypes[type].groundWeapon = -1;
    gPanelPage = 0;
    gLocalCommandCount = 0;
  }

  static void Select(uint32_t unit) {
    UnitAt(unit).selection |= SELECTION_SELECTED;
    ++gSelectedCount;
    gPrimaryUnit = unit;
  }
  // The pointer and the current event at a window point.
  static void PointAt(int32_t x, int32_t y) {
    gInputState.mouseX = x;
    gInputState.mouseY = y;
    gInputState.current.x = x;
    gInputState.current.y = y;
  }
};

TEST_F(WiredGame, RecallingAGroupSelectsItAndMakesItsStrongestUnitPrimary) {
  const uint32_t weak = Add(kWorker, kMe, 100, 100, 10);
  const uint32_t strong = Add(kSoldier, kMe, 140, 100, 80);
  const uint32_t middle = Add(kWorker, kMe, 180, 100, 30);
  const uint32_t other = Add(kWorker, kMe, 220, 100, 200);
  for (uint32_t u : {weak, strong, middle}) UnitAt(u).selection = 3;
  UnitAt(other).selection = 5 | SELECTION_SELECTED;
  gPrimaryUnit = other;
  gTargetingMode = 4;
  GroupSelect(3);
  EXPECT_EQ(gPrimaryUnit, strong);
  EXPECT_EQ(gSelectedCount, 3u);
  for (uint32_t u : {weak, strong, middle}) EXPECT_NE(UnitAt(u).selection & SELECTION_SELECTED, 0u) << u;
  EXPECT_EQ(UnitAt(other).selection & SELECTION_SELECTED, 0u);
  EXPECT_EQ(gTargetingMode.load(), 0u) << "the pick starts over";
}

// What the pointer shows over each thing, with a selected worker that can
// attack, repair, gather and board: the selection's own abilities and sizes
// decide, as the panel sums them up.
TEST_F(WiredGame, TheHoverCursorOffersWhatTheSelectionCanDoThere) {
  constexpr uint32_t kAttack = 0x20, kRepair = 0x08, kGather = 0x80;
  gUnitTypes[kWorker].groundWeapon = 1;
  gWeaponTable[1].targetMask = ~0u;
  gWeaponTable[1].kind = 1;
  gUnitTypes[kWorker].targetFlags = 4;  // a transport may take it
  gUnitTypes[kWorker].transportSlots = 2;
  gUnitTypes[kHall].targetFlags = 1;  // repairable
  gUnitTypes[kBoat].transportSlots = 4;
  const uint32_t worker = Add(kWorker, kMe, 100, 100);
  const uint32_t foe = Add(kSoldier, kFoe, 300, 100);
  const uint32_t hall = Add(kHall, kMe, 600, 600, 100);
  UnitAt(hall).hp = 40;  // damaged
  const uint32_t boat = Add(kBoat, kMe, 300, 300);
  UnitAt(boat).abilities = ABILITY_TRANSPORT;
  UnitAt(boat).carry = 1;
  constexpr int32_t kBushX = 40 * 32 + 16, kBushY = 10 * 32 + 16;
  gMapSeenObjects[MapCellIndex(40, 10)] = OBJECT_KIND_RESOURCE << 8;
  Select(worker);
  struct Case {
    const char* over;
    uint32_t abilities;
    int32_t x, y;
    uint32_t order;
  };
  const Case cases[] = {
      {"an enemy", kAttack, 300, 100, 5},
      {"an enemy, no attack", kRepair | kGather, 300, 100, 0},
      {"a damaged own building", kRepair, 600, 600, 3},
      {"a damaged own building, no repair", kAttack, 600, 600, 4},
      {"a transport with room", 0, 300, 300, 10},
      {"a bush", kGather, kBushX, kBushY, 7},
      {"a bush, no gathering", kAttack, kBushX, kBushY, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    UnitAt(worker).abilities = c.abilities;
    gCursorOrder = 99;
    PointAt(c.x, c.y);
    MapMouseInput();
    EXPECT_EQ(gCursorOrder, c.order);
  }
  // A transport whose free room is smaller than the passenger: move.
  UnitAt(boat).carry = 3;
  PointAt(300, 300);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 4u);
  (void)foe;
}

// The transport's panel lists its passenger; a click on it sends the unload
// order for that passenger.
TEST_F(WiredGame, ThePassengerButtonOnThePanelUnloadsThePassenger) {
  constexpr uint32_t kCarried = 69, kUnload = 36;
  for (int32_t i = 0; i < LAYOUT_COMMAND_SLOTS; ++i) gInterfaceLayout.commandSlots[i] = {10 + 40 * i, 500};
  gUnitTypes[kBoat].transportSlots = 4;
  gUnitTypes[kWorker].transportSlots = 4;
  const uint32_t boat = Add(kBoat, kMe, 300, 300);
  UnitAt(boat).abilities = ABILITY_TRANSPORT;
  UnitAt(boat).carry = 4;
  const uint32_t passenger = Add(kWorker, kMe, 300, 300);
  UnitAt(passenger).state = kCarried;
  UnitAt(passenger).target = boat;
  Select(boat);
  BuildPanelButtons();
  const PanelButton* button = nullptr;
  for (int32_t i = 0; i < gPanelButtonCount; ++i)
    if (gPanelButtons[i].id == 308 + kWorker) button = &gPanelButtons[i];
  ASSERT_NE(button, nullptr) << "the panel shows no passenger";
  EXPECT_EQ(button->argument, passenger);
  PointAt(button->x + button->width / 2, button->y + button->height / 2);
  ASSERT_TRUE(gInputSelectionCalls.panelPress(gInputState.current.x, gInputState.current.y));
  gInputSelectionCalls.panelRelease(gInputState.current.x, gInputState.current.y);
  ASSERT_EQ(gLocalCommandCount, 1u) << "no order was sent";
  EXPECT_EQ(gOutgoingCommand.code, CMD_UNIT_ORDER);
  EXPECT_EQ(gOutgoingCommand.args[0] & 0xFFFF, kUnload);
  EXPECT_EQ(gOutgoingCommand.args[1], passenger);
  EXPECT_EQ(gOutgoingCommand.args[2], boat);
}

// The avatar of slot 3 is made once: while it is on the map, or a hall
// trains or queues it, the order for another is refused and nothing is sent.
TEST_F(WiredGame, ASecondAvatarUnitOfASlotIsRefused) {
  constexpr uint32_t kSlot = 3, kAvatarHall = 111, kTraining = 80;
  gAvatarBlock.records[kMe].avatars[kSlot - 1].unitType = kWorker;
  const uint32_t hall = Add(kAvatarHall, kMe, 600, 600, 100);
  Select(hall);
  ASSERT_TRUE(IssueProduceAvatar(kSlot)) << "the first avatar unit is not made";
  EXPECT_EQ(gOutgoingCommand.code, CMD_PRODUCE_AVATAR);
  const uint32_t sent = gLocalCommandCount;

  const uint32_t avatar = Add(kWorker, kMe, 100, 100);
  UnitAt(avatar).status = kSlot << 18;
  EXPECT_FALSE(IssueProduceAvatar(kSlot)) << "one is on the map";
  UnitAt(avatar).status = 0;
  UnitAt(hall).state = kTraining;
  UnitAt(hall).targetY = kSlot;
  EXPECT_FALSE(IssueProduceAvatar(kSlot)) << "the hall trains one";
  EXPECT_EQ(gLocalCommandCount, sent);
  gAvatarBlock.records[kMe].avatars[kSlot - 1] = {};
}

// The game's steps of each second: the tick's own step counts them, and the
// count shows once the second is over.
TEST_F(WiredGame, TheFrameRateLineCountsTheGameSteps) {
  TextOverlayReset();
  gShowFps = 1;
  const TickStep* count = nullptr;
  for (const TickStep& step : gTickSteps)
    if (std::string(step.name) == "TickRateCount") count = &step;
  ASSERT_NE(count, nullptr);
  for (uint32_t t = 0; t < 1000; t += 40) {
    clock_->Set(1000 + t);
    count->call();
  }
  EXPECT_EQ(gFpsSteps.shown, 0u) << "the second is not over";
  clock_->Set(2000);
  count->call();
  EXPECT_EQ(gFpsSteps.shown, 26u);
  TextOverlayReset();
}

// The top bar shows resource A and the supply with the status group's
// counter icons; a tooltip's cost shows the same two beside its first cost
// and its supply, and the tooltip icons beside what the bar does not count.
TEST_F(WiredGame, ACostShowsTheTopBarsIconsBesideWhatTheBarCounts) {
  const InterfaceSprites kept = gInterfaceSprites;
  gInterfaceSprites.status = 500;
  gInterfaceSprites.resourceA = 532;
  gInterfaceSprites.tooltipA = 533;
  gInterfaceSprites.tooltipB = 534;
  gInterfaceSprites.resourceB = 535;  // the supply counter's icon
  const PanelLayoutView* view = gPanelLayoutCalls.layout();
  ASSERT_NE(view, nullptr);
  struct Case {
    int value;
    int32_t icon;
    const char* what;
  };
  for (const Case& c : {Case{1, 532, "first cost: resource A's counter icon"}, Case{2, 533, "second cost"},
                        Case{3, 534, "mana"}, Case{4, 535, "supply: the supply counter's icon"}})
    EXPECT_EQ(view->costIcons[c.value], c.icon) << c.what;
  gInterfaceSprites = kept;
}

// A launched game's result file reads the last room: the local slot's
// random choice, and the names and connections of its records.
TEST_F(WiredGame, TheResultFileCarriesTheRoomsChoiceAndNames) {
  RoomWindowCalls kept = gRoomWindowCalls;
  // The room is opened without its screen and session, which the file never reads.
  gRoomWindowCalls.sessionSetup = [] {};
  gRoomWindowCalls.seatRequest = [](uint32_t) {};
  RoomWindowOpening o;
  o.mode = 1;
  o.host = false;
  o.ownId = 101;
  o.hostId = 100;
  o.ownSlot = 1;
  o.info.slotCount = 3;
  o.info.tribe[1] = 4;  // random
  const char* names[] = {"Ann", "Bo", "Cy"};
  for (uint32_t s = 0; s < 3; ++s) {
    std::snprintf(o.players[s].name, sizeof o.players[s].name, "%s", names[s]);
    o.players[s].connectionId = s == 2 ? 0 : 100 + s;  // Cy has left
  }
  ASSERT_TRUE(RoomWindowOpen(o));
  gRoomWindowCalls = kept;
  std::snprintf(gSessionHeader.name, sizeof gSessionHeader.name, "Bo");
  gScenarioBlock.playerCount = 3;
  gPlayerSlots.userPlayer = 1;
  gPlayerSlots.tribes[1] = 2;
  for (uint32_t s = 0; s < 3; ++s) std::snprintf(gPlayerSlots.names[s], sizeof gPlayerSlots.names[s], "%s", names[s]);
  gPlayerSlots.allianceMask[1] = 0b111;

  const std::string played = GameResultText(0, LAUNCH_OK);
  EXPECT_NE(played.find("ID = Bo\nTribe = Tyrano, Random\n"), std::string::npos) << played;
  EXPECT_NE(played.find("Allies = Ann Bo \n"), std::string::npos) << played;
  EXPECT_NE(played.find("Player 0 = Ann Playing\nPlayer 1 = Bo EndGame\nPlayer 2 = Cy EndGame\n"), std::string::npos)
      << played;
  const std::string failed = GameResultText(0, LAUNCH_NETWORK_ERROR);
  EXPECT_NE(failed.find("ID = Bo\n\nPlayer 0 = Ann\nPlayer 1 = Bo\n\nEND DATA"), std::string::npos) << failed;
  RoomWindowClose();
}

}  // namespace
