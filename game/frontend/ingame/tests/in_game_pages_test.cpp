/*
 * Drives the in-game pages through typed characters and checks the state they leave behind: open
 * slots, control states, stored settings and outgoing commands. The fixture writes an archive in
 * which one synthetic page stands for each member, then replaces calls of the session and the
 * pages with recorders. A network test usually calls a page function once to open the page, queues
 * a character, and calls or steps it again to have the character handled. A local page is modal,
 * so its character must be queued before the call. The pages, flags and call tables are globals
 * shared by the tests, which is why set-up and tear-down both reset them.
 */
#include "game/frontend/ingame/in_game_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/commands/command_state.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/interface/input_state.h"
#include "game/interface/layout_state.h"
#include "game/replay/replay_player.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

using namespace ui_page_test;

// Control i of every test page is a button activated by the character
// kHot[i]; control 0 is the page's background.
constexpr char kHot[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// One control for each character of kHot, the background included, so the highest index is 35,
// which the alliance test needs.
constexpr int kPageControls = 36;

// Builds one page that serves for each slot. It carries a single sprite, so the tests compare the
// sprite numbers stored in the controls and not pictures.
std::string TestPage() {
  std::vector<UiControl> controls(kPageControls);
  controls[0] = Control(0, 0, 399, 299, 0);
  for (int i = 1; i < kPageControls; ++i) {
    // The buttons stand in one row with a pitch of 10 and do not overlap: control 1 spans 20 to 28
    // and control 35 spans 360 to 368, inside the background's 399.
    controls[i] = Control(10 + 10 * i, 10, 18 + 10 * i, 18, UI_CONTROL_TEXT_FIELD);
    controls[i].hotChar = kHot[i];
    controls[i].textLimit = 40;
  }
  // Control 6 is the options page's music slider; on the other pages the same index is a slider
  // too, so no test activates it as a button.
  controls[6].flags = UI_CONTROL_SLIDER;
  controls[6].sliderRange = 16;
  const std::string palette = Palette(), sprite = SolidSprite(4, 4, 3);
  const std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}, {UI_CHUNK_SPRITE, sprite}};
  return UiPageWrite(controls, chunks);
}

// Globals because the recorders installed in SetUp are lambdas without captures.
std::vector<uint32_t> gLeaves, gDrops;

class InGamePagesTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    const std::string page = TestPage();
    // Members 0 to 111 cover the highest slot of tribe 0. Other tribes add 10 for each tribe, so
    // some of their members, such as 114, are absent; the function key test relies on that.
    for (uint32_t m = 0; m <= 111; ++m) AddPage(page);
    ArchiveWriterClose();
    // The resets must come before the recorders are installed, as SessionCallsResetForTest
    // replaces the whole table and would wipe issueLeave.
    InGameCallsReset();
    GameStateFlagsReset();
    SessionCallsResetForTest();
    gLeaves.clear();
    gDrops.clear();
    gSessionCalls.issueLeave = [](uint32_t v) { gLeaves.push_back(v); };
    gInGameCalls.dropSend = [](uint32_t mask) { gDrops.push_back(mask); };
    gLocalTribe = 0;
    PlayerSlotsReset();
    // Type 20 marks a slot without a player. Players 0, 1 and 2 then get type 0, so each test
    // starts with three players and player 0 as the one at this machine.
    for (int p = 0; p < 8; ++p) gPlayerSlots.types[p] = 20;
    gPlayerSlots.types[0] = gPlayerSlots.types[1] = gPlayerSlots.types[2] = 0;
    // Each player starts allied with and seen by itself alone: player 2 has the mask 0b100.
    for (int p = 0; p < 8; ++p) gPlayerSlots.allianceMask[p] = gPlayerSlots.visionMask[p] = 1u << p;
    std::strcpy(gPlayerSlots.names[1], "Bo");
    std::strcpy(gPlayerSlots.names[2], "Cy");
    std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
    std::memset(&gMapHeaderBlock, 0, sizeof gMapHeaderBlock);
    gReplayPaused.store(false);
  }
  void TearDown() override {
    InGamePagesCloseAll();
    InGameCallsReset();
    gSessionCalls = SessionCalls{};
    gMultiplayer.store(0);
    gReplayPaused.store(false);
    UiPageTest::TearDown();
  }
  static void SessionCallsResetForTest() { gSessionCalls = SessionCalls{}; }
  // Reaches a control by its index, so Hot(10) types 'A'. It misses a control whose hotChar the
  // page has rewritten, such as the leave control of the quit page.
  static void Hot(int control) { Char(static_cast<uint8_t>(kHot[control])); }
  static bool Open(InGameSlot slot) { return gInGamePages[slot].open; }
  static UiControl& ControlOf(InGameSlot slot, int c) { return gInGamePages[slot].page.controls[c]; }
};

