// What the mouse and selection tests share: an empty 64 x 64 world seen and
// explored everywhere, a few unit and building types with selection boxes,
// units appended in list order, and fakes of the neighbours' tables that
// record what they are asked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/input/selection/input_calls.h"
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/selection.h"
#include "game/input/selection/unbuilt_calls.h"
#include "game/interface/selection_state.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/services/timer.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_object_pool.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace selection_test {

// SetUp allies kMe with kAlly and leaves kFoe outside the alliance; kHall is the one type here
// that SetUp turns into a building.
inline constexpr uint32_t kMe = 0, kFoe = 1, kAlly = 2;
inline constexpr uint32_t kWorker = 1, kSoldier = 2, kHall = 100;

// What the fakes saw and answer.
struct Fakes {
  // The event point is in window pixels: Drag subtracts the view origin from its map coordinates
  // before storing it.
  int32_t pointerX = 0, pointerY = 0, eventX = 0, eventY = 0;
  bool shift = false, ctrl = false, locked = false, replay = false;
  std::vector<PanelButtonView> buttons;
  int32_t pressedId = -1;
  uint32_t pressedArgument = 0;
  uint32_t page = 0;
  uint32_t capabilities = 0;
  int32_t smallestBoarding = 0;
  uint32_t clickObject = 0;
  std::vector<std::string> log;  // what was asked, in order
};
inline Fakes gFakes;

inline void Log(std::string s) { gFakes.log.push_back(std::move(s)); }
// Takes an unsigned value, so a negative coordinate would be logged wrapped: -1 becomes
// 4294967295. The replay speed fake calls std::to_string itself for that reason, as its step can
// be -1.
inline std::string N(uint32_t v) { return std::to_string(v); }

