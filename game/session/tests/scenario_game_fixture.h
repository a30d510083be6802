// What the tests that play the world runner's scenario through the game loop
// share: a game folder, the setup and container hooks a saved game needs,
// and a manual clock on which every reading is one tick interval on, so
// that each pass of the loop steps once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "w95_lib/input/input_state.h"
#include "world/state/shared_checksum.h"

#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/effects/effect_pool.h"
#include "world/random/game_random.h"
#include "world/runner/scenario.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

// What one machine does for itself: selects and marks units, scrolls the
// view, draws frames (and with them the local generator), toggles the status
// display.
inline void ChangeLocalState() {
  const uint32_t tick = gMapHeaderBlock.tick;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    if ((u / UNIT_RECORD_SIZE + tick) % 3 == 0) UnitAt(u).selection ^= 0x80 | (tick & 0xF);
    if ((u / UNIT_RECORD_SIZE + tick) % 5 == 0) UnitAt(u).flashTimer = 0x88;
  }
  if (tick % 4 == 0) gMapHeaderBlock.primarySelected = gMapHeaderBlock.unitLive;
  gMapHeaderBlock.viewX = gViewX = static_cast<int32_t>(tick * 7 % 1500);
  gMapHeaderBlock.viewY = gViewY = static_cast<int32_t>(tick * 3 % 900);
  gMapHeaderBlock.frameCount += 1 + tick % 3;
  for (uint32_t i = tick % 4; i > 0; --i) LocalRandom(32);
  if (tick % 50 == 0) gMapHeaderBlock.statusDisplay ^= 1;
}

// One local game of the scenario played through the game loop for `ticks`
// ticks, saved at tick `saveAt` when `save` is set, with the shared checksum
// of every tick recorded. `install` fills the session's entries after they
// are cleared; `eachPass` runs first in every pass (what one machine does
// for itself).
struct ScenarioPlay {
  ScenarioRun run;
  ScenarioRandom scriptAtSave;
  std::vector<uint64_t> sums;  // by tick, from 1
  uint32_t ticks = 0;
  uint32_t saveAt = 0;
  const char* savePath = "halfway.sav";
  bool save = false;
  bool saved = false;
  void (*install)() = nullptr;
  void (*eachPass)() = nullptr;
};
inline ScenarioPlay gPlay;

inline void PlayScenario() {
  gSessionCalls = {};
  if (gPlay.install) gPlay.install();
  // The player saves between two passes, as from the in-game menu.
  gSessionCalls.gameInput = [] {
    if (gPlay.eachPass) gPlay.eachPass();
    if (gPlay.save && gMapHeaderBlock.tick == gPlay.saveAt) {
      gPlay.saved = SaveGame(gPlay.savePath, "halfway");
      gPlay.scriptAtSave = gPlay.run.random;
    }
    // The pass that steps the last tick is the last.
    if (gMapHeaderBlock.tick + 1 >= gPlay.ticks) gInputState.quitRequest = 1;
    else ScenarioScriptTick(gPlay.run);
  };
  gSessionCalls.recordViewport = [] {
    gPlay.sums.resize(gMapHeaderBlock.tick + 1);
    gPlay.sums[gMapHeaderBlock.tick] = SharedStateChecksum();
  };
  GameStateFlagsReset();
  InputStateReset();
  gLocalGame = 1;
  RunGameLoop();
  gSessionCalls = {};
}

// Loads the game `gPlay` saved, runs `afterLoad`, and plays the rest with
// the script as it stood at the save: every tick after the save gives the
// checksum of `first`.
inline void PlayRestAfterLoad(const ScenarioRandom& scriptAtSave, const std::vector<uint64_t>& first,
                              void (*afterLoad)() = nullptr) {
  ScenarioTypes(gPlay.run.options);
  ASSERT_TRUE(LoadSavedGame(gPlay.savePath, 0)) << MapContainerError();
  ASSERT_EQ(gMapHeaderBlock.tick, gPlay.saveAt);
  if (afterLoad) afterLoad();
  gPlay.run.random = scriptAtSave;
  PlayScenario();
  ASSERT_EQ(gPlay.sums.size(), gPlay.ticks + 1);
  for (uint32_t t = gPlay.saveAt + 1; t <= gPlay.ticks; ++t) ASSERT_EQ(gPlay.sums[t], first[t]) << "tick " << t;
}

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