TEST(OptionsScales, SlidersAndStoredValues) {
  struct Case {
    uint32_t step;
    uint32_t music;
    int32_t effects;
  };
  // Step 7 shows the rounding: 70000 / 15 is 4666, which gives -5334. Music steps repeat one hex
  // digit, so 7 gives 0x7777.
  const Case cases[] = {{0, 0, -10000}, {15, 0xFFFF, 0}, {7, 0x7777, -5334}, {9, 0x9999, -4000}};
  for (const Case& c : cases) {
    EXPECT_EQ(OptionsMusicLevel(c.step), c.music) << c.step;
    EXPECT_EQ(OptionsEffectsAttenuation(c.step), c.effects) << c.step;
    EXPECT_EQ(OptionsMusicStep(c.music), c.step) << c.step;
  }
  EXPECT_EQ(OptionsEffectsStep(-10000), 0u);
  EXPECT_EQ(OptionsEffectsStep(0), 15u);
  // A level between two steps falls to the lower one, here 0x9FFF to 9.
  EXPECT_EQ(OptionsMusicStep(0x9FFF), 9u);
}

TEST_F(InGamePagesTest, NetworkOptionsAppliedCloseBothCancelledKeepTheMenu) {
  gMultiplayer.store(1);
  for (const bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "applied" : "cancelled");
    EXPECT_EQ(InGameMenuPage(), 0);
    ASSERT_TRUE(Open(kInGameMenu));
    EXPECT_TRUE(gReplayPaused.load() == false);  // restored after the step
    Hot(3);  // options
    EXPECT_TRUE(InGamePageStep());
    ASSERT_TRUE(Open(kInGameOptions));
    EXPECT_TRUE(Open(kInGameMenu));
    // The options page is higher: it takes the input, and only it is drawn.
    ControlOf(kInGameOptions, 6).sliderValue = 15;
    Hot(apply ? 2 : 3);
    EXPECT_TRUE(InGamePageStep());
    EXPECT_FALSE(Open(kInGameOptions));
    // Apply makes OptionsPage return 1 and the menu closes with it; Cancel returns 0 and the menu
    // stays open beneath.
    EXPECT_EQ(Open(kInGameMenu), !apply);
    if (apply) { EXPECT_EQ(gSetupData.musicLevel, 0xFFFFu); }
    InGamePagesCloseAll();
    EXPECT_FALSE(InGamePageStep());
    EXPECT_FALSE(InGamePageDraw());
  }
}

TEST_F(InGamePagesTest, ThePauseControlByGame) {
  struct Case {
    const char* what;
    bool replay;
    uint32_t paused;
    uint8_t pausesLeft;
    int32_t state, normal, hover;
    char hot;
  };
  // The replay case has both a pause running and pauses left, and still expects the disabled
  // control: a replay outranks both. Where the control is disabled, its hotChar stays the page's
  // own.
  const Case cases[] = {
      {"paused: resume", false, 1, 0, UI_STATE_NORMAL, 22, 23, 'R'},
      {"pauses left: pause", false, 0, 2, UI_STATE_NORMAL, 19, 20, 'P'},
      {"none left", false, 0, 0, UI_STATE_DISABLED, 21, 21, kHot[7]},
      {"a replay", true, 1, 4, UI_STATE_DISABLED, 21, 21, kHot[7]},
  };
  gMultiplayer.store(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool replay = c.replay;
    // Static so that the lambda, which captures nothing, can read the value of the current case.
    static bool gReplay;
    gReplay = replay;
    gSessionCalls.replayPlaying = [] { return gReplay; };
    gPaused = c.paused;
    gPausesLeft[0] = c.pausesLeft;
    InGameMenuPage();
    const UiControl& pause = ControlOf(kInGameMenu, 7);
    EXPECT_EQ(pause.state, c.state);
    EXPECT_EQ(pause.spriteNormal, c.normal);
    EXPECT_EQ(pause.spriteHover, c.hover);
    EXPECT_EQ(pause.hotChar, c.hot);
    // Save and load only without other machines.
    EXPECT_EQ(ControlOf(kInGameMenu, 1).state, UI_STATE_DISABLED);
    EXPECT_EQ(ControlOf(kInGameMenu, 2).state, UI_STATE_DISABLED);
    InGamePagesCloseAll();
  }
  // The last case leaves 4 here, which must not reach another test.
  gPausesLeft[0] = 0;
}

