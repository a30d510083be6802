/*
 * Exercises the AI block through its global instance: decoding a group byte, resetting one player,
 * the trip through an archive, and the range check. The reset and archive tests first give the
 * block recognisable contents, so that a field left unwritten or bytes not read show up as a
 * difference. The check test starts from a valid block, moves fields to their limits, then breaks
 * one field at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scripting/ai_state/ai_state.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

// The tests share the global block and player slots, so both are put back before each one and no
// test depends on what ran earlier.
class AiStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AiStateClear();
    PlayerSlotsReset();
  }
};

TEST_F(AiStateTest, GroupByteAboveThirtyOneIsNone) {
  EXPECT_EQ(AiGroupOfByte(0), 0);
  EXPECT_EQ(AiGroupOfByte(31), 31);
  EXPECT_EQ(AiGroupOfByte(32), 0);
  EXPECT_EQ(AiGroupOfByte(255), 0);
  EXPECT_EQ(AiGroupOfByte(0x1205), 5);  // only the low byte names the group
}

// Every default of a reset player, field by field; kept fields keep what
// they held, and the other players are untouched.
TEST_F(AiStateTest, ResetWritesTheDefaultsOfOnePlayer) {
  // Every word becomes 0x5A5A5A5A, which is none of the expected defaults, so a listed field that
  // the reset forgets fails its row.
  std::memset(&gAiState, 0x5A, sizeof gAiState);
  const AiState before = gAiState;
  // Unequal x and y, so that swapped coordinates would show in movePoint and defensePoints.
  gPlayerSlots.startLocations[3] = StartLocation{320, 640};
  AiResetPlayer(3);
  const AiState& s = gAiState;
  struct Word {
    const char* name;
    int32_t value;
    int32_t expected;
  };
  // The values are copied here, after the reset. Array fields are sampled at one or two elements,
  // several at the last index (unit type 169, group 31, upgrade 63), where a memset that is too
  // short would show.
  const Word words[] = {
      {"disabled", s.disabled[3], 0}, {"gatherPriority", s.gatherPriority[3], 10},
      {"gatherPriority2", s.gatherPriority2[3], 70}, {"noBuilderBery", s.noBuilderBery[3], 0},
      {"baseCount", s.baseCount[3], -1}, {"resourceCells", s.resourceCells[3][5], 0},
      {"resourceTotal", s.resourceTotal[3][0], 0}, {"resourceLeft", s.resourceLeft[3][2], 0},
      {"newBaseBery", s.newBaseBery[3], 10}, {"unitMakePriority", s.unitMakePriority[3], 10},
      {"unitMakePriority2", s.unitMakePriority2[3], 70}, {"analysedBase", s.analysedBase[3], -1},
      {"anchorDistance", s.anchorDistance[3], 0}, {"facing", s.facing[3], 0}, {"anchor.x", s.anchor[3].x, -1},
      {"noSupply", s.noSupply[3], 0}, {"noSupplyByUnit", s.noSupplyByUnit[3], 125},
      {"unitByEnemy", s.unitByEnemy[3], 0}, {"makeTargets", s.makeTargets[3][169], 0},
      {"extraTargets", s.extraTargets[3][0], 0}, {"enemyTarget", static_cast<int32_t>(s.enemyTarget[3]), 0},
      {"waveCount", s.waveCount[3], 0}, {"lastWaveCount", s.lastWaveCount[3], -1},
      {"attackState", s.attackState[3], 1}, {"lastAttackTick", s.lastAttackTick[3], 0},
      {"attackInterval", s.attackInterval[3], 0}, {"attackCounter", s.attackCounter[3], 0},
      {"attackWinable", s.attackWinable[3], 120}, {"attackByEnemy", s.attackByEnemy[3], 0},
      {"attackBack", s.attackBack[3], 120}, {"attackUnit", s.attackUnit[3], -1},
      {"attackUnitPs", s.attackUnitPs[3], 100}, {"exceptTriggerTeam", s.exceptTriggerTeam[3], 0},
      {"groups", s.groups[3][31].kind, 0}, {"attackMove", s.attackMove[3], 70},
      {"movePoint.x", s.movePoint[3].x, 320}, {"movePoint.y", s.movePoint[3].y, 640}, {"hunt", s.hunt[3], 20},
      {"huntFound", s.huntFound[3], 0}, {"defensePos", s.defensePos[3], 20},
      {"defensePoints.x", s.defensePoints[3].first.x, 320}, {"defensePoints.y", s.defensePoints[3].first.y, 640},
      {"taskSlots[0].x", s.taskSlots[3][0].x, -1}, {"taskSlots[3].x", s.taskSlots[3][3].x, -1},
      {"defenseTower", s.defenseTower[3], 20}, {"upgradePriority", s.upgradePriority[3], 10},
      {"upgradePriority2", s.upgradePriority2[3], 70}, {"upgradeLimit", s.upgradeLimit[3], 20},
      {"upgradeBery", s.upgradeBery[3], -1}, {"upgradeExp", s.upgradeExp[3], -1},
      {"upgradeDetect", s.upgradeDetect[3], -1}, {"upgradeRequests", s.upgradeRequests[3][63], 0},
      {"island", s.island[3], 0}, {"runCount", s.runCount[3], 0},
  };
  for (const Word& w : words) EXPECT_EQ(w.value, w.expected) << w.name;
  // Kept: the bases, resource points, flags, placement points, enemy, targets, script member.
  EXPECT_EQ(0, std::memcmp(s.bases[3], before.bases[3], sizeof s.bases[3]));
  EXPECT_EQ(0, std::memcmp(s.placeClass4[3], before.placeClass4[3], sizeof s.placeClass4[3]));
  EXPECT_EQ(s.enemy[3], before.enemy[3]);
  EXPECT_EQ(s.scriptMember[3], before.scriptMember[3]);
  EXPECT_EQ(s.rallyPoint[3].x, before.rallyPoint[3].x);
  // The reset writes only x of the anchor and the task slots, so their y must survive.
  EXPECT_EQ(s.anchor[3].y, before.anchor[3].y);
  EXPECT_EQ(s.taskSlots[3][1].y, before.taskSlots[3][1].y);
  // Other players untouched.
  for (int p : {0, 2, 4, 7}) EXPECT_EQ(s.attackWinable[p], before.attackWinable[p]) << p;
}

TEST_F(AiStateTest, SaveAndLoadRoundTripAndShortOrLongMembers) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) AiResetPlayer(p);
  gAiState.makeTargets[6][100] = 9;
  ASSERT_TRUE(AiStateSave("G.SAV"));
  const AiState saved = gAiState;
  // Without this the block would still equal `saved` even if the load did nothing.
  AiStateClear();
  ASSERT_TRUE(AiStateLoad("G.SAV", 0));
  EXPECT_EQ(0, std::memcmp(&saved, &gAiState, sizeof gAiState));

  // A shorter member leaves the rest zero.
  std::vector<uint8_t> shorter(0x100, 0x11);
  // Adding under the same name appends a second entry instead of replacing the first, so the load
  // picks it by index 1.
  ASSERT_TRUE(ArchiveAddEntry("G.SAV", "AI", shorter.data(), 0x100, 1, 2));
  ASSERT_TRUE(AiStateLoad("G.SAV", 1));
  // The 0x100 bytes reach `disabled` at offset 0 but neither attackWinable at 0x36c0 nor
  // scriptMember at 0x9d20; attackWinable held 120 before this load.
  EXPECT_EQ(gAiState.disabled[0], 0x11111111);
  EXPECT_EQ(gAiState.attackWinable[0], 0);
  EXPECT_EQ(gAiState.scriptMember[7], 0);

  // A longer member is refused and nothing of it is read.
  std::vector<uint8_t> longer(AI_STATE_SIZE + 4, 0x22);
  ASSERT_TRUE(ArchiveAddEntry("G.SAV", "AI", longer.data(), AI_STATE_SIZE + 4, 1, 2));
  EXPECT_FALSE(AiStateLoad("G.SAV", 2));
  // The load before left 0x11111111 here; zero shows that the block was cleared and that none of
  // the 0x22 bytes arrived.
  EXPECT_EQ(gAiState.disabled[0], 0);
  EXPECT_FALSE(AiStateLoad("G.SAV", 9));
}

TEST_F(AiStateTest, CheckNamesTheFieldOutOfRange) {
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) AiResetPlayer(p);
  std::string field;
  ASSERT_TRUE(AiStateCheck(gAiState, field));
  // These lines put fields at the highest values the check accepts, such as 6 for the count
  // baseCount and 31 for the index `linked`, and give unit references that are whole multiples of
  // the record size.
  gAiState.bases[1][2] = 5 * UNIT_RECORD_SIZE;
  gAiState.groups[0][3].unit = 2047 * UNIT_RECORD_SIZE;
  gAiState.baseCount[5] = 6;
  gAiState.groups[2][4].kind = 33;
  gAiState.groups[2][4].linked = 31;
  gAiState.groups[2][4].base = 5;
  gAiState.facing[4] = 8;
  gAiState.enemy[4] = 7;
  ASSERT_TRUE(AiStateCheck(gAiState, field)) << field;

  struct Case {
    void (*spoil)(AiState&);
    const char* field;
  };
  // Each row goes just past a limit or breaks a reference: 465 is one byte off slot 1, 12 lies
  // inside slot 0, and UNIT_POOL_SLOTS x UNIT_RECORD_SIZE is the first offset after the pool.
  const Case cases[] = {
      {[](AiState& s) { s.baseCount[2] = 7; }, "baseCount[2]"},
      {[](AiState& s) { s.baseCount[2] = -2; }, "baseCount[2]"},
      {[](AiState& s) { s.enemy[6] = 8; }, "enemy[6]"},
      {[](AiState& s) { s.facing[0] = 9; }, "facing[0]"},
      {[](AiState& s) { s.enemyTarget[1] = 465; }, "enemyTarget[1]"},
      {[](AiState& s) { s.bases[7][5] = UNIT_POOL_SLOTS * UNIT_RECORD_SIZE; }, "bases[7][5]"},
      {[](AiState& s) { s.groups[1][9].kind = 34; }, "groups[1][9].kind"},
      {[](AiState& s) { s.groups[1][9].linked = 32; }, "groups[1][9].linked"},
      {[](AiState& s) { s.groups[1][9].base = 6; }, "groups[1][9].base"},
      {[](AiState& s) { s.groups[1][9].unit = 12; }, "groups[1][9].unit"},
  };
  for (const Case& c : cases) {
    // A fresh copy per row keeps a single bad field in the block, so the name reported can only be
    // that one.
    AiState spoilt = gAiState;
    c.spoil(spoilt);
    EXPECT_FALSE(AiStateCheck(spoilt, field)) << c.field;
    EXPECT_EQ(field, c.field);
  }
}

}  // namespace
