/*
 * Checks the trigger block through its global, gTriggerBlock, and through small containers written
 * in a temporary game folder. Tests set slots in the block directly and compare what the functions
 * under test return, or what the block holds afterwards. The tests of loading and saving put five
 * filler members in a container first, because the block is read back by its fixed index 5, not by
 * its name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "scripting/triggers/trigger_block.h"

namespace {

constexpr char kMap[] = "SCEN.MAP";

class TriggerBlockTest : public ::testing::Test {
 protected:
  // The block is a global that outlives a test, so without this reset the slots one test fills
  // would show up in the next one run in the same process.
  void SetUp() override { TriggerBlockReset(); }

  // A container whose member 5 holds `bytes` (members 0-4 are fillers).
  static void Container(const char* path, const std::vector<uint8_t>& bytes) {
    // One byte is enough for a filler: only the number of members ahead of the block matters.
    const uint8_t filler = 0;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(ArchiveAddEntry(path, "FILL", &filler, 1, 50, 2));
    ASSERT_TRUE(ArchiveAddEntry(path, "TRIGGERS", bytes.data(), static_cast<uint32_t>(bytes.size()), 50, 2));
  }
  static std::vector<uint8_t> BlockBytes() {
    const auto* p = reinterpret_cast<const uint8_t*>(&gTriggerBlock);
    return {p, p + TRIGGER_BLOCK_SIZE};
  }

  testsupport::TempGameDir dir_;
  // Members are built in the order they are declared and destroyed in reverse, so this must stay
  // below dir_, whose path it takes.
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(TriggerBlockTest, ResetEnablesEveryTriggerAndZeroesTheRest) {
  // Fills the block with a value that is neither 0 nor 1, so that a byte the reset misses cannot
  // pass by chance.
  std::memset(&gTriggerBlock, 0x5A, sizeof gTriggerBlock);
  TriggerBlockReset();
  const std::vector<uint8_t> bytes = BlockBytes();
  for (uint32_t i = 0; i < TRIGGER_BLOCK_SIZE; ++i) {
    // Below the triggers this subtraction wraps to a large number, which the range test on the
    // next line discards. The first enabled byte is 26484 + 3 = 26487 and the next lies one record
    // of 1544 bytes further, at 28031.
    const uint32_t inTriggers = i - offsetof(TriggerBlock, triggers);
    const bool enabledByte = i >= offsetof(TriggerBlock, triggers) && inTriggers % sizeof(TriggerRecord) == 3;
    ASSERT_EQ(bytes[i], enabledByte ? 1 : 0) << "byte " << i;
  }
}

TEST_F(TriggerBlockTest, AShorterMemberLoadsOverAResetBlockAndALongerOneIsRefused) {
  gTriggerBlock.specialCounts[3] = 7;
  gTriggerBlock.triggers[1000].inUse = 1;  // a previous map's trigger
  // The member stops where the teams begin, so it is 112 bytes long and holds just the counters.
  std::vector<uint8_t> member(offsetof(TriggerBlock, teams), 0);
  // Sets the low byte of a little-endian count: specialCounts[5] starts at 4 + 4 * 5 = 24.
  member[offsetof(TriggerBlock, specialCounts) + 4 * 5] = 9;
  Container(kMap, member);
  ASSERT_TRUE(TriggerBlockLoad(kMap, TRIGGER_MEMBER_INDEX));
  EXPECT_EQ(gTriggerBlock.specialCounts[5], 9);
  EXPECT_EQ(gTriggerBlock.specialCounts[3], 0);
  // Trigger 1000 lies far beyond the 112 bytes loaded, so this and the next value come from the
  // reset, not from the member.
  EXPECT_EQ(gTriggerBlock.triggers[1000].inUse, 0);
  EXPECT_EQ(gTriggerBlock.triggers[1000].enabled, 1);

  gTriggerBlock.specialCounts[0] = 4;
  // One byte too long and filled with ones: a reset would turn the 4 into 0, and a partial copy
  // would turn it into 0x01010101.
  Container("LONG.MAP", std::vector<uint8_t>(TRIGGER_BLOCK_SIZE + 1, 1));
  EXPECT_FALSE(TriggerBlockLoad("LONG.MAP", TRIGGER_MEMBER_INDEX));
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 4);  // unchanged
  EXPECT_FALSE(TriggerBlockLoad("NONE.MAP", TRIGGER_MEMBER_INDEX));
}

TEST_F(TriggerBlockTest, SaveLoadSaveGivesTheSameBytesAndTheEditorReadsOnlyTheExactSize) {
  gTriggerBlock.teams[2].inUse = 1;
  std::strcpy(gTriggerBlock.teams[2].name, "escort");
  gTriggerBlock.triggers[9].condition.code = 19;
  // The last parameter byte shows that a record is carried right to its end.
  gTriggerBlock.triggers[9].action.params[TRIGGER_ACTION_BYTES - 1] = 0x77;
  const std::vector<uint8_t> saved = BlockBytes();
  // Five fillers put the saved block at index 5, as in a map.
  const uint8_t filler = 0;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ArchiveAddEntry("A.MAP", "FILL", &filler, 1, 50, 2));
  ASSERT_TRUE(TriggerBlockSave("A.MAP"));
  // Once the block is wiped, the second save can hold only what the load brought back.
  TriggerBlockReset();
  ASSERT_TRUE(TriggerBlockLoad("A.MAP", TRIGGER_MEMBER_INDEX));
  EXPECT_EQ(BlockBytes(), saved);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ArchiveAddEntry("B.MAP", "FILL", &filler, 1, 50, 2));
  ASSERT_TRUE(TriggerBlockSave("B.MAP"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "A.MAP"), testsupport::ReadFileBytes(dir_ / "B.MAP"));

  std::vector<uint8_t> read(TRIGGER_BLOCK_SIZE);
  EXPECT_TRUE(TriggerBlockReadMember("A.MAP", read.data(), TRIGGER_BLOCK_SIZE));
  EXPECT_EQ(read, saved);
  EXPECT_FALSE(TriggerBlockReadMember("A.MAP", read.data(), TRIGGER_BLOCK_SIZE - 1));
  EXPECT_FALSE(TriggerBlockReadMember("A.MAP", read.data(), TRIGGER_BLOCK_SIZE + 1));
}

TEST_F(TriggerBlockTest, TeamOfUnitSearchesEverySlotOfTeamsInUse) {
  gTriggerBlock.teams[1].members[10] = 33;  // not in use
  gTriggerBlock.teams[4].inUse = 1;
  gTriggerBlock.teams[4].memberCount = 2;
  gTriggerBlock.teams[4].members[63] = 33;  // past the member count
  gTriggerBlock.teams[6].inUse = 1;
  gTriggerBlock.teams[6].members[0] = 33;
  // Team 1 is skipped as unused, and team 4 comes before team 6 even though its match is in the
  // last slot.
  EXPECT_EQ(TriggerTeamOfUnit(33), 4);
  EXPECT_EQ(TriggerTeamOfUnit(34), -1);
  EXPECT_EQ(TriggerTeamOfUnit(0), -1);  // empty slots name no unit
}

TEST_F(TriggerBlockTest, ActionPhases) {
  for (int32_t code : {0, 1, 25, 34, 89}) EXPECT_EQ(TriggerActionPhase(code), 1) << code;
  // These are the neighbours of the codes above, with 120 as the last code that still has a phase.
  for (int32_t code : {2, 24, 26, 88, 90, 120}) EXPECT_EQ(TriggerActionPhase(code), 0) << code;
  for (int32_t code : {121, 122, -1}) EXPECT_EQ(TriggerActionPhase(code), -1) << code;
}

TEST_F(TriggerBlockTest, SlotNumberingForTheEditor) {
  EXPECT_EQ(TriggerFirstFreeTeam(), 0);
  EXPECT_EQ(TriggerNthUsedTeam(0), 0);  // none in use: 0, like the first team's index
  for (int t : {3, 5, 9}) gTriggerBlock.teams[t].inUse = 1;
  for (int l : {0, 1}) gTriggerBlock.locations[l].inUse = 1;
  for (auto& t : gTriggerBlock.triggers) t.inUse = 1;
  // With teams 3, 5 and 9 in use, only 3 and 5 lie below slot 6. Counting from 0, team 5 is number
  // 1, and number 3 does not exist, which gives 0.
  EXPECT_EQ(TriggerCountUsedTeams(6), 2);
  EXPECT_EQ(TriggerCountUsedTeams(64), 3);
  EXPECT_EQ(TriggerNthUsedTeam(1), 5);
  EXPECT_EQ(TriggerNthUsedTeam(3), 0);
  EXPECT_EQ(TriggerFirstFreeTeam(), 0);
  EXPECT_EQ(TriggerCountUsedLocations(1), 1);
  EXPECT_EQ(TriggerFirstFreeLocation(), 2);
  EXPECT_EQ(TriggerNthUsedLocation(1), 1);
  EXPECT_EQ(TriggerCountUsedTriggers(TRIGGER_COUNT), TRIGGER_COUNT);
  EXPECT_EQ(TriggerNthUsedTrigger(1023), 1023);
  EXPECT_EQ(TriggerFirstFreeTrigger(), -1);
}

}  // namespace
