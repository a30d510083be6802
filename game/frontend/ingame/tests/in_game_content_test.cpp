// The in-game pages and the statistics overlay drawn from the sample content
// set over the first campaign's first stage, against golden pictures in both
// pixel layouts: every page of tribe 0 as a network game shows it, the menu
// page of tribes 1-3, and the overlay with all its columns, without the
// computers and with a player over its supply; the waiting page with two
// players behind; the modal save, load and message pages of a local game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/frontend/results/tests/content_screen_fixture.h"
#include "game/render/status_overlay.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/room_settings.h"
#include "game/ui/layout/layout_tables.h"
#include "w95_lib/input/input_state.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"

namespace {

class InGameContentTest : public contenttest::ContentScreenTest {
 protected:
  InGameContentTest() : ContentScreenTest("game/frontend/ingame/tests/golden") {}
  void SetUp() override {
    ContentScreenTest::SetUp();
    ASSERT_TRUE(StageExtract(0, 0));
    std::strcpy(gPlayerSlots.names[0], "Ann");
    std::strcpy(gPlayerSlots.names[1], "Bo");
    gRoomSettings.gameType = 0;
    gMultiplayer.store(1);  // the pages open and return; every frame draws them
  }
  void TearDown() override {
    InGamePagesCloseAll();
    gMultiplayer.store(0);
    gLocalTribe = 0;
    ContentScreenTest::TearDown();
  }
};

// Row `y` of the back buffer's 16-bit pixels.
uint16_t* BackRow(int32_t y) {
  return reinterpret_cast<uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
}

// A colour no page draws (player 2's mark is pure green), over the whole
// screen: the map as the pages come over it.
constexpr uint16_t kMap = 0x07E1;
void PaintMap() {
  for (int32_t y = 0; y < gDisplayState.height; ++y) std::fill_n(BackRow(y), gDisplayState.width, kMap);
}

// The pixels of the map that show inside a page's frame (its control 0,
// less the frame's edge).
int32_t MapSeenInside(const UiControl& frame) {
  int32_t seen = 0;
  for (int32_t y = std::max(frame.top + 6, 0); y <= std::min(frame.bottom - 6, gDisplayState.height - 1); ++y)
    for (int32_t x = frame.left + 6; x <= frame.right - 6; ++x) seen += BackRow(y)[x] == kMap;
  return seen;
}

int32_t OpenWaitingPage() {
  WaitingPageOpen();
  return 0;
}

TEST_P(InGameContentTest, ThePagesOfTribeZeroAndTheMenuOfEveryTribe) {
  const struct {
    const char* name;
    int32_t (*open)();
  } kPages[] = {
      {"menu", InGameMenuPage},   {"options", OptionsPage},          {"mission", MissionPage},
      {"quit", QuitPage},         {"alliance", AlliancePage},        {"chat", ChatRecipientsPage},
      {"waiting", OpenWaitingPage},
  };
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.name);
    DisplayClear();
    p.open();
    ASSERT_TRUE(InGamePageDraw());
    EXPECT_TRUE(BackMatches(std::string("tribe0_") + p.name));
    InGamePagesCloseAll();
  }
  for (uint32_t tribe = 1; tribe < 4; ++tribe) {
    SCOPED_TRACE(tribe);
    gLocalTribe = tribe;
    DisplayClear();
    InGameMenuPage();
    ASSERT_TRUE(InGamePageDraw());
    EXPECT_TRUE(BackMatches("tribe" + std::to_string(tribe) + "_menu"));
    InGamePagesCloseAll();
  }
}

