/*
 * Compiles short scripts for player 0, runs them and checks what they leave in the computer
 * player's state. Settings that a script reads, such as tribes, counts, the tick and the random
 * seed, are written to the shared globals before the run, and results are read from gAiState and
 * the records' execution counts. A wave counter decides whether gated commands act, so tests raise
 * it or line it up with the last one seen. One further test compares the tribe table with expected
 * values and needs no script.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "scripting/ai/ai_runner.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/members/content_members.h"
#include "world/random/game_random.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

class AiRunnerTest : public AiFixture {
 protected:
  // Runs player 0's script once after a wave when `wave` is set.
  static void Run(bool wave = false) {
    // A gated command acts when waveCount differs from the count the last run stored. Raising it
    // here makes the coming run see one new wave.
    if (wave) ++gAiState.waveCount[0];
    AiRunScript(0);
  }
};

TEST_F(AiRunnerTest, AddIsGatedByWavesAndCappedUnsigned) {
  Computer(0, "ADD_ATTACK_WINABLE 10 200\n");
  Run();  // the first run after a reset counts as a new wave
  EXPECT_EQ(gAiState.attackWinable[0], 130);
  Run();
  Run();
  EXPECT_EQ(gAiState.attackWinable[0], 130);
  // Seven of these ten waves bring 130 up to 200, and the last three must leave it at the cap.
  for (int i = 0; i < 10; ++i) Run(true);
  EXPECT_EQ(gAiState.attackWinable[0], 200);
  EXPECT_EQ(gAiState.runCount[0], 13);
  // The record is counted in runs where the wave gate kept it from adding anything too, so it
  // matches the 13 runs.
  EXPECT_EQ(gAiScripts[0].records[0].execCount, 13u);

  gAiState.attackWinable[0] = -15;  // -5 read unsigned is above any cap
  Run(true);
  EXPECT_EQ(gAiState.attackWinable[0], 200);
}

TEST_F(AiRunnerTest, SubtractionsFloorOrCap) {
  struct Case {
    const char* script;
    // A pointer to member lets one loop check different settings. Each setting holds one value per
    // player, hence the index 0 below.
    AiPlayerWords AiState::*field;
    int32_t before;
    int32_t after;
  };
  // For the counter the second number is a floor: 6 - 5 is 1, raised to 2. For the interval it is
  // a ceiling: 100 - 10 is 90, held to 60, while 50 gives 40. From 5 the result is -5, which read
  // unsigned is huge and so also becomes 60.
  const Case cases[] = {
      {"SUB_ATTACK_COUNTER 5 0", &AiState::attackCounter, 3, 0},
      {"SUB_ATTACK_COUNTER 5 0", &AiState::attackCounter, 9, 4},
      {"SUB_ATTACK_COUNTER 5 2", &AiState::attackCounter, 6, 2},
      {"SUB_ATTACK_INTERVAL 10 60", &AiState::attackInterval, 100, 60},
      {"SUB_ATTACK_INTERVAL 10 60", &AiState::attackInterval, 50, 40},
      {"SUB_ATTACK_INTERVAL 10 60", &AiState::attackInterval, 5, 60},
      {"SUB_NO_SUPPLY 10 3", &AiState::noSupply, 20, 10},  // not gated by waves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    AiScriptsReset();
    Computer(0, c.script);
    // Without this the first run after a reset would count as a new wave, and the last case could
    // not show that its command works without one.
    gAiState.lastWaveCount[0] = gAiState.waveCount[0];
    (gAiState.*c.field)[0] = c.before;
    // The fifth letter is N in SUB_NO_SUPPLY and A in the SUB_ATTACK commands, so a wave is raised
    // for the attack commands alone.
    Run(c.script[4] != 'N');
    EXPECT_EQ((gAiState.*c.field)[0], c.after);
  }
}

TEST_F(AiRunnerTest, TribeListsAndMakeTargets) {
  gPlayerSlots.tribes[0] = 2;
  Computer(0,
           "SET_NO_BASE_UNIT 4\n"
           "SET_NO_HIGH_UNIT 2\n"
           "ADD_NO_MIDDLE_UNIT 3 5\n"
           "SET_UNIT_MAKE 169 8\n"
           "SET_UNIT_MAKE 170 8\n"  // no such type: nothing
           "SET_NO_BUILDER_COUNTER 6\n"
           "SET_NO_BUILDER_COUNTER 2\n");  // only raises
  Run();
  auto t = [](int32_t type) { return gAiState.makeTargets[0][type]; };
  for (int32_t u : {33, 34, 36}) EXPECT_EQ(t(u), 4) << u;
  for (int32_t u : {45, 43, 44}) EXPECT_EQ(t(u), 2) << u;
  for (int32_t u : {35, 37, 40, 39, 42, 46}) EXPECT_EQ(t(u), 3) << u;
  EXPECT_EQ(t(169), 8);
  EXPECT_EQ(t(32), 6);
  // Type 1 is a base unit of tribe 0. It stays at 0 because the player is of tribe 2.
  EXPECT_EQ(t(1), 0);

  gPlayerSlots.tribes[0] = 4;  // no tribe: the lists are empty
  std::memset(gAiState.makeTargets[0], 0, sizeof gAiState.makeTargets[0]);
  Run(true);
  EXPECT_EQ(t(33), 0);
  // SET_UNIT_MAKE names its type directly, so it still works for a player without a tribe.
  EXPECT_EQ(t(169), 8);
}

// The four tribes' table entry by entry: buildings, builder, upgrades, the
// special, transport and counter types and the unit lists.
TEST(AiTribes, TablesEntryByEntry) {
  struct Expected {
    int32_t mainBuilding, supplyBuilding, thirdBuilding, builder, gatheringUpgrade, special, transport,
        capacityUpgrade, counterType, counterPercent;
    std::vector<int32_t> base, middle, high;
  };
  const Expected expected[AI_TRIBES] = {
      {96, 98, 101, 0, 0, 5, 5, 8, 6, 35, {1, 3}, {2, 4, 7, 6, 15}, {8, 9}},
      {112, 114, 117, 16, 11, 22, 24, -1, 25, 35, {17, 19}, {18, 20, 21, 23, 28, 29}, {25, 26, 27}},
      {128, 130, 133, 32, 20, 38, 41, -1, 42, 35, {33, 34, 36}, {35, 37, 40, 39, 42, 46}, {45, 43, 44}},
      {144, 146, 149, 48, 31, 51, 52, -1, 53, 60, {49, 50, 54}, {57, 55, 56, 62, 63}, {53, 58}},
  };
  // std::span has no equality operator, so the lists are copied into vectors to be compared.
  auto list = [](std::span<const int32_t> l) { return std::vector<int32_t>(l.begin(), l.end()); };
  for (int tribe = 0; tribe < AI_TRIBES; ++tribe) {
    SCOPED_TRACE(tribe);
    const AiTribe& t = gAiTribes[tribe];
    const Expected& e = expected[tribe];
    const int32_t got[] = {t.mainBuilding, t.supplyBuilding, t.thirdBuilding, t.builder, t.gatheringUpgrade,
                           t.special, t.transport, t.capacityUpgrade, t.counterType, t.counterPercent};
    const int32_t want[] = {e.mainBuilding, e.supplyBuilding, e.thirdBuilding, e.builder, e.gatheringUpgrade,
                            e.special, e.transport, e.capacityUpgrade, e.counterType, e.counterPercent};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
    EXPECT_EQ(list(t.baseUnits), e.base);
    EXPECT_EQ(list(t.middleUnits), e.middle);
    EXPECT_EQ(list(t.highUnits), e.high);
    gPlayerSlots.tribes[0] = tribe;
    // Compares addresses: the lookup must return the table's own row, not a copy.
    EXPECT_EQ(AiTribeOf(0), &t);
  }
  for (int32_t outside : {-1, 4}) {
    gPlayerSlots.tribes[0] = outside;
    EXPECT_EQ(AiTribeOf(0), nullptr) << outside;
  }
  EXPECT_EQ(AiTribeOf(-1), nullptr);
  EXPECT_EQ(AiTribeOf(PLAYER_SETUP_SLOTS), nullptr);
  // This test runs without the fixture, so it has to undo its own changes to the player slots.
  PlayerSlotsReset();
}

TEST_F(AiRunnerTest, GoRandomJumpsWhenTheDrawExceedsA) {
  // Seeds found by trying: what the generator gives for a bound of 2.
  auto drawFor = [](uint32_t seed) {
    gMapHeaderBlock.gameRandom.seed = seed;
    return GameRandom(2);
  };
  uint32_t seedOne = 0, seedZero = 0;
  // Seeds start at 1, so 0 can mean not found yet. The loop ends once both results have a seed.
  for (uint32_t s = 1; seedOne == 0 || seedZero == 0; ++s) (drawFor(s) == 1 ? seedOne : seedZero) = s;

  Computer(0, "GO_RANDOM SKIP 0 2\nSET_HUNT 1\n:SKIP\nEND\n");
  // The search moved the generator on, so the seed is set again just before the run that depends
  // on it.
  gMapHeaderBlock.gameRandom.seed = seedOne;
  Run();
  EXPECT_EQ(gAiState.hunt[0], 20);  // jumped
  gMapHeaderBlock.gameRandom.seed = seedZero;
  Run();
  EXPECT_EQ(gAiState.hunt[0], 1);

  AiScriptsReset();
  // With a bound of 1 the draw cannot exceed 0, so the jump is never taken. The draw must still
  // happen, because later random numbers depend on how many were drawn before.
  Computer(0, "GO_RANDOM SKIP 0 1\nSET_HUNT 1\n:SKIP\nEND\n");
  for (uint32_t s : {seedOne, seedZero, 99u}) {
    gAiState.hunt[0] = 20;
    gMapHeaderBlock.gameRandom.seed = s;
    const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
    Run();
    EXPECT_EQ(gAiState.hunt[0], 1);
    EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws + 1);
  }
}

// Each branch is followed by a SET that a taken jump skips, so a field still at its reset value
// means the script jumped.
TEST_F(AiRunnerTest, BranchesOnCountsTicksAndTribes) {
  gPlayerSlots.tribes[0] = 1;
  gPlayerSlots.tribes[3] = 3;
  gAiState.enemy[0] = 3;
  gMapHeaderBlock.typeCount[0][17] = 4;
  gMapHeaderBlock.typeCount[3][50] = 1;
  gMapHeaderBlock.tick = 500;
  Computer(0,
           "GO_IF_OVER_MY_UNIT A 17 4\nSET_HUNT 1\n:A\n"
           "GO_IF_UNDER_ENEMY_UNIT B 50 1\nSET_DEFENSE_POS 2\n:B\n"
           "GO_IF_OVER_RELCNT C 501\nSET_ATTACK_MOVE 3\n:C\n"
           "GO_IF_MY_TRIBE D 1\nSET_ATTACK_BACK 4\n:D\n"
           "GO_IF_ENEMY_TRIBE E 3\nSET_DEFENSE_TOWER 5\n:E\n"
           "GO_IF_NO_ISLAND F\nSET_UPGRADE 6\n:F\n"
           "GO_IF_UNDER_MY_UNIT G 999 1\nSET_ATTACK_UNIT 7\n:G\n");  // no such type counts 0
  Run();
  // Over includes equality: 4 owned against 4 jumps. Under does not: 1 against 1 goes on to the
  // SET. Tick 500 is short of 501, so that branch goes on as well.
  EXPECT_EQ(gAiState.hunt[0], 20);
  EXPECT_EQ(gAiState.defensePos[0], 2);
  EXPECT_EQ(gAiState.attackMove[0], 3);
  EXPECT_EQ(gAiState.attackBack[0], 120);
  EXPECT_EQ(gAiState.defenseTower[0], 20);
  EXPECT_EQ(gAiState.upgradeLimit[0], 20);
  EXPECT_EQ(gAiState.attackUnit[0], -1);
}

TEST_F(AiRunnerTest, EndAndUnusedEndTheRunAndTheLastRecordEndsItToo) {
  Computer(0, "SET_HUNT 1\nUNUSED_SCRIPT\nSET_HUNT 2\n");
  Run();
  EXPECT_EQ(gAiState.hunt[0], 1);
  EXPECT_EQ(gAiState.disabled[0], 1);
  EXPECT_EQ(gAiScripts[0].records[2].execCount, 0u);
  // A run cut short by UNUSED_SCRIPT still stores the wave count it has seen.
  EXPECT_EQ(gAiState.lastWaveCount[0], gAiState.waveCount[0]);

  gAiState.scriptMember[0] = -1;
  Run();
  EXPECT_EQ(gAiState.runCount[0], 1);  // no script: no run
}

TEST_F(AiRunnerTest, LoopsAndSelfLoadingScriptsEndAtTheRecordLimit) {
  Computer(0, ":TOP\nSET_HUNT 1\nGO TOP\n");
  Run();
  // A label makes no record of its own, so the SET and the GO are the two records and their counts
  // add up to the limit.
  EXPECT_EQ(gAiScripts[0].records[0].execCount + gAiScripts[0].records[1].execCount,
            static_cast<uint32_t>(AI_RUN_RECORD_LIMIT));
  EXPECT_EQ(gAiState.runCount[0], 1);

  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  // The script loads archive member 0, which holds the same text, so without the limit it would go
  // on loading itself.
  const std::string self = "SET_HUNT 3\r\nLOAD_SCENARIO 0\r\n";
  ASSERT_TRUE(ArchiveAddEntry(content::kSkirmishScriptArchive, "s", self.data(), static_cast<uint32_t>(self.size()), 8, 2));
  AiScriptsReset();
  Computer(0, self);
  Run();  // ends: each load and each record counts toward the limit
  EXPECT_EQ(gAiState.runCount[0], 1);  // the 10,000th record was a load, which reset the player
  EXPECT_EQ(gAiState.scriptMember[0], 0);
  EXPECT_EQ(gAiScripts[0].records[1].execCount, 0u);  // a load does not count its record

  // The failed load resets the player, so neither 9 nor 4 remains in hunt. With no script left,
  // the next run does not raise the run count.
  Computer(0, "SET_HUNT 9\nLOAD_SCENARIO 5\nSET_HUNT 4\n");  // no member 5
  Run();
  EXPECT_EQ(gAiState.scriptMember[0], -1);
  EXPECT_EQ(gAiState.hunt[0], 20);  // reset; the failed compile left no records
  EXPECT_EQ(gAiScripts[0].count, 0);
  EXPECT_TRUE(gAiScripts[0].records.empty());
  const uint32_t runs = gAiState.runCount[0];
  Run();
  EXPECT_EQ(static_cast<uint32_t>(gAiState.runCount[0]), runs);
}

}  // namespace
