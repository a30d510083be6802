// The record's bytes, the senders and the table's reach.
#include <gtest/gtest.h>

#include <cstring>

#include "game/commands/command_send.h"
#include "game/commands/tests/command_fixture.h"

namespace commands_test {
namespace {

using CommandSendTest = CommandWorld;

// Four header words and five arguments make 16 + 5 * 4 = 36 bytes. The first argument, 0x11223344,
// starts at byte 16 as 44 33 22 11. The record is compared as it lies in memory, so a field added,
// moved or padded shows here.
TEST_F(CommandSendTest, TheRecordLiesOnTheWireAsThirtySixLittleEndianBytes) {
  SendCommand(CommandWord(2, CMD_UNIT_ORDER), 0x11223344, 5, 6, 7, 8);
  ASSERT_EQ(log_.stored.size(), 1u);
  uint8_t bytes[36];
  std::memcpy(bytes, &log_.stored[0], sizeof bytes);
  const uint8_t expected[36] = {1, 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0x44, 0x33, 0x22, 0x11,
                                5, 0, 0, 0, 6,  0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
}

// The first two cases share mode 3 and differ only in the number of humans, so it is the lone
// player that keeps the record from being sent. The third keeps three humans and changes the mode
// alone.
TEST_F(CommandSendTest, SequencedRecordsAreCountedStoredAndSentByMode) {
  struct Case {
    const char* name;
    uint32_t humans;
    int32_t mode;
    bool replay;
    uint64_t stored, sends;
  };
  const Case cases[] = {
      {"alone: stored, never sent", 1, 3, false, 1, 0},
      {"local network: sent at once", 3, 3, false, 1, 1},
      {"internet: the next sync step sends", 3, 4, false, 1, 0},
      {"replay: nothing at all", 3, 3, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters start anew for each case, so the expected numbers are those of a single
    // command.
    CommandStateReset();
    CommandTransportReset();
    gHumanCount = c.humans;
    // Static because the hooks below are lambdas without captures, which can read only variables
    // of static storage; the values are set anew for each case.
    static int32_t mode;
    static bool replay;
    mode = c.mode;
    replay = c.replay;
    gSessionCalls.netMode = [] { return mode; };
    gSessionCalls.replayPlaying = [] { return replay; };
    // Only player 0 is answered with 41, so finding 41 in the record shows that the sequence was
    // asked for the sending player.
    gCommandTransport.nextExpectedSequence = [](uint32_t p) { return p == 0 ? 41u : 0u; };
    SendCommand(CommandWord(0, CMD_MARK_UNIT), 0, 1, 0, 0, 0);
    EXPECT_EQ(gCommandTransportCounts.windowStore, c.stored);
    EXPECT_EQ(gCommandTransportCounts.sendRange, c.sends);
    EXPECT_EQ(gLocalCommandCount, c.stored);
    EXPECT_EQ(gLocalSentCount, c.sends);
    // The replay case stores nothing, so there is no new sequence to check.
    if (c.stored) {
      EXPECT_EQ(gOutgoingCommand.sequence, 41u);
    }
  }
}

TEST_F(CommandSendTest, ShiftMarksArgumentOneQueued) {
  // Key 0 stands for no key held; the other two are the left and right shift keys, and either one
  // must do.
  for (uint8_t key : {uint8_t{0}, uint8_t{0x2A}, uint8_t{0x36}}) {
    InputStateReset();
    if (key) gInputState.keyDown[key] = 1;
    SendCommandQueued(CommandWord(0, CMD_UNIT_ORDER), 1, 464, 0, 10, 10);
    // The mark is the top bit, added to the order number: 1 becomes 0x80000001, and the low bits
    // still read 1.
    EXPECT_EQ(gOutgoingCommand.args[0], key ? 0x80000001u : 1u) << int(key);
  }
}

// The first command takes sequence 7 and is stored. The direct one after it carries 7 again and
// leaves both the stored records and the local command count at 1, so it uses up no place in the
// sequence.
TEST_F(CommandSendTest, DirectRecordsGoOutUnstoredWithTheLastSequence) {
  gCommandTransport.nextExpectedSequence = [](uint32_t) { return 7u; };
  SendCommand(CommandWord(0, CMD_MARK_UNIT), 0, 0, 0, 0, 0);
  static CommandRecord sent;
  gCommandTransport.sendAll = [](const CommandRecord& r) { sent = r; };
  SendCommandDirect(CommandWord(0, CMD_DROP_NOTICE), 1, 2, 3, 4, 5);
  EXPECT_EQ(log_.stored.size(), 1u);
  EXPECT_EQ(gLocalCommandCount, 1u);
  EXPECT_EQ(sent.code, CMD_DROP_NOTICE);
  EXPECT_EQ(sent.sequence, 7u);
  EXPECT_EQ(sent.args[4], 5u);
}

// The first loop pairs a valid sender with codes outside the table, the next two calls pair known
// codes with senders 8 and 9. Then the state is read back: not paused, the resources still at the
// 1000 of SetUp, and no order pending on the unit.
TEST_F(CommandSendTest, CodesBeyondTheTableAndPlayersBeyondEightAreIgnored) {
  const uint32_t unit = Make(0, kWorker);
  for (uint32_t code : {30u, 31u, 200u, 255u}) Exec(0, code, 1, unit, 0, 5, 5);
  Exec(8, CMD_CHEAT, 15);
  Exec(9, CMD_PAUSE, 1);
  EXPECT_EQ(gPaused, 0u);
  for (uint32_t p = 0; p < 8; ++p) EXPECT_EQ(gPlayerSlots.resourceA[p], 1000u);
  EXPECT_EQ(UnitAt(unit).pending.code, 0u);
}

}  // namespace
}  // namespace commands_test