// The waiting page with two players behind: a row each, their names and
// budgets beside their own colour marks, and no mark in the empty rows (the
// page's layout holds no mark without a row of text).
TEST_P(InGameContentTest, TheWaitingPageMarksOnlyThePlayersWaitedFor) {
  std::strcpy(gPlayerSlots.names[2], "Cy");
  for (int p = 0; p < 8; ++p) gPlayerSlots.types[p] = p < 3 ? 0 : 20;
  gInGameCalls.waitingBehind = [](uint32_t p) { return p == 1 || p == 2; };
  gInGameCalls.waitBudgetMs = [](uint32_t p) { return p == 1 ? 24500u : 0u; };
  DisplayClear();
  WaitingPageOpen();
  ASSERT_TRUE(InGamePageDraw());
  EXPECT_TRUE(BackMatches("tribe0_waiting_two"));
  // Every control that shows one of the colour marks (page sprites 4-11) in
  // the state it is drawn in, with the mark it shows.
  std::vector<std::pair<size_t, int32_t>> marks;
  const UiPage& page = gInGamePages[kInGameWaiting].page;
  for (size_t i = 0; i < page.controls.size(); ++i) {
    const UiControl& c = page.controls[i];
    const int32_t sprite = c.state == UI_STATE_DISABLED ? c.spriteDisabled
                           : c.state == UI_STATE_NORMAL ? c.spriteNormal
                           : c.state == UI_STATE_HOVER  ? c.spriteHover
                                                        : c.spritePressed;
    if (sprite >= 4 && sprite <= 11) marks.emplace_back(i, sprite);
  }
  const std::vector<std::pair<size_t, int32_t>> expected{{9, 5}, {10, 6}};
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(page.controls[1].state, UI_STATE_NORMAL) << "Cy's budget is used up: the drop is open";
}

// Every tribe's stepped pages over a bright screen: each lies inside the game
// view above the panel (its title is not cut off), hides the map behind it
// (a backdrop inside its frame), and backs out with Escape through its
// closing control.
TEST_P(InGameContentTest, EveryTribesPagesFitTheViewHideTheMapAndBackOutWithEscape) {
  constexpr int32_t kEscapeScan = 1;
  const struct {
    const char* name;
    int32_t (*open)();
    InGameSlot slot;
    int32_t closing;  // the control that backs out, or -1
  } kPages[] = {
      {"menu", InGameMenuPage, kInGameMenu, 6},          {"options", OptionsPage, kInGameOptions, 3},
      {"mission", MissionPage, kInGameMission, 1},       {"quit", QuitPage, kInGameQuit, 4},
      {"alliance", AlliancePage, kInGameAlliance, 2},    {"chat", ChatRecipientsPage, kInGameChat, 2},
      {"waiting", OpenWaitingPage, kInGameWaiting, -1},
  };
  int32_t view = gInGameCalls.gameViewHeight();
  if (view == 0) view = gDisplayState.height;
  for (uint32_t tribe = 0; tribe < 4; ++tribe) {
    gLocalTribe = tribe;
    for (const auto& p : kPages) {
      SCOPED_TRACE("tribe " + std::to_string(tribe) + " " + p.name);
      PaintMap();
      p.open();
      ASSERT_TRUE(InGamePageDraw());
      const UiPage& page = gInGamePages[p.slot].page;
      ASSERT_FALSE(page.controls.empty());
      const UiControl& frame = page.controls[0];
      EXPECT_GE(frame.top, 0) << "the page's top is cut off";
      EXPECT_LT(frame.bottom, view) << "the page runs into the panel";
      // The lowest game view of the 800-wide layout, the third tribe's.
      EXPECT_LE(frame.bottom - frame.top + 1, kPanelRecords[1][2].panelY) << "taller than some tribe's game view";
      EXPECT_EQ(MapSeenInside(frame), 0) << "pixels of the map show through the page";
      if (p.closing >= 0) {
        ASSERT_LT(static_cast<size_t>(p.closing), page.controls.size());
        EXPECT_EQ(page.controls[static_cast<size_t>(p.closing)].hotKey, kEscapeScan) << "control " << p.closing;
      }
      InGamePagesCloseAll();
    }
  }
}

