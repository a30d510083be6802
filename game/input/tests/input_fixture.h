// The game input with every call table faked: each fake writes a line to a
// call log and answers from the fixture's fields; a manual clock; an empty
// world whose units the tests make; the input ring and hooks of the library.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "game/input/click_context_ring.h"
#include "game/input/game_input.h"
#include "game/input/input_install.h"
#include "game/input/issuer_calls.h"
#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection_calls.h"
#include "game/interface/input_state.h"
#include "game/render/render_calls.h"
#include "game/render/text_overlay.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "world/combat/under_attack_alert.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace inputtest {

// What the fakes answer and what they were asked.
struct Fakes {
  std::vector<std::string> log;
  // Word 0 is also the live mode: the targetingMode fake reads it and panelModeReset zeroes it.
  // Changing a word affects clicks queued later, not those already in the ring.
  std::atomic<uint32_t> words[5] = {};  // targeting mode, cursor order, hover kind, hover object, place building
  uint32_t primary = 0;
  uint32_t itemSlot = 0;
  uint32_t underPoint = 0;
  // True makes the matching fake claim the click, which ends the chain of takers. With the
  // defaults a click passes them all.
  bool panelTakes = false, minimapTakes = false, overPanel = false, rightPanelTakes = false;
  bool dragActive = false;
  bool orderAccepted = true;
  bool pageTakesInput = false;
  bool replay = false;
  int32_t viewMaxX = 4000, viewMaxY = 4000;
  // Panel buttons: id, hotkey letter, flags.
  struct Button {
    uint32_t id;
    // Matched against the letter given to panelKeyLetter. A button reached by its id alone, such
    // as 198, has 0 here.
    uint8_t hotkey;
    uint32_t flags;
  };
  std::vector<Button> buttons;
  // Indexed by player number.
  uint32_t connection[8] = {};
  std::vector<std::string> sent;  // "to <id>: <bytes>" or "all: <bytes>" or "lobby: <line>"
};
// The installed lambdas capture nothing, so they reach the running test's fields through this
// pointer. It must be set before InstallFakes, which takes addresses inside the object.
inline Fakes* gFakes = nullptr;

inline void Log(std::string line) { gFakes->log.push_back(std::move(line)); }
// Gives lines such as "panelPress 120,80". Tests compare whole strings, so a change of spacing
// here breaks their expectations.
inline std::string Xy(const char* name, int32_t x, int32_t y) {
  return std::string(name) + " " + std::to_string(x) + "," + std::to_string(y);
}

// Flags of a fake panel button: disabled; any of those that refuse keys.
inline constexpr uint32_t kFakeDisabled = 2, kFakeNoHotkey = 0x36;

// The first matching button decides. If it has a refused flag the result is false, and a later
// button with the same letter is not tried. A press that runs logs the execute line before the
// sound.
template <class Match>
bool FakeKeyPress(Match match, uint32_t refused) {
  for (const Fakes::Button& b : gFakes->buttons) {
    if (!match(b)) continue;
    if (b.flags & refused) return false;
    Log("execute " + std::to_string(b.id));
    Log("buttonSound");
    return true;
  }
  return false;
}

