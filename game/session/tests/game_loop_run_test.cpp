// A local game of the world runner's scenario played through the game loop
// on a manual clock: every run gives the same per-tick world checksums, and a
// game saved halfway and loaded again goes on with the same checksums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/services/game_folder.h"
#include "world/effects/effect_pool.h"
#include "world/runner/scenario.h"
#include "world/runner/world_checksum.h"
#include "world/state/map_header_block.h"

namespace {

constexpr uint32_t kTicks = 5000;
constexpr uint32_t kSaveAt = 2500;
constexpr char kSave[] = "halfway.sav";

struct Game {
  static inline ScenarioRun run;
  static inline ScenarioRandom scriptAtSave;
  static inline std::vector<uint64_t> sums;  // by tick, from 1
  static inline bool save = false;
  static inline bool saved = false;
};

void Play() {
  gSessionCalls = {};
  // The player saves between two passes, as from the in-game menu.
  gSessionCalls.gameInput = [] {
    if (Game::save && gMapHeaderBlock.tick == kSaveAt) {
      Game::saved = SaveGame(kSave, "halfway");
      Game::scriptAtSave = Game::run.random;
    }
    // The pass that steps the last tick is the last.
    if (gMapHeaderBlock.tick + 1 >= kTicks) gInputState.quitRequest = 1;
    else ScenarioScriptTick(Game::run);
  };
  gSessionCalls.recordViewport = [] {
    Game::sums.resize(gMapHeaderBlock.tick + 1);
    Game::sums[gMapHeaderBlock.tick] = WorldChecksum();
  };
  GameStateFlagsReset();
  InputStateReset();
  gLocalGame = 1;
  RunGameLoop();
  gSessionCalls = {};
}

class GameLoopRunTest : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    SetupDataReset();
    gSetupData.gameSpeed = 0;
    MapContainerHooksReset();
    gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
    gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
    Game::run = {};
    Game::run.options.seed = 11;
    Game::run.options.units = 120;
    Game::sums.clear();
    Game::save = false;
    Game::saved = false;
  }
  void TearDown() override { MapContainerHooksReset(); }

  // The scenario as a map of eight players.
  static void Build() {
    ScenarioBuild(Game::run);
    EffectPoolFresh();
    gScenarioBlock.playerCount = 8;
  }

  testsupport::TempGameDir dir_;
  // Every clock reading is one tick interval on: each pass steps once.
  plat::ScopedManualClock clock_{0, 45};
};

TEST_F(GameLoopRunTest, RunsAlikeAndGoesOnAlikeAfterASaveAndLoad) {
  Build();
  Game::save = true;
  Play();
  ASSERT_TRUE(Game::saved) << MapContainerError();
  ASSERT_EQ(Game::sums.size(), kTicks + 1);
  const std::vector<uint64_t> first = Game::sums;

  // Again from the start: the same checksums.
  SetUp();
  Build();
  Game::save = true;
  Play();
  EXPECT_EQ(Game::sums, first);

  // Loaded halfway: the rest of the game as before.
  SetUp();
  ScenarioTypes(Game::run.options);
  ASSERT_TRUE(LoadSavedGame(kSave, 0)) << MapContainerError();
  EXPECT_EQ(gMapHeaderBlock.tick, kSaveAt);
  Game::run.random = Game::scriptAtSave;
  Play();
  ASSERT_EQ(Game::sums.size(), kTicks + 1);
  for (uint32_t t = kSaveAt + 1; t <= kTicks; ++t) ASSERT_EQ(Game::sums[t], first[t]) << "tick " << t;
}

}  // namespace