// The page that ends a replay comes over the game's last frame, centred on
// the game view as the game shows it: it hides the game behind it as the
// in-game pages do, and its text tells the viewer the replay is over.
TEST_P(InGameContentTest, TheReplayEndPageHidesTheGameBehindIt) {
  PaintMap();
  UiPage page;
  ASSERT_TRUE(FrontEndPageLoad(page, content::kInterfaceArchive, content::kReplayEndPage));
  FrontEndPageCentre(page, true);
  ASSERT_GT(page.controls.size(), 2u);
  const char* line = gMessageLines.Line(LINE_REPLAY_END);
  ASSERT_NE(line, nullptr);
  FrontEndControlText(page.controls[2], line, 2, 3);
  UiPageDraw(page, nullptr);
  const UiControl frame = page.controls[0];
  FrontEndPageFree(page);
  EXPECT_GE(frame.top, 0);
  EXPECT_GT(frame.bottom - frame.top, 100) << "the page has no picture of its size";
  EXPECT_EQ(MapSeenInside(frame), 0) << "pixels of the game show through the page";
}

// The modal pages run their own loop until a control is activated: each
// runs on a thread of its own while the screen is compared (every pass
// draws the same picture), then its button closes it.
TEST_P(InGameContentTest, TheModalSaveLoadAndMessagePages) {
  gMultiplayer.store(0);  // a local game: the pages are modal
  // A slot with a saved game: its title on both slot pages.
  std::filesystem::create_directories(dir_.path() / "Save");
  ASSERT_TRUE(SaveGame("Save\\_Vk7_02.sav", "Ford at dusk")) << MapContainerError();
  int32_t height = gInGameCalls.gameViewHeight();
  if (height == 0) height = gDisplayState.height;
  const struct {
    const char* name;
    std::function<void()> run;
    int32_t width, height, buttonX, buttonY;  // the page's size, its closing button's centre on it
  } kPages[] = {
      {"save", [] { SaveGamePage(); }, 460, 400, 300, 349},
      {"load", [] { gInGameCalls.loadGamePage(); }, 460, 400, 300, 349},
      {"message", [] { MessagePage(nullptr); }, 420, 220, 210, 185},
  };
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.name);
    DisplayClear();
    gInputState.mouseX = gInputState.mouseY = 2;  // away from every control
    std::thread page(p.run);
    // Looked at until it is drawn as its picture: a page caught between two
    // of its drawing steps, or slowed by a busy machine, is looked at again
    // (for at most 20 s).
    ::testing::AssertionResult drawn = BackMatches(std::string("tribe0_") + p.name);
    for (int i = 0; i < 200 && !drawn; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      drawn = BackMatches(std::string("tribe0_") + p.name);
    }
    EXPECT_TRUE(drawn);
    const int32_t x = (gDisplayState.width - p.width) / 2 + p.buttonX, y = (height - p.height) / 2 + p.buttonY;
    Click(x, y);
    page.join();
  }
}

TEST_P(InGameContentTest, TheOverlayWithAllColumnsWithoutComputersAndOverSupply) {
  constexpr uint32_t kAll = kStatusResourceA | kStatusSupply | kStatusKills | kStatusScore | kStatusColourMark |
                            kStatusName | kStatusClock;
  gMapHeaderBlock.scoreDisplayX = 10;
  gMapHeaderBlock.scoreDisplayY = 30;
  gPlayerSlots.resourceA[0] = 1250;
  gPlayerSlots.resourceA[1] = 75;
  const struct {
    const char* name;
    uint32_t bits;
    int32_t used;  // player 0's supply used, of 20 provided
  } kCases[] = {
      {"overlay_all", kAll, 12},
      {"overlay_no_computers", kAll | kStatusNoComputers, 12},
      {"overlay_over_supply", kAll, 26},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gMapHeaderBlock.statusDisplay = c.bits;
    gSupplyUsed[0] = c.used;
    gSupplyProvided[0] = 20;
    DisplayClear();
    StatusOverlayDraw();
    EXPECT_TRUE(BackMatches(c.name));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InGameContentTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555));

}  // namespace