// SetUp calls this after GameInputInstall, so an entry set by both ends up as the fake.
inline void InstallFakes() {
  InputSelectionCalls& s = gInputSelectionCalls;
  // These point into the fixture object, so the table must be reset before that object is
  // destroyed. TearDown does so.
  for (int i = 0; i < 5; ++i) s.clickWords[i] = &gFakes->words[i];
  s.targetingMode = [] { return gFakes->words[0].load(); };
  s.primaryUnit = [] { return gFakes->primary; };
  s.itemSlotTarget = [] { return gFakes->itemSlot; };
  s.mapMouseInput = [] { Log("mapMouseInput"); };
  s.panelPress = [](int32_t x, int32_t y) {
    Log(Xy("panelPress", x, y));
    return gFakes->panelTakes;
  };
  s.panelRelease = [](int32_t x, int32_t y) { Log(Xy("panelRelease", x, y)); };
  s.panelRightPress = [](int32_t x, int32_t y) {
    Log(Xy("panelRightPress", x, y));
    return gFakes->rightPanelTakes;
  };
  s.panelRightRelease = [](int32_t x, int32_t y) { Log(Xy("panelRightRelease", x, y)); };
  // The panel's keys run the first button with the id or letter unless it
  // has a refused flag, as the panel's click table does.
  s.panelKeyEscape = [] { return FakeKeyPress([](const Fakes::Button& b) { return b.id == 198; }, kFakeDisabled); };
  s.panelKeyLetter = [](uint8_t letter) {
    return FakeKeyPress([letter](const Fakes::Button& b) { return b.hotkey == letter; }, kFakeNoHotkey);
  };
  s.panelListReset = [] { Log("panelListReset"); };
  // Drops the primary and the selected flag across the whole pool but leaves the group numbers,
  // which the group tests still need.
  s.selectionClear = [] {
    Log("selectionClear");
    gFakes->primary = 0;
    for (UnitRecord& r : gUnitPool) r.selection &= ~SELECTION_SELECTED;
  };
  s.selectionAdd = [](uint32_t u) { UnitAt(u).selection |= SELECTION_SELECTED; };
  s.setPrimaryUnit = [](uint32_t u) { gFakes->primary = u; };
  s.primaryScore = [](uint32_t u) { return int64_t{UnitAt(u).hp}; };
  // Unlike selectionClear, this leaves the selected flags as they are and writes no log line.
  s.pickStateClear = [] { gFakes->primary = 0; };
  // The point is ignored: a test names the unit it wants found.
  s.unitUnderPoint = [](int32_t, int32_t) { return gFakes->underPoint; };
  s.selectSameTypeOnScreen = [] { Log("selectSameTypeOnScreen"); };
  s.boxSelect = [] { Log("boxSelect"); };
  s.dragBoxActive = [] { return gFakes->dragActive; };
  // Logs view plus point, so a view of 100,200 and a click at 70,80 read "170,280".
  s.dragBoxStart = [](int32_t vx, int32_t vy, int32_t x, int32_t y) {
    gFakes->dragActive = true;
    Log(Xy("dragBoxStart", vx + x, vy + y));
  };
  // Does not end the active state. That is left to dragBoxClear, so a test can tell whether both
  // calls were made.
  s.dragBoxEnd = [](int32_t vx, int32_t vy, int32_t x, int32_t y) { Log(Xy("dragBoxEnd", vx + x, vy + y)); };
  s.dragBoxClear = [] { gFakes->dragActive = false; };

  gInputPanelCalls.buildPanelButtons = [] { Log("buildPanelButtons"); };
  // Zeroing the mode lets a later click in the same test run as one without a mode.
  gInputPanelCalls.panelModeReset = [] {
    Log("panelModeReset");
    gFakes->words[0] = 0;
  };

  InputLayoutCalls& l = gInputLayoutCalls;
  l.minimapDragFollow = [] { Log("minimapDragFollow"); };
  // Writes nothing, so tests cannot tell from the log whether the drag was ended.
  l.minimapDragEnd = [] {};
  l.minimapPress = [](int32_t x, int32_t y) {
    Log(Xy("minimapPress", x, y));
    return gFakes->minimapTakes;
  };
  l.minimapRightPress = [](int32_t x, int32_t y) {
    Log(Xy("minimapRightPress", x, y));
    // The minimap always refuses a right press here, so one that the panel refuses goes on to the
    // interface check.
    return false;
  };
  l.overInterfacePanel = [](int32_t x, int32_t y) {
    Log(Xy("overInterfacePanel", x, y));
    return gFakes->overPanel;
  };
  l.viewCentreOn = [](int32_t x, int32_t y) { Log(Xy("viewCentreOn", x, y)); };
  l.interfaceLayout = [](int32_t w) { Log("interfaceLayout " + std::to_string(w)); };
  l.viewMaxX = [] { return gFakes->viewMaxX; };
  l.viewMaxY = [] { return gFakes->viewMaxY; };
  l.imeRestore = [] { Log("imeRestore"); };
  l.imeRemember = [] { Log("imeRemember"); };

  InputIssuerCalls& a = gInputIssuerCalls;
  a.orderAtPoint = [](uint32_t kind, int32_t x, int32_t y) {
    // The temporary string lives until the whole expression ends, so its c_str() is still valid
    // inside Xy. The line reads "order 5 120,80".
    Log(Xy(("order " + std::to_string(kind)).c_str(), x, y));
    // False stands for a refused order, after which the targeting mode is expected to stay.
    return gFakes->orderAccepted;
  };
  a.useItemOnTarget = [](uint32_t slot, int32_t x, int32_t y) {
    Log(Xy(("useItem " + std::to_string(slot)).c_str(), x, y));
  };
  a.abilityCast = [](uint32_t ability, int32_t x, int32_t y) {
    Log(Xy(("ability " + std::to_string(ability)).c_str(), x, y));
  };
  a.renameSelected = [](const char* name) { Log(std::string("rename ") + name); };

  InputOutsideCalls& o = gInputOutsideCalls;
  // When true, GameInput leaves the queued events in the ring for that frame.
  o.inGamePageStep = [] { return gFakes->pageTakesInput; };
  o.openPage = [](uint8_t scan) { Log("page " + std::to_string(scan)); };
  o.openInGameMenu = [] { Log("menu"); };
  o.replayPlaying = [] { return gFakes->replay; };
  o.skipRequest = [] { Log("skip"); };
  o.playButtonSound = [] { Log("buttonSound"); };
  o.playUnitSelectSound = [](uint32_t u) { Log("selectSound " + std::to_string(u)); };
  o.playerName = [](int32_t) { return "Ann"; };
  o.playerConnectionId = [](int32_t p) { return gFakes->connection[p]; };
  o.netSendTo = [](uint32_t c, const uint8_t* d, uint32_t n) {
    // The string is built from the length, so zero bytes inside a packet are kept.
    gFakes->sent.push_back("to " + std::to_string(c) + ": " + std::string(reinterpret_cast<const char*>(d), n));
  };
  o.netBroadcast = [](const uint8_t* d, uint32_t n) {
    gFakes->sent.push_back("all: " + std::string(reinterpret_cast<const char*>(d), n));
  };
  o.lobbyChatSend = [](const char* line) { gFakes->sent.push_back(std::string("lobby: ") + line); };
}

