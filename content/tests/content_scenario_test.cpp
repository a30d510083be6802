// The sample scenario map: its placed units and teams read back as the
// source placed them, its counter of the raiders' losses counts each, and the game played through the game loop with its
// triggers gives the same shared checksums in two runs and after a save and
// load midway through the map container.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "content/tests/content_map_tables.h"
#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace {

constexpr uint32_t kTicks = 700;
constexpr uint32_t kSaveAt = 350;
constexpr char kSave[] = "outpost.sav";

struct Play {
  std::vector<uint64_t> sums;  // by tick
  bool save = false, saved = false;
};
Play gScenarioPlay;

void PlayMap() {
  gSessionCalls = {};
  TriggerBlockShareInChecksum();
  gSessionCalls.triggerPass = TriggerPass;
  gSessionCalls.triggerFramePass = TriggerFramePassOfTick;
  gSessionCalls.gameInput = [] {
    if (gScenarioPlay.save && gMapHeaderBlock.tick == kSaveAt) gScenarioPlay.saved = SaveGame(kSave, "outpost");
    if (gMapHeaderBlock.tick + 1 >= kTicks) gInputState.quitRequest = 1;
  };
  gSessionCalls.recordViewport = [] {
    gScenarioPlay.sums.resize(gMapHeaderBlock.tick + 1);
    gScenarioPlay.sums[gMapHeaderBlock.tick] = SharedStateChecksum();
  };
  InputStateReset();
  RunGameLoop();
  gSessionCalls = {};
}

class ScenarioMapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMapTables()); }
  static void TearDownTestSuite() {
    TypeLoaderHooksReset();
    SetGameFolder(std::filesystem::current_path());
  }
  void SetUp() override {
    const std::filesystem::path map = ContentSetDir() / content::kScenarioMap;
    ASSERT_TRUE(std::filesystem::is_regular_file(map)) << "no map " << map << ": build the target fen_content_set";
    std::filesystem::create_directories(dir_.path() / "Maps");
    std::filesystem::copy_file(map, dir_.path() / content::kScenarioMap,
                               std::filesystem::copy_options::overwrite_existing);
    SetGameFolder(dir_.path());
    SetupDataReset();
    gSetupData.gameSpeed = 0;
    MapContainerHooksReset();
    gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
    gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
    gMapContainerHooks.triggerStateClear = TriggerClearRuntime;
    SharedChecksumBlocksClear();
    TriggerServicesReset();  // no game around: glides run their frame passes undrawn
    gScenarioPlay = {};
    ArchiveClose();  // the reader keeps the last archive open by its name
  }
  void TearDown() override {
    ArchiveClose();
    SharedChecksumBlocksClear();
    MapContainerHooksReset();
  }
  // A local game's load, as the game starts one: its flags first.
  static void Load(const char* path) {
    GameStateFlagsReset();
    gLocalGame = 1;
    ASSERT_TRUE(LoadSavedGame(path, 0)) << MapContainerError();
  }

  testsupport::TempGameDir dir_;
  plat::ScopedManualClock clock_{0, 45};
};

TEST_F(ScenarioMapTest, PlacedUnitsAndTeamsReadBackAsTheSourcePlacedThem) {
  Load(content::kScenarioMap);
  struct Row {
    int team;
    std::vector<std::array<int32_t, 4>> members;  // type, owner, x, y
  };
  const Row rows[] = {{0, {{3, 0, 1600, 6000}, {3, 0, 1660, 6000}, {2, 0, 1630, 6060}}},
                      {1, {{3, 1, 6000, 2300}, {3, 1, 6060, 2300}, {2, 1, 6030, 2360}}},
                      {2, {{0, 0, 1700, 6100}}}};
  for (const Row& r : rows) {
    const TriggerTeam& team = gTriggerBlock.teams[r.team];
    ASSERT_EQ(team.memberCount, static_cast<int32_t>(r.members.size())) << "team " << r.team;
    for (size_t m = 0; m < r.members.size(); ++m) {
      const UnitRecord& u = UnitAt(static_cast<uint32_t>(team.members[m]) * UNIT_RECORD_SIZE);
      EXPECT_EQ((std::array<int32_t, 4>{static_cast<int32_t>(u.type), static_cast<int32_t>(u.owner), u.x, u.y}),
                r.members[m])
          << "team " << r.team << " member " << m;
    }
  }
  EXPECT_EQ(gTriggerBlock.triggers[9].keep, 1) << "the counter label keeps itself";
  EXPECT_EQ(gTriggerBlock.triggers[9].action.code, 89);
}

