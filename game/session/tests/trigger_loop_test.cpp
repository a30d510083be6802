// A trigger block using every condition and action in a local game of the
// world runner's scenario, played through the game loop: every run gives the
// same per-tick shared checksums (which take in the block), and a game saved
// halfway and loaded again through the map container goes on with the same
// checksums. No text is shown at the save: its tick counter is not saved.
#include <gtest/gtest.h>

#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "scripting/trigger_pass/testing/trigger_sample_block.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/triggers/trigger_block.h"
#include "world/state/shared_checksum.h"

namespace {

constexpr uint32_t kTriggerTicks = 500;
constexpr uint32_t kTriggerSaveAt = 300;

void InstallTriggerPass() {
  TriggerBlockShareInChecksum();
  gSessionCalls.triggerPass = TriggerPass;
  gSessionCalls.triggerFramePass = TriggerFramePassOfTick;
  gMapContainerHooks.triggerStateClear = TriggerClearRuntime;
}

class TriggerLoopTest : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    SharedChecksumBlocksClear();
    gPlay = {};
    gPlay.run.options.seed = 7;
    gPlay.run.options.units = 120;
    gPlay.ticks = kTriggerTicks;
    gPlay.saveAt = kTriggerSaveAt;
    gPlay.save = true;
    gPlay.install = InstallTriggerPass;
    gPlay.eachPass = ChangeLocalState;
  }
  void TearDown() override {
    SharedChecksumBlocksClear();
    ScenarioGameFixture::TearDown();
  }
  static void Build() {
    BuildScenario(gPlay.run);
    TriggerSampleBlock();
  }
};

TEST_F(TriggerLoopTest, EveryCodeRunsAlikeAcrossRunsAndASaveAndLoad) {
  Build();
  PlayScenario();
  ASSERT_TRUE(gPlay.saved) << MapContainerError();
  ASSERT_EQ(gPlay.sums.size(), kTriggerTicks + 1);
  EXPECT_GT(gTriggerPassCounts.tickPasses, 0u);
  int fired = 0;
  for (const TriggerRecord& r : gTriggerBlock.triggers) fired += r.fired;
  EXPECT_GT(fired, 0);
  const std::vector<uint64_t> first = gPlay.sums;
  std::vector<uint8_t> end(TRIGGER_BLOCK_SIZE);
  std::memcpy(end.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE);

  SetUp();
  Build();
  PlayScenario();
  EXPECT_EQ(gPlay.sums, first);

  const ScenarioRandom scriptAtSave = gPlay.scriptAtSave;
  SetUp();
  PlayRestAfterLoad(scriptAtSave, first);
  EXPECT_EQ(0, std::memcmp(end.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE));
}

}  // namespace