TEST_F(InGamePagesTest, OptionsControlsByGameAndTheirSliders) {
  gSetupData.gameSpeed = 3;
  gSetupData.scrollSpeed = 10;
  gSetupData.musicLevel = 0x9999;
  gSetupData.effectsAttenuation = -4000;
  gSetupData.optionToggle = 1;
  for (const uint32_t network : {0u, 1u}) {
    SCOPED_TRACE(network);
    gMultiplayer.store(network);
    // The local page loops until a control closes it, so the character has to be waiting before
    // the call, or OptionsPage would not return.
    if (network == 0) Hot(3);  // modal: the page is cancelled at once
    EXPECT_EQ(OptionsPage(), 0);
    // The cancelled page is closed again, so there are no controls left to look at.
    if (network == 0) continue;
    const int enabled[] = {5, 8, 10, 13}, disabled[] = {4, 9};
    for (const int c : enabled) EXPECT_EQ(ControlOf(kInGameOptions, c).state, UI_STATE_NORMAL) << c;
    for (const int c : disabled) EXPECT_EQ(ControlOf(kInGameOptions, c).state, UI_STATE_DISABLED) << c;
    EXPECT_EQ(ControlOf(kInGameOptions, 6).state, UI_STATE_DISABLED);  // no sound
    // The expected positions follow from the stored values: 15 - 3 = 12, 15 - 10 = 5, 0x9999 /
    // 4096 = 9 and (-4000 + 10000) / 666 = 9.
    EXPECT_EQ(ControlOf(kInGameOptions, 4).sliderValue, 12);
    EXPECT_EQ(ControlOf(kInGameOptions, 5).sliderValue, 5);
    EXPECT_EQ(ControlOf(kInGameOptions, 6).sliderValue, 9);
    EXPECT_EQ(ControlOf(kInGameOptions, 7).sliderValue, 9);
    EXPECT_EQ(ControlOf(kInGameOptions, 8).sliderValue, 1);
    EXPECT_EQ(ControlOf(kInGameOptions, 1).hotChar, 'F');
  }
  EXPECT_FALSE(Open(kInGameMenu));
}

TEST_F(InGamePagesTest, AllianceRowsTogglesAndTheCommand) {
  gMultiplayer.store(1);
  gPlayerSlots.userPlayer = 0;
  gPlayerSlots.types[3] = 2;  // an observer: no row
  EXPECT_EQ(AlliancePage(), 0);
  ASSERT_TRUE(Open(kInGameAlliance));
  // The alliance controls start at 3 and the names at 19, both plus the player's number: control 6
  // is player 3 and control 20 is player 1.
  EXPECT_EQ(ControlOf(kInGameAlliance, 3).state, UI_STATE_DISABLED);  // the local player's own row
  EXPECT_STREQ(ControlOf(kInGameAlliance, 20).text, "Bo");
  EXPECT_EQ(ControlOf(kInGameAlliance, 6).spriteNormal, -1);  // the observer's row hidden
  Hot(4);  // alliance with player 1
  EXPECT_EQ(AlliancePage(), 0);
  EXPECT_EQ(ControlOf(kInGameAlliance, 4).spriteNormal, 6);
  // A name sets alliance and vision together, while control 4 above set only the alliance with
  // player 1.
  Hot(21);  // player 2's name: both bits
  AlliancePage();
  Hot(35);  // allied victory
  AlliancePage();
  Hot(1);
  EXPECT_EQ(AlliancePage(), 1);
  EXPECT_FALSE(Open(kInGameAlliance));
  EXPECT_EQ(gOutgoingCommand.code, 20);
  EXPECT_EQ(gOutgoingCommand.args[0], 1u);
  // Alliance holds players 0, 1 and 2. The next mask lacks player 1, whose name was never
  // activated, and so is 0b101.
  EXPECT_EQ(gOutgoingCommand.args[3], 0b111u);
  EXPECT_EQ(gOutgoingCommand.args[4], 0b101u);
  // Nothing in a game of type 2 or 4.
  gRoomSettings.gameType = 4;
  EXPECT_EQ(AlliancePage(), 0);
  EXPECT_FALSE(Open(kInGameAlliance));
}

