// The program's sound hooks in a running battle: with sound on, the world's
// sound requests draw the local generator and play at each step's flush; the
// state every machine shares must not see it: each tick's shared checksum is
// the same with sound on and off.
#include "game/shell/media_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/media/sound_effects.h"
#include "game/media/sound_requests.h"
#include "game/media/tests/media_test_support.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/sound/mixer.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/fog/fog_grids.h"
#include "world/runner/scenario.h"
#include "world/runner/scenario_kinds.h"
#include "world/runner/world_step.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/types/unit_types.h"

namespace {

struct BattleRun {
  std::vector<uint64_t> sums;
  LocalRandomState local;
  size_t played = 0;
};

BattleRun Battle(bool sound) {
  gSoundEnabled = false;
  if (sound) {
    media_test::StartManualSound();
    media_test::LoadLevelSlots(40, 1000, 1000);
    gSoundEnabled = true;
  }
  gSetupData.effectsAttenuation = 0;
  SoundRequestsClear();
  ScenarioRun run;
  run.options.seed = 3;
  ScenarioChoose(run.options, "battle");
  run.options.units = 300;
  ScenarioBuild(run);
  // Every unit type speaks: its slots share the fixed sounds 20-27, two
  // variants each, so each play draws the local generator.
  for (int32_t type = 0; type < UNIT_TYPE_COUNT; ++type) {
    for (int slot = 0; slot < UNIT_SOUND_KIND_COUNT; ++slot) {
      gUnitFirstSound[type][slot] = 20 + slot % 8;
      gUnitTypes[type].soundCount[slot] = 2;
    }
  }
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid1[i] |= FOG_VISIBLE;
  BattleRun out;
  for (int tick = 0; tick < 300; ++tick) {
    ScenarioScriptTick(run);
    WorldStep();
    SessionCall(gSessionCalls.flushSoundRequests);
    if (sound) out.played = std::max(out.played, SoundMixer()->PlayingVoices());
    out.sums.push_back(SharedStateChecksum());
  }
  out.local = gMapHeaderBlock.localRandom;
  SoundShutdown();
  gSoundEnabled = false;
  return out;
}

TEST(MediaHooksTest, SoundOnOrOffTheSharedChecksumsAreTheSameEachTick) {
  InstallMediaHooks();
  const BattleRun off = Battle(false);
  const BattleRun on = Battle(true);
  gWorldGameHooks = WorldGameHooks{};
  gSessionCalls = SessionCalls{};
  LibHooksReset();
  EXPECT_GT(on.played, 0u) << "the battle made no sound";
  EXPECT_NE(on.local.seed, off.local.seed) << "the sounds drew the local generator";
  ASSERT_EQ(on.sums.size(), off.sums.size());
  for (size_t tick = 0; tick < on.sums.size(); ++tick) ASSERT_EQ(on.sums[tick], off.sums[tick]) << "tick " << tick;
}

}  // namespace
