// The first campaign on the sample content set, booted on the null display:
// its stage maps load with their stage numbers and videos, the briefing
// backs out, replays and plays, and the briefing page and the result screen
// after a win and a loss match their golden pictures in both pixel layouts.
#include <gtest/gtest.h>

#include <cstring>

#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/results/result_screen.h"
#include "game/frontend/results/tests/content_screen_fixture.h"
#include "game/media/map_media.h"
#include "game/session/front_end_game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/scenario_block.h"
#include "w95_lib/ui_page/ui_page.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

class CampaignContentTest : public contenttest::ContentScreenTest {
 protected:
  CampaignContentTest() : ContentScreenTest("game/frontend/campaign/tests/golden") {}
  void SetUp() override {
    ContentScreenTest::SetUp();
    ResultCallsReset();
  }
  void TearDown() override {
    ResultCallsReset();
    ContentScreenTest::TearDown();
  }
};

TEST_P(CampaignContentTest, TheFirstCampaignBriefsBacksOutReplaysAndPlays) {
  gScenarioBlock.stageNumber = 0;
  Char('B');  // back, after the stage map was loaded and its start video played
  EXPECT_FALSE(StageStart());
  EXPECT_EQ(gScenarioBlock.stageNumber, 0);
  EXPECT_EQ(gScenarioBlock.playerCount, 2);
  EXPECT_EQ(gMapMedia.startVideo.kind, MEDIA_STOCK);
  EXPECT_EQ(gMapMedia.startVideo.member, static_cast<int32_t>(content::kStockBriefingMovieMembers[0]));
  EXPECT_EQ(gMapMedia.endVideo.kind, MEDIA_MEMBER);  // stored inside the stage map
  Char('R');  // the animation again, then play
  Char('S');
  EXPECT_TRUE(StageStart());
  // The second stage names itself.
  ASSERT_TRUE(StageExtract(1, 0));
  EXPECT_EQ(gScenarioBlock.stageNumber, 1);
  // A campaign the set does not have.
  EXPECT_FALSE(StageExtract(0, 1));
}

// A saved local game loaded and left keeps the local-game flag; the menus
// clear it, so a campaign chosen next plays its stages as a campaign (the
// stage's outcome and the next stage, not a local game's end).
TEST_P(CampaignContentTest, AStageAfterALoadedLocalGameIsNoLocalGame) {
  gLocalGame = 1;
  FrontEndMenuState();
  gScenarioBlock.stageNumber = 0;
  Char('S');
  ASSERT_TRUE(StageStart());
  EXPECT_EQ(gLocalGame, 0u);
  EXPECT_EQ(gMapHeaderBlock.localGame, 0u);
}

TEST_P(CampaignContentTest, BriefingPageAndResultScreens) {
  UiPage page;
  ASSERT_TRUE(UiPageLoadEntry(page, content::kVoiceArchive, content::kBriefingPageMembers[0]));
  UiPageCentre(page, gDisplayState.width, gDisplayState.height);
  UiPageDraw(page, nullptr);
  UiPageFree(page);
  EXPECT_TRUE(BackMatches("briefing"));

  ASSERT_TRUE(StageExtract(0, 0));
  PlayerSetupBlock players = gPlayerSlots;
  MapHeaderBlock header = gMapHeaderBlock;
  const int32_t kStats[2][8] = {{12, 3, 2, 1, 9, 1, 1500, 0}, {4, 1, 9, 2, 2, 0, 700, 0}};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 8; ++k) std::memcpy(reinterpret_cast<uint8_t*>(&header) + 5204 + 32 * k + 4 * p, &kStats[p][k], 4);
  for (const uint32_t result : {0u, 1u}) {
    ResultScreen(result, 2, header, players);
    EXPECT_TRUE(BackMatches(result == 0 ? "result_win" : "result_loss"));
  }
  EXPECT_EQ(gResultCalls.continuePage.count, 2u);  // neither screen was skipped
}

INSTANTIATE_TEST_SUITE_P(Layouts, CampaignContentTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555));

}  // namespace