// The western camp has its longhouse, standing complete: it houses the
// guard and the builder from the start (their supply is not over its cap).
TEST_F(ScenarioMapTest, TheCampsLonghouseStandsCompleteAndHousesItsUnits) {
  Load(content::kScenarioMap);
  std::vector<uint32_t> buildings;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next)
    if (UnitAt(unit).owner == 0 && gUnitTypes[UnitAt(unit).type].unitKind == UNIT_KIND_BUILDING) buildings.push_back(unit);
  ASSERT_EQ(buildings.size(), 1u) << "the camp's buildings";
  const UnitRecord& b = UnitAt(buildings[0]);
  EXPECT_EQ(b.type, 96u);
  EXPECT_EQ(b.bag[0], 0) << "under construction";
  EXPECT_EQ(b.hp, static_cast<int32_t>(gUnitTypes[96].hp));
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][96], 1);
  EXPECT_EQ(gSupplyProvided[0], gUnitTypes[96].foodUsed);
  EXPECT_EQ(gSupplyUsed[0], 4);
}

// The on-screen counter of the raiders' losses steps once for each raider
// that falls, the last one too, as the result screen counts the kills.
TEST_F(ScenarioMapTest, TheRaidersCounterCountsEveryFallenRaider) {
  Load(content::kScenarioMap);
  const TriggerTeam& raiders = gTriggerBlock.teams[1];
  ASSERT_EQ(raiders.memberCount, 3);
  std::vector<uint32_t> units;
  for (int32_t m = 0; m < raiders.memberCount; ++m)
    units.push_back(static_cast<uint32_t>(raiders.members[m]) * UNIT_RECORD_SIZE);
  TriggerPass(0);
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 0);
  for (size_t fallen = 1; fallen <= units.size(); ++fallen) {
    UnitAt(units[fallen - 1]).life |= LIFE_DEAD;
    TriggerPass(0);
    EXPECT_EQ(gTriggerBlock.specialCounts[0], static_cast<int32_t>(fallen)) << fallen << " raiders fallen";
  }
}

TEST_F(ScenarioMapTest, PlaysAlikeAcrossRunsAndASaveAndLoadMidway) {
  Load(content::kScenarioMap);
  gScenarioPlay.save = true;
  PlayMap();
  ASSERT_TRUE(gScenarioPlay.saved) << MapContainerError();
  ASSERT_EQ(gScenarioPlay.sums.size(), kTicks + 1);
  int fired = 0;
  for (const TriggerRecord& r : gTriggerBlock.triggers) fired += r.fired;
  EXPECT_GE(fired, 10);
  const std::vector<uint64_t> first = gScenarioPlay.sums;

  SetUp();
  Load(content::kScenarioMap);
  gScenarioPlay.save = true;
  PlayMap();
  EXPECT_EQ(gScenarioPlay.sums, first);

  // Loaded from the save of the second run (the same as the first's).
  ASSERT_TRUE(gScenarioPlay.saved);
  Load(kSave);
  ASSERT_EQ(gMapHeaderBlock.tick, kSaveAt);
  gScenarioPlay = {};
  PlayMap();
  ASSERT_EQ(gScenarioPlay.sums.size(), kTicks + 1);
  for (uint32_t t = kSaveAt + 1; t <= kTicks; ++t) ASSERT_EQ(gScenarioPlay.sums[t], first[t]) << "tick " << t;
}

}  // namespace
