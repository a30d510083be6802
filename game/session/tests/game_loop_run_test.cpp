// A local game of the world runner's scenario played through the game loop
// on a manual clock: every run gives the same per-tick shared checksums, also
// while the local player selects, scrolls and draws differently, and a game
// saved halfway and loaded again goes on with the same checksums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/services/game_folder.h"
#include "world/effects/effect_pool.h"
#include "world/runner/scenario.h"
#include "world/random/game_random.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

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
  static inline bool meddle = false;  // change local state on every pass
};

void Play() {
  gSessionCalls = {};
  // The player saves between two passes, as from the in-game menu.
  gSessionCalls.gameInput = [] {
    if (Game::meddle) ChangeLocalState();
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
    Game::sums[gMapHeaderBlock.tick] = SharedStateChecksum();
  };
  GameStateFlagsReset();
  InputStateReset();
  gLocalGame = 1;
  RunGameLoop();
  gSessionCalls = {};
}

class GameLoopRunTest : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    Game::run = {};
    Game::run.options.seed = 11;
    Game::run.options.units = 120;
    Game::sums.clear();
    Game::save = false;
    Game::saved = false;
    Game::meddle = false;
  }
  static void Build() { BuildScenario(Game::run); }
};

TEST_F(GameLoopRunTest, RunsAlikeWhateverTheLocalPlayerDoesAndGoesOnAlikeAfterASaveAndLoad) {
  Build();
  Game::save = true;
  Play();
  ASSERT_TRUE(Game::saved) << MapContainerError();
  ASSERT_EQ(Game::sums.size(), kTicks + 1);
  const std::vector<uint64_t> first = Game::sums;

  // Again from the start, the local player busy with selections, the view
  // and drawing: the same checksums.
  SetUp();
  Build();
  Game::save = true;
  Game::meddle = true;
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
