/*
 * Checks the campaign stage rules on their own: how campaign and stage select archive members, how
 * a game's result moves the stage number, and that a stage that cannot be found leaves the map
 * settings alone. The fixture points the game folder at a temporary directory and records outcome
 * reports in a vector, so the tests read their results from shared globals that SetUp clears
 * first.
 */
#include "game/frontend/campaign/campaign_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/frontend/results/result_screen.h"
#include "game/interface/layout_state.h"
#include "game/session/game_state_flags.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"

namespace {

std::vector<uint32_t> gOutcomes;

class CampaignStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResultCallsReset();
    gOutcomes.clear();
    gSessionCalls = SessionCalls{};
    gSessionCalls.outcomePage = [](uint32_t r) { gOutcomes.push_back(r); };
    GameStateFlagsReset();
    std::memset(&gScenarioBlock, 0, sizeof gScenarioBlock);
    gScenarioBlock.playerCount = 2;
  }
  void TearDown() override {
    gSessionCalls = SessionCalls{};
    ResultCallsReset();
  }
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST(CampaignStageMembers, StageMapAndBriefingPage) {
  struct Case {
    uint32_t campaign, stage, map, briefing;
  };
  // The rows fit twelve maps to a campaign, and briefings 80 apart by stage and 20 by campaign:
  // campaign 2, stage 3 gives map 2 * 12 + 3 = 27 and briefing 3 * 80 + 2 * 20 = 280.
  const Case cases[] = {{0, 0, 0, 0}, {0, 1, 1, 80}, {2, 3, 27, 280}, {3, 11, 47, 940}};
  for (const Case& c : cases) {
    EXPECT_EQ(StageMember(c.stage, c.campaign), c.map);
    EXPECT_EQ(StageBriefingMember(c.stage, c.campaign), c.briefing);
  }
}

TEST_F(CampaignStageTest, TheEndAdvancesOnlyAfterAWin) {
  struct Case {
    uint32_t result;
    int32_t stageBefore, stageAfter;
  };
  const Case cases[] = {{RESULT_WIN, 0, 1}, {RESULT_LOSE, 0, 0}, {RESULT_DRAW, 4, 4}, {RESULT_UNDECIDED, 7, 7},
                        {RESULT_WIN, 7, 8}};
  for (const Case& c : cases) {
    gOutcomes.clear();
    gScenarioBlock.stageNumber = c.stageBefore;
    GameResult = c.result;
    gGameDecided = 1;
    // No pictures in this folder: the result screen is skipped without a page.
    EXPECT_EQ(StageEnd(), c.stageAfter) << c.result;
    EXPECT_EQ(gScenarioBlock.stageNumber, c.stageAfter);
    EXPECT_EQ(gGameDecided, 0u);
    EXPECT_EQ(gOutcomes, std::vector<uint32_t>{c.result});
  }
  // The counts run over the whole loop, so a page asked for in any case fails here.
  EXPECT_EQ(gResultCalls.continuePage.count + gResultCalls.replaySavePage.count, 0u);
}

TEST_F(CampaignStageTest, AMissingStageStartsNothing) {
  gLocalTribe = 2;
  gScenarioBlock.stageNumber = 3;
  gMapHeaderBlock.mapSettings = 0;
  EXPECT_FALSE(StageStart());
  EXPECT_EQ(gMapHeaderBlock.mapSettings, 0u);
  EXPECT_TRUE(StageFile().empty());
  // The fixture does not put the tribe back, so it is reset here for later tests.
  gLocalTribe = 0;
}

}  // namespace