TEST_F(InGamePagesTest, OnlyTheHigherPageTakesInput) {
  gMultiplayer.store(1);
  gPlayerSlots.userPlayer = 0;
  gChatRecipients = 0;
  // The chat page is opened first and the menu second, yet the chat page takes the input: the
  // slot's place in InGameSlot decides, not the order of opening.
  ChatRecipientsPage();
  InGameMenuPage();
  ASSERT_TRUE(Open(kInGameChat));
  ASSERT_TRUE(Open(kInGameMenu));
  Hot(1);  // the chat page's OK; the menu's save would open a modal page
  EXPECT_TRUE(InGamePageStep());
  EXPECT_FALSE(Open(kInGameChat));
  EXPECT_TRUE(Open(kInGameMenu));
  EXPECT_TRUE(InGamePageDraw());
}

TEST_F(InGamePagesTest, LeavingANetworkGame) {
  struct Case {
    uint32_t tick;
    uint8_t roomKind;
    uint32_t sent;
  };
  // The first three cases stand on either side of tick 1800. The last is late, but its room kind 2
  // is an observer, so 2 is sent.
  const Case cases[] = {{0, 0, 2}, {1799, 0, 2}, {1800, 0, 1}, {90000, 2, 2}};
  gMultiplayer.store(1);
  for (const Case& c : cases) {
    gLeaves.clear();
    gMapHeaderBlock.tick = c.tick;
    gRoomSettings.slotKind[0] = c.roomKind;
    QuitPage();
    ASSERT_TRUE(Open(kInGameQuit));
    // The letter follows the player slots, where player 0 keeps type 0, so the last case shows S
    // although the leave it sends is 2.
    EXPECT_EQ(ControlOf(kInGameQuit, 2).hotChar, c.tick < 1800 ? 'D' : 'S');
    Char(static_cast<uint8_t>(ControlOf(kInGameQuit, 2).hotChar));
    // The first call only opened the page; this one reads the queued character and acts on it.
    EXPECT_EQ(QuitPage(), 1);
    EXPECT_FALSE(Open(kInGameQuit));
    EXPECT_EQ(gLeaves, std::vector<uint32_t>{c.sent}) << c.tick;
  }
  // Staying: nothing sent, result 0.
  gLeaves.clear();
  QuitPage();
  Hot(4);
  EXPECT_EQ(QuitPage(), 0);
  EXPECT_TRUE(gLeaves.empty());
}

TEST_F(InGamePagesTest, TheDropWaitsForAnEmptyBudget) {
  struct Waiting {
    uint32_t budget[8];
  };
  // Static so that the budget lambda can read it without a capture, and so that the test can
  // change a budget while the page is open.
  static Waiting w;
  w = {{0, 2500, 9000, 0, 0, 0, 0, 0}};
  gInGameCalls.waitingBehind = [](uint32_t p) { return p == 1 || p == 2; };
  gInGameCalls.waitBudgetMs = [](uint32_t p) { return w.budget[p]; };
  std::string lines;
  // Filler that puts the format line behind 240 others, at the place where the waiting page looks
  // for it.
  for (int i = 0; i < 240; ++i) lines += "line\r\n";
  ASSERT_TRUE(gMessageLines.LoadText(lines + "%s: %d s\r\n"));
  WaitingPageOpen();
  ASSERT_TRUE(Open(kInGameWaiting));
  EXPECT_EQ(ControlOf(kInGameWaiting, 1).state, UI_STATE_DISABLED);
  // Milliseconds are cut to whole seconds, so 2500 shows as 2.
  EXPECT_STREQ(ControlOf(kInGameWaiting, 2).text, "Bo: 2 s");
  EXPECT_STREQ(ControlOf(kInGameWaiting, 3).text, "Cy: 9 s");
  EXPECT_EQ(ControlOf(kInGameWaiting, 4).state, UI_STATE_DISABLED);
  Hot(1);
  EXPECT_FALSE(WaitingPageStep());  // still disabled
  // One empty budget is enough to open the drop, although player 1 still has 2500 ms.
  w.budget[2] = 0;
  Hot(1);
  EXPECT_TRUE(WaitingPageStep());
  WaitingPageDrop();
  // Only player 2 is in the mask, 1 << 2 = 4, because player 1 still has budget left.
  EXPECT_EQ(gDrops, std::vector<uint32_t>{1u << 2});
  WaitingPageClose();
  EXPECT_FALSE(Open(kInGameWaiting));
  gMessageLines.Free();
}

