// The in-game pages and the statistics overlay drawn from the sample content
// set over the first campaign's first stage, against golden pictures in both
// pixel layouts: every page of tribe 0 as a network game shows it, the menu
// page of tribes 1-3, and the overlay with all its columns, without the
// computers and with a player over its supply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/frontend/results/tests/content_screen_fixture.h"
#include "game/render/status_overlay.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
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
  }
};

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
