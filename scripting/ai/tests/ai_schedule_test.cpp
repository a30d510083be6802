#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/ai/ai_runner.h"
#include "scripting/ai/ai_schedule.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/members/content_members.h"
#include "world/state/map_header_block.h"
#include "world/update/player_counts.h"

namespace {

std::vector<int> gTurns;  // players whose decision steps ran, by tick and player

class AiScheduleTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    gTurns.clear();
  }
  // The army step, the last decision step, marks the player's attack state.
  static void TickTo(uint32_t tick) {
    gMapHeaderBlock.tick = tick;
    for (int p = 0; p < AI_PLAYER_COUNT; ++p) gAiState.attackState[p] = 0;
    AiTick();
    for (int p = 0; p < AI_PLAYER_COUNT; ++p)
      if (gAiState.attackState[p] == 1) gTurns.push_back(p);
  }
};

TEST_F(AiScheduleTest, EachComputerPlayerActsEvery128Ticks) {
  for (int p = 0; p < 3; ++p) Computer(p, "SET_RUNCNT 0\n");
  gPlayerSlots.types[5] = 0;  // a human
  for (uint32_t t = 2; t <= 160; ++t) TickTo(t);
  EXPECT_EQ(gTurns, (std::vector<int>{1, 2, 0, 1, 2}));  // ticks 16, 32, 128, 144, 160
}

TEST_F(AiScheduleTest, TickOneRunsEveryScriptAndStepsOnlyForTheEnabled) {
  Computer(0, "UNUSED_SCRIPT\n");
  Computer(2, "SET_HUNT 5\n");
  Computer(4, "SET_HUNT 6\n");
  gAiState.scriptMember[4] = -1;  // its script failed: steps only
  gSupplyUsed[19] = 7;
  gSupplyProvided[3] = 9;
  TickTo(1);
  EXPECT_EQ(gAiState.disabled[0], 1);
  EXPECT_EQ(gAiState.runCount[0], 1);  // the disabled player's script still ran
  EXPECT_EQ(gAiState.hunt[2], 5);
  EXPECT_EQ(gAiState.hunt[4], 20);
  EXPECT_EQ(gTurns, (std::vector<int>{2, 4}));
  EXPECT_EQ(gSupplyUsed[19], 0);
  EXPECT_EQ(gSupplyProvided[3], 0);
  EXPECT_EQ(gAiState.baseCount[2], 0);  // the base scan ran

  gTurns.clear();
  TickTo(128);  // player 0, disabled
  TickTo(16 * 10);  // player 2
  EXPECT_EQ(gTurns, (std::vector<int>{2}));
}

TEST_F(AiScheduleTest, StartPicksTheNearestOpponentAndLoadsTheScripts) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  const std::string skirmish = "SET_HUNT 40\r\n";
  ASSERT_TRUE(ArchiveAddEntry(content::kSkirmishScriptArchive, "s", skirmish.data(), static_cast<uint32_t>(skirmish.size()), 8, 2));
  for (int i = 0; i < 12; ++i) {
    const std::string scenario = "SET_HUNT " + std::to_string(100 + i) + "\r\n";
    ASSERT_TRUE(ArchiveAddEntry(content::kScenarioScriptArchive, "s", scenario.data(), static_cast<uint32_t>(scenario.size()), 8, 2));
  }
  const int32_t xs[8] = {100, 200, 900, 150, 130, 0, 0, 0};
  for (int p = 0; p < 5; ++p) gPlayerSlots.startLocations[p] = StartLocation{xs[p], 100};
  gPlayerSlots.types[0] = gPlayerSlots.types[2] = 1;
  gPlayerSlots.types[1] = 0;
  gPlayerSlots.types[3] = 2;   // closed
  gPlayerSlots.types[4] = 20;  // observer
  for (int p = 5; p < 8; ++p) gPlayerSlots.types[p] = 2;
  gPlayerSlots.allianceMask[0] = 1;
  gPlayerSlots.allianceMask[2] = 1u << 2 | 1u << 1;
  gMapHeaderBlock.tick = 0;
  AiStartPlayers();
  EXPECT_EQ(gAiState.enemy[0], 1);
  EXPECT_EQ(gAiState.enemy[2], 0);
  EXPECT_EQ(gAiState.scriptMember[0], 0);
  EXPECT_EQ(gAiState.attackWinable[2], 120);  // reset at tick 0
  AiRunScript(0);
  EXPECT_EQ(gAiState.hunt[0], 40);

  // A scenario game: member slot + 8 x first + 64 x second of the scenario archive.
  gAiHooks.usesSkirmishScript = [] { return false; };
  gAiHooks.scenarioNumbers = [](int32_t* first, int32_t* second) {
    *first = 1;
    *second = 0;
  };
  AiStartPlayers();
  EXPECT_EQ(gAiState.scriptMember[2], 10);
  AiRunScript(2);
  EXPECT_EQ(gAiState.hunt[2], 110);

  // A reload reads the scenario archive for the slot's own member and the
  // skirmish archive for a member a script loaded.
  gAiState.scriptMember[0] = 0;
  AiScriptsReset();
  AiReloadScripts();
  EXPECT_EQ(gAiState.scriptMember[0], 0);
  EXPECT_EQ(gAiState.scriptMember[2], 10);
  AiRunScript(0);
  AiRunScript(2);
  EXPECT_EQ(gAiState.hunt[0], 40);
  EXPECT_EQ(gAiState.hunt[2], 110);
}

}  // namespace