// The call tables, rings and world are globals shared by the tests, so this runs both before and
// after each one. It leaves no pointer to a finished fixture's words in the selection table.
inline void ResetAll() {
  InputSelectionCallsReset();
  InputPanelCallsReset();
  InputLayoutCallsReset();
  InputIssuerCallsReset();
  InputOutsideCallsReset();
  GameInputStateReset();
  InputStateReset();
  InputEventRingReset();
  SoftwareCursorReset();
  LibHooksReset();
  gSessionCalls = {};
  RenderFrameCallsReset();
  TextOverlayReset();
  SetupDataReset();
  GameStateFlagsReset();
  gGameRunning = 0;
  gMultiplayer = 0;
  // Contexts pair with mouse events by order alone. Both rings must be emptied together, or a
  // leftover context would shift every later pair by one.
  gClickContextRing.writePos = 0;
  gClickContextRing.readPos = 0;
  gViewX = gViewY = 0;
  // Negative coordinates mean there is no alert to jump to.
  gLastAlertPoint = {-1, -1};
  gDisplayState.width = 800;
  gDisplayState.height = 600;
  EmptyWorld(128, 128);
}

class InputFixture : public ::testing::Test {
 protected:
  // The order matters: reset first, then gFakes, then the real install, and the fakes over it.
  void SetUp() override {
    ResetAll();
    gFakes = &fakes;
    GameInputInstall();
    InstallFakes();
    // The pointer rests in the middle of the screen, away from the edges.
    gInputState.mouseX = 400;
    gInputState.mouseY = 300;
  }
  void TearDown() override {
    // Reset while gFakes is still set, so a fake called during the reset would not go through a
    // null pointer.
    ResetAll();
    gFakes = nullptr;
  }

  // A live unit of `owner` at (x, y) in control group `group`; hp is its
  // primary score here.
  static uint32_t MakeUnit(uint32_t owner, int32_t x, int32_t y, uint32_t group = 0, uint32_t type = 1, int32_t hp = 10) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.x = x;
    r.y = y;
    r.hp = hp;
    r.life = LIFE_IN_PLAY;
    // Writes the group number alone, so a new unit starts out unselected.
    r.selection = group;
    return u;
  }
  // Queues without draining. The key takes effect at the next GameEventDrain or GameInput.
  static void Key(uint32_t scan) { InputQueueKey(scan); }
  // A typed character, handled at once (a line of text outgrows the ring).
  static void Char(uint8_t ch) {
    // The character goes in the second byte with a zero scan code below it: 'a' (0x61) becomes
    // 0x6100.
    InputQueueKey(static_cast<uint32_t>(ch) << 8);
    GameEventDrain();
  }
  static void Type(std::string_view text) {
    for (char c : text) Char(static_cast<uint8_t>(c));
  }
  static void Mouse(uint16_t code, int32_t x, int32_t y) {
    InputEvent e{};
    e.mouseEvent = code;
    e.x = x;
    e.y = y;
    // Queuing also records the click context from the words as they stand now. The result is
    // dropped, so a click beyond the 31 the ring holds is lost without a sign.
    InputQueueMouse(e);
  }
  // Sets the held state directly and queues no event, so holding Shift or Ctrl does not itself run
  // a key.
  static void HoldKey(uint8_t scan, bool down) { gInputState.keyDown[scan] = down ? 1 : 0; }

  // The framework builds a new fixture for each test, so these fields start from their defaults
  // every time.
  Fakes fakes;
  // Time stands at 1000 ms until a test moves it, which makes the double press gap exact.
  plat::ScopedManualClock clock{1000};
};

}  // namespace inputtest