// Each call table is reset before its fakes go in, so nothing an earlier test put there stays
// behind. The lambdas capture nothing and read gFakes when they are called, which lets a test
// change shift, page or the buttons at any time after SetUp. Clearing gFakes also empties the log.
inline void InstallFakes() {
  gFakes = {};
  SelectionInputCallsReset();
  gSelectionInputCalls.pointer = [](int32_t* x, int32_t* y) { *x = gFakes.pointerX, *y = gFakes.pointerY; };
  gSelectionInputCalls.eventPoint = [](int32_t* x, int32_t* y) { *x = gFakes.eventX, *y = gFakes.eventY; };
  gSelectionInputCalls.shiftDown = [] { return gFakes.shift; };
  gSelectionInputCalls.ctrlDown = [] { return gFakes.ctrl; };
  gSelectionInputCalls.inputLocked = [] { return gFakes.locked; };
  gSelectionInputCalls.setClickObject = [](uint32_t o) { gFakes.clickObject = o; };
  SelectionPanelCallsReset();
  gSelectionPanelCalls.buttonCount = [] { return static_cast<int32_t>(gFakes.buttons.size()); };
  // An index outside the list returns false and leaves out untouched, so a caller must check the
  // result before using the view.
  gSelectionPanelCalls.button = [](int32_t i, PanelButtonView& out) {
    if (i < 0 || i >= static_cast<int32_t>(gFakes.buttons.size())) return false;
    out = gFakes.buttons[i];
    return true;
  };
  gSelectionPanelCalls.pressedId = [] { return gFakes.pressedId; };
  gSelectionPanelCalls.setPressed = [](int32_t id, uint32_t a) { gFakes.pressedId = id, gFakes.pressedArgument = a; };
  // Does more than log: it clears the shared mode words too, because the Shift-click test expects
  // gTargetingMode to be 0 once the reset has been asked for.
  gSelectionPanelCalls.modeReset = [] {
    gTargetingMode = gCursorOrder = 0;
    gFakes.page = 0;
    Log("mode reset");
  };
  gSelectionPanelCalls.setPage = [](uint32_t p) { gFakes.page = p; };
  gSelectionPanelCalls.buildButtons = [] { Log("build buttons"); };
  gSelectionPanelCalls.listClear = [] { Log("list clear"); };
  gSelectionPanelCalls.tooltipNow = [](uint32_t k) { Log("tooltip " + N(k)); };
  gSelectionPanelCalls.capabilities = [] { return gFakes.capabilities; };
  gSelectionPanelCalls.smallestBoarding = [] { return gFakes.smallestBoarding; };
  SelectionLayoutCallsReset();
  // Puts the panel's top edge at window row 480. The double-click test relies on it when it places
  // a unit at y 560 to be off screen.
  gSelectionLayoutCalls.panelTop = [] { return 480; };
  gSelectionLayoutCalls.viewCentreOn = [](int32_t x, int32_t y) { Log("centre " + N(x) + "," + N(y)); };
  SelectionIssuerCallsReset();
  gSelectionIssuerCalls.order = [](uint32_t k) { Log("order " + N(k)); };
  gSelectionIssuerCalls.train = [](uint32_t t) { Log("train " + N(t)); };
  gSelectionIssuerCalls.trainAvatar = [](uint32_t a) { Log("avatar " + N(a)); };
  gSelectionIssuerCalls.cast = [](uint32_t k) { Log("cast " + N(k)); };
  gSelectionIssuerCalls.research = [](uint32_t k) { Log("research " + N(k)); };
  gSelectionIssuerCalls.unload = [](uint32_t u) { Log("unload " + N(u)); };
  gSelectionIssuerCalls.holdToggle = [](uint32_t u) { Log("hold " + N(u)); };
  gSelectionIssuerCalls.dequeue = [](uint32_t c, uint32_t a, uint32_t v) { Log("dequeue " + N(c) + " " + N(a) + " " + N(v)); };
  gSelectionIssuerCalls.itemSlot = [](uint32_t u, uint32_t s) { Log("item slot " + N(u) + " " + N(s)); };
  gSelectionIssuerCalls.useItemKind = [](uint32_t k) { Log("use item " + N(k)); };
  gSelectionIssuerCalls.makeItem = [](uint32_t k) { Log("make item " + N(k)); };
  SelectionUnbuiltCallsReset();
  gSelectionUnbuiltCalls.buttonSound = [] { Log("sound"); };
  gSelectionUnbuiltCalls.openPage = [](uint32_t b) { Log("page " + N(b)); };
  gSelectionUnbuiltCalls.replayPlaying = [] { return gFakes.replay; };
  gSelectionUnbuiltCalls.replayPause = [](bool p) { Log(p ? "replay pause" : "replay play"); };
  gSelectionUnbuiltCalls.replaySpeedStep = [](int32_t s) { Log("replay speed " + std::to_string(s)); };
  gSelectionUnbuiltCalls.replaySoundToggle = [] { Log("replay sound"); };
  gSelectionUnbuiltCalls.replayFollowToggle = [] { Log("replay follow"); };
}

class SelectionWorld : public ::testing::Test {
 protected:
  // Must be able to run twice in one test, as the double-click test calls it again for each fog
  // setting. The type tables are reset before Box writes to them, and the fakes go in after the
  // selection state has been reset.
  void SetUp() override {
    EmptyWorld(64, 64);
    UnitTypesReset();
    WeaponTablesReset();
    ItemTableReset();
    MapViewReset();
    SetFogOption(1);
    // With every cell explored and in sight, fog affects a test only where it calls Fog itself.
    for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
    for (uint32_t p = 0; p < 8; ++p) gPlayerSlots.visionMask[p] = 1u << p;
    gPlayerSlots.userPlayer = kMe;
    // Bits 0 and 2, so the mask is 5: the player counts as an ally of itself, and kFoe's bit 1
    // stays clear.
    gPlayerSlots.allianceMask[kMe] = 1u << kMe | 1u << kAlly;
    Box(kWorker, 8);
    Box(kSoldier, 8);
    Box(kHall, 32);
    gUnitTypes[kHall].unitKind = UNIT_KIND_BUILDING;
    gUnitTypes[kHall].gridWidth = gUnitTypes[kHall].gridHeight = 2;
    SelectionStateReset();
    gRightPressedButton = -1;
    InstallFakes();
    TimerNow();
  }
  // The tables are globals shared by the whole test program, so the fakes have to be taken out
  // again here or later tests would call them.
  void TearDown() override {
    SelectionInputCallsReset();
    SelectionPanelCallsReset();
    SelectionLayoutCallsReset();
    SelectionUnbuiltCallsReset();
    SelectionIssuerCallsReset();
    UnitTypesReset();
  }

