// What the tests that play the world runner's scenario through the game loop
// share: a game folder, the setup and container hooks a saved game needs,
// and a manual clock on which every reading is one tick interval on, so
// that each pass of the loop steps once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/effects/effect_pool.h"
#include "world/runner/scenario.h"

class ScenarioGameFixture : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    SetupDataReset();
    gSetupData.gameSpeed = 0;
    MapContainerHooksReset();
    gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
    gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  }
  void TearDown() override { MapContainerHooksReset(); }

  // The scenario as a map of eight players.
  static void BuildScenario(ScenarioRun& run) {
    ScenarioBuild(run);
    EffectPoolFresh();
    gScenarioBlock.playerCount = 8;
  }

  testsupport::TempGameDir dir_;
  plat::ScopedManualClock clock_{0, 45};
};
