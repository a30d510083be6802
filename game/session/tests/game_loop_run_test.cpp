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

// The local player's changes start at the first tick and go on every tick,
// so a rule that reads them parts the checksums from its first reading on;
// the runner's streams and soaks carry the world further.
constexpr uint32_t kTicks = 2000;
constexpr uint32_t kSaveAt = 1000;

class GameLoopRunTest : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    gPlay = {};
    gPlay.run.options.seed = 11;
    gPlay.run.options.units = 120;
    gPlay.ticks = kTicks;
    gPlay.saveAt = kSaveAt;
  }
  static void Build() { BuildScenario(gPlay.run); }
};

TEST_F(GameLoopRunTest, RunsAlikeWhateverTheLocalPlayerDoesAndGoesOnAlikeAfterASaveAndLoad) {
  Build();
  gPlay.save = true;
  PlayScenario();
  ASSERT_TRUE(gPlay.saved) << MapContainerError();
  ASSERT_EQ(gPlay.sums.size(), kTicks + 1);
  const std::vector<uint64_t> first = gPlay.sums;

  // Again from the start, the local player busy with selections, the view
  // and drawing: the same checksums.
  SetUp();
  Build();
  gPlay.save = true;
  gPlay.eachPass = ChangeLocalState;
  PlayScenario();
  EXPECT_EQ(gPlay.sums, first);

  // Loaded halfway: the rest of the game as before.
  const ScenarioRandom scriptAtSave = gPlay.scriptAtSave;
  SetUp();
  PlayRestAfterLoad(scriptAtSave, first);
}

}  // namespace