  // A selection box of 2 half + 1 pixels around the position.
  static void Box(uint32_t type, int32_t half) {
    // The first two values are the offset of the box's corner from the unit, the last two its
    // extent. With half 8, a unit at 300 is covered from 292 to 308.
    UnitTypeRecord& t = gUnitTypes[type];
    t.selectRect[0] = t.selectRect[1] = -half;
    t.selectRect[2] = t.selectRect[3] = 2 * half;
  }
  // A live unit appended at the end of the live list.
  static uint32_t Add(uint32_t type, uint32_t owner, int32_t x, int32_t y, int32_t score = 10) {
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    // Relies on UnitAlloc linking the new unit at the head of the live list. If others exist, the
    // unit is unhooked and hung behind the tail: N, A, B becomes A, B, N. A first unit has no next
    // and stays where it is. Tests depend on this order for ties, for the limit of 14 and for who
    // becomes primary.
    const uint32_t next = u.next;
    if (next != 0) {
      gMapHeaderBlock.unitLive = next;
      UnitAt(next).prev = 0;
      uint32_t tail = next;
      while (UnitAt(tail).next != 0) tail = UnitAt(tail).next;
      UnitAt(tail).next = unit;
      u.prev = tail;
      u.next = 0;
    }
    u.type = type;
    u.owner = owner;
    u.x = x;
    u.y = y;
    // Clearing the low five bits gives the corner of the 32-pixel cell: 300 becomes 288.
    u.cellX = x & ~31;
    u.cellY = y & ~31;
    u.life = LIFE_IN_PLAY;
    // The score argument is stored as hit points, which the tests use to steer the choice of the
    // primary unit.
    u.maxHp = score;
    u.selection = 0;
    return unit;
  }
  static bool Selected(uint32_t unit) { return (UnitAt(unit).selection & SELECTION_SELECTED) != 0; }
  // Walks the live list, so the result is in the order the units were added, not the order they
  // were picked.
  static std::vector<uint32_t> SelectedUnits() {
    std::vector<uint32_t> out;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
      if (Selected(u)) out.push_back(u);
    return out;
  }
  static void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Each corner is a view origin plus a window offset that add up to the given map point: with
    // the view at 32, map x 80 is stored as 32 and 48. Corners and event point must be set before
    // BoxSelect reads them.
    gDragBox.first = {gViewX, gViewY, x1 - gViewX, y1 - gViewY};
    gDragBox.second = {gViewX, gViewY, x2 - gViewX, y2 - gViewY};
    gFakes.eventX = x2 - gViewX;
    gFakes.eventY = y2 - gViewY;
    BoxSelect();
  }
  static void Click(int32_t x, int32_t y) { Drag(x, y, x, y); }
  // Takes map pixels and replaces the cell's bits instead of adding to them. Shifting by 5 turns x
  // 600 into cell 18.
  static void Fog(int32_t x, int32_t y, uint32_t bits) { gFogGrid1[MapCellIndex(x >> 5, y >> 5)] = bits; }
  static void Pointer(int32_t x, int32_t y) { gFakes.pointerX = x, gFakes.pointerY = y; }

  // As a member it is constructed before SetUp and destroyed after TearDown, so the whole test
  // runs on the manual clock, starting at 1000.
  plat::ScopedManualClock clock_{1000};
};

}  // namespace selection_test
