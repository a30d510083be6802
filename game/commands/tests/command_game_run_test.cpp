// The runner's scenario as a local game through the game loop on a manual
// clock, with the local player's commands sent, stored and executed in the
// tick they are issued and a synchronisation record every tick: every run
// issues the same synchronisation records and reaches the same shared
// checksums, also while the local player selects, scrolls and draws
// differently, and a game saved halfway and loaded again goes on alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/sync_checksum.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "w95_lib/input/input_state.h"
#include "world/random/game_random.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kTicks = 3000;
constexpr uint32_t kSaveAt = 1500;
constexpr char kSave[] = "halfway.sav";

// What one tick leaves: its synchronisation record's arguments and the
// shared checksum after the step.
struct TickTrace {
  uint32_t sync[5] = {};
  uint64_t shared = 0;
  bool operator==(const TickTrace&) const = default;
};

struct Game {
  static inline ScenarioRun run;
  static inline ScenarioRandom scriptAtSave;
  static inline std::vector<TickTrace> trace;  // by tick, from 1
  static inline std::vector<CommandRecord> window;  // the own receive window, not yet executed
  static inline bool save = false;
  static inline bool saved = false;
  static inline bool meddle = false;
};

TickTrace& At(uint32_t tick) {
  if (Game::trace.size() <= tick) Game::trace.resize(tick + 1);
  return Game::trace[tick];
}

// The n-th live unit of the local player in list order, 0 when there are
// fewer.
uint32_t OwnUnit(uint32_t n) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).owner == LocalPlayer() && n-- == 0) return u;
  return 0;
}

// The local player's commands of this tick, chosen from the tick alone.
void IssueCommands() {
  const uint32_t tick = gMapHeaderBlock.tick;
  const uint32_t local = LocalPlayer();
  if (tick % 7 == 0) {
    if (const uint32_t u = OwnUnit(tick % 11))
      SendCommand(CommandWord(local, CMD_UNIT_ORDER), 1 | (tick % 2 ? COMMAND_QUEUED : 0), u, 0, tick * 13 % 1800 + 64,
                  tick * 29 % 1800 + 64);
  }
  if (tick % 31 == 0) {
    if (const uint32_t u = OwnUnit(tick % 5))
      SendCommand(CommandWord(local, CMD_SET_SECOND_TARGET), 0, u, 0, static_cast<uint32_t>(tick), 100);
  }
  if (tick % 97 == 0) {
    if (const uint32_t u = OwnUnit(1)) {
      const uint32_t name = 0x00000000 | ('A' + tick % 26);
      SendCommand(CommandWord(local, CMD_RENAME), u, name, 0, 0, 0);
    }
  }
}

void Play() {
  gSessionCalls = {};
  CommandTransportReset();
  CommandStateReset();
  Game::window.clear();
  gHumanCount = 1;
  gCommandTransport.windowStore = [](const CommandRecord& r) { Game::window.push_back(r); };
  gSessionCalls.gameInput = [] {
    if (Game::meddle) ChangeLocalState();
    if (Game::save && gMapHeaderBlock.tick == kSaveAt) {
      Game::saved = SaveGame(kSave, "halfway");
      Game::scriptAtSave = Game::run.random;
    }
    if (gMapHeaderBlock.tick + 1 >= kTicks) gInputState.quitRequest = 1;
    else ScenarioScriptTick(Game::run);
    IssueCommands();
  };
  // Alone, the tick's synchronisation record and the commands of the tick
  // run before its step.
  gSessionCalls.netTickSync = [] {
    SyncChecksum();
    for (const CommandRecord& r : Game::window) {
      if (r.code == CMD_SYNC) {
        TickTrace& t = At(r.args[0] + 1);
        for (int i = 0; i < 5; ++i) t.sync[i] = r.args[i];
      }
      CurrentCommand = &r;
      ExecuteCommand();
    }
    CurrentCommand = nullptr;
    Game::window.clear();
    return true;
  };
  gSessionCalls.recordViewport = [] { At(gMapHeaderBlock.tick).shared = SharedStateChecksum(); };
  GameStateFlagsReset();
  InputStateReset();
  gLocalGame = 1;
  RunGameLoop();
  gSessionCalls = {};
  CommandTransportReset();
}

class CommandGameRunTest : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    Game::run = {};
    Game::run.options.seed = 5;
    Game::run.options.units = 120;
    Game::trace.clear();
    Game::save = false;
    Game::saved = false;
    Game::meddle = false;
  }
  static void Build() { BuildScenario(Game::run); }
};

TEST_F(CommandGameRunTest, SyncRecordsAndSharedChecksumsAgreeOverRunsLocalChangesAndASaveAndLoad) {
  Build();
  Game::save = true;
  Play();
  ASSERT_TRUE(Game::saved) << MapContainerError();
  ASSERT_EQ(Game::trace.size(), kTicks + 1);
  const std::vector<TickTrace> first = Game::trace;
  // The renames took effect: the commands reached the world.
  int named = 0;
  for (const auto& name : gMapHeaderBlock.unitNames) named += name[0] != 0;
  EXPECT_GT(named, 0);
  // The records follow the world: the checksum moves, the tick is each tick's.
  EXPECT_NE(first[10].sync[1], first[kTicks].sync[1]);
  EXPECT_EQ(first[kTicks].sync[0], kTicks - 1);
  EXPECT_NE(first[kTicks].shared, first[kTicks - 1].shared);

  SetUp();
  Build();
  Game::save = true;
  Game::meddle = true;
  Play();
  EXPECT_TRUE(Game::trace == first);

  SetUp();
  ScenarioTypes(Game::run.options);
  ASSERT_TRUE(LoadSavedGame(kSave, 0)) << MapContainerError();
  ASSERT_EQ(gMapHeaderBlock.tick, kSaveAt);
  Game::run.random = Game::scriptAtSave;
  Play();
  ASSERT_EQ(Game::trace.size(), kTicks + 1);
  for (uint32_t t = kSaveAt + 1; t <= kTicks; ++t) ASSERT_TRUE(Game::trace[t] == first[t]) << "tick " << t;
}

}  // namespace