TEST_F(InGamePagesTest, MissionTextIsCopiedNeverFormatted) {
  struct Case {
    uint32_t multiplayer, localGame, gameType;
    const char* text;
  };
  // The percent signs would be taken for arguments if the text ever went through a formatting
  // call, so an unchanged result proves a plain copy.
  const char* kMap = "Hold 100% of %s and %d fords %n";
  // The third case differs from the first only in its game type, 0 instead of 5, and the fourth
  // shows that a network game gets the line even with type 5.
  const Case cases[] = {{0, 1, 5, kMap}, {0, 0, 0, kMap}, {0, 1, 0, "Line 182"}, {1, 0, 5, "Line 182"}};
  std::memset(&gScenarioBlock, 0, sizeof gScenarioBlock);
  std::strcpy(gScenarioBlock.objectives, kMap);
  gInGameCalls.menuText = [](uint32_t line) { return line == 182 ? "Line 182" : "?"; };
  for (const Case& c : cases) {
    gMultiplayer.store(c.multiplayer);
    gLocalGame = c.localGame;
    gRoomSettings.gameType = c.gameType;
    EXPECT_EQ(MissionText(), c.text);
  }
  // A text longer than the control holds is cut on a character boundary.
  UiPage page;
  page.controls.assign(3, UiControlBlank());
  // The two-byte character begins at offset 510. Keeping only its first byte would leave half a
  // character, so the cut falls before it, at 510.
  std::string longText(510, 'x');
  longText += "\xB0\xA1 and more";
  InGameText(page, 2, longText.c_str(), 2, 3);
  EXPECT_EQ(std::string(page.controls[2].text), std::string(510, 'x'));
  EXPECT_EQ(page.controls[2].narrowFontSlot, 2);
  EXPECT_EQ(page.controls[2].wideFontSlot, 3);
}

TEST_F(InGamePagesTest, FunctionKeysOpenSaveLoadAndChatRecipients) {
  gMultiplayer.store(1);
  gPlayerSlots.userPlayer = 0;
  InGameKeyPage(0x3E);  // F4: the chat-recipient page, stepped in a network game
  EXPECT_TRUE(Open(kInGameChat));
  InGamePagesCloseAll();
  gMultiplayer.store(0);
  InGameKeyPage(0x3E);  // a local game: nothing opens (Alt+F4 queues F4 too)
  for (int32_t slot = 0; slot < kInGameSlotCount; ++slot) EXPECT_FALSE(Open(static_cast<InGameSlot>(slot))) << slot;
  InGameKeyPage(0x3D);  // F3: the load page
  EXPECT_EQ(gInGameCalls.loadGamePage.count, 1u);
  // F2: the save page scans the slots first; tribe 1's variant (114) is not
  // in this archive, so it stops at the load.
  gLocalTribe = 1;
  InGameKeyPage(0x3C);
  EXPECT_EQ(gInGameCalls.saveSlotScan.count, 1u);
  EXPECT_EQ(gInGameCalls.pageLoadFailed.count, 1u);
  // Still 1 from the F3 above, so F2 did not go to the load page.
  EXPECT_EQ(gInGameCalls.loadGamePage.count, 1u);
}

TEST_F(InGamePagesTest, ChatPageInAReplayTogglesTheOverlaysLowColumns) {
  struct Case {
    uint32_t before, after;
  };
  // Bit 0x40 is kept in either direction. The low four bits need not all be set to be cleared, as
  // 0x4D shows, while 0x02 alone still turns all four on.
  const Case cases[] = {{0x00, 0x0F}, {0x40, 0x4F}, {0x0F, 0x00}, {0x4D, 0x40}, {0x02, 0x0F}};
  gSessionCalls.replayPlaying = [] { return true; };
  for (const Case& c : cases) {
    gMapHeaderBlock.statusDisplay = c.before;
    EXPECT_EQ(ChatRecipientsPage(), 0);
    EXPECT_EQ(gMapHeaderBlock.statusDisplay, c.after) << c.before;
    EXPECT_FALSE(Open(kInGameChat));
  }
}

}  // namespace
