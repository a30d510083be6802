// Two computer players in a local game of the world runner's scenario,
// played through the game loop: the shared checksum takes in their block,
// every run gives the same per-tick checksums, and a game saved halfway and
// loaded again (their scripts compiled again and the producer index rebuilt)
// goes on with the same checksums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/computer_players_install.h"
#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "scripting/ai/ai_hooks.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_state/ai_state.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/members/content_members.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"

namespace {

constexpr uint32_t kTicks = 1200;
constexpr uint32_t kSaveAt = 600;
constexpr char kScript[] =
    "GO_IF_OVER_RUNCNT GROW 1\r\nSET_ATTACK_WINABLE 130\r\nSET_UNIT_MAKE 3 4\r\n:GROW\r\n"
    "ADD_ATTACK_WINABLE 10 200\r\nGO_RANDOM MORE 0 2\r\nEND\r\n:MORE\r\nADD_UNIT_MAKE 2 1 8\r\n"
    "SET_ATTCNT 0\r\nGO_IF_UNDER_RELCNT SKIP 700\r\nSET_ATTCNT 1\r\n:SKIP\r\nEND\r\n";

// The computer players connected, and the skirmish script chosen for them.
void Install() {
  ComputerPlayersInstall();
  gAiHooks.usesSkirmishScript = [] { return true; };
}

class ComputerPlayersLoopTest : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    AiScriptsReset();
    AiHooksReset();
    SharedChecksumBlocksClear();
    gPlay = {};
    gPlay.run.options.seed = 23;
    gPlay.run.options.units = 80;
    gPlay.ticks = kTicks;
    gPlay.saveAt = kSaveAt;
    gPlay.install = Install;
    ASSERT_TRUE(ArchiveAddEntry(content::kSkirmishScriptArchive, "s", kScript, sizeof kScript - 1, 8, 2));
  }
  void TearDown() override {
    SharedChecksumBlocksClear();
    AiHooksReset();
    ScenarioGameFixture::TearDown();
  }
  // The scenario with players 0 and 1 as computer players, started.
  static void Build() {
    BuildScenario(gPlay.run);
    AiStateClear();
    for (int p = 0; p < 2; ++p) gPlayerSlots.types[p] = 1;
    Install();
    SessionCall(gSessionCalls.computerPlayersStart);
  }
};

TEST_F(ComputerPlayersLoopTest, TheirBlockIsSharedAndRunsAlikeAcrossASaveAndLoad) {
  Build();
  ASSERT_EQ(gAiState.scriptMember[0], 0);
  ASSERT_EQ(gAiState.scriptMember[1], 0);
  // The block counts in the shared checksum.
  const uint64_t before = SharedStateChecksum();
  ++gAiState.runCount[1];
  EXPECT_NE(SharedStateChecksum(), before);
  --gAiState.runCount[1];

  gPlay.save = true;
  PlayScenario();
  ASSERT_TRUE(gPlay.saved) << MapContainerError();
  ASSERT_EQ(gPlay.sums.size(), kTicks + 1);
  EXPECT_GT(gAiState.runCount[0], 5);
  EXPECT_GT(gAiState.runCount[1], 5);
  const std::vector<uint64_t> first = gPlay.sums;
  const ScenarioRandom scriptAtSave = gPlay.scriptAtSave;
  const AiState end = gAiState;

  // Again from the start without saving: the same checksums (a save touches
  // nothing the checksum takes in).
  SetUp();
  Build();
  PlayScenario();
  EXPECT_EQ(gPlay.sums, first);

  // Loaded halfway: the scripts are compiled again and the rest runs as before.
  SetUp();
  PlayRestAfterLoad(scriptAtSave, first, [] {
    Install();
    ComputerPlayersResume();
    EXPECT_GT(gAiScripts[0].count, 0);
    EXPECT_EQ(gAiScripts[0].count, gAiScripts[1].count);
  });
  EXPECT_EQ(0, std::memcmp(&end, &gAiState, sizeof end));
}

}  // namespace
