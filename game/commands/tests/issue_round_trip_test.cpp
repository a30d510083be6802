// The fixed-command issuers, and what each issued record does when it is
// executed on the same world: the issuer and the handler must mean the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/commands/commands_install.h"
#include "game/commands/tests/issue_fixture.h"
#include "game/session/session_calls.h"
#include "game/session/unit_names.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/types/unit_types.h"

namespace commands_test {
namespace {

// Issues commands through the real issuers and then executes the resulting records on the same
// world, so that a disagreement between the sending and the receiving side shows up in the units.
// A test selects or hovers something, calls an issuer, inspects the stored records and calls
// RunSent, which hands them one by one to the command handler. Execution may itself store new
// records, which wait for the next RunSent. Where the issuer would refuse, a test can call Exec to
// give the handler a record directly.
class IssueRoundTripTest : public IssueWorld {
 protected:
  // The hall is left unselected, so orders to the selection reach the two workers only. Listing
  // kWorker as its one product lets IssueProduce accept that type and refuse others.
  void SetUp() override {
    IssueWorld::SetUp();
    hall_ = Own(kHall, 300, 300, 0);
    UnitTypeRecord& t = gUnitTypes[kHall];
    t.producibleCount = 1;
    t.producibleTypes[0] = kWorker;
    UnitAt(hall_).selection = 0;
    a_ = Own(kWorker, 100, 100);
    b_ = Own(kWorker, 140, 100);
    gFake.primary = a_;
  }
  // Runs every record sent so far, in order, as the transport would.
  void RunSent() {
    // Works on a copy and clears the list first, because a handler may store records of its own,
    // as a leave does with its acknowledgement. Those must stay for the next call and must not
    // disturb this loop.
    const std::vector<CommandRecord> sent = Sent();
    ClearSent();
    for (const CommandRecord& r : sent) {
      CurrentCommand = &r;
      ExecuteCommand();
    }
    // The pointer refers to the local copy, which is gone after return.
    CurrentCommand = nullptr;
  }
  uint32_t hall_ = 0, a_ = 0, b_ = 0;
};

TEST_F(IssueRoundTripTest, AnOrderIsPendingOrQueuedAsShiftSaid) {
  ASSERT_TRUE(IssueOrderAtPoint(1, 40, 50));
  RunSent();
  EXPECT_EQ(UnitAt(a_).pending.code & ORDER_KIND_MASK, 1u);
  EXPECT_EQ(UnitAt(a_).pending.x, 40);
  Shift(true);
  ASSERT_TRUE(IssueOrderAtPoint(1, 60, 70));
  RunSent();
  ASSERT_EQ(UnitAt(a_).queueCount, 1u);
  EXPECT_EQ(UnitAt(a_).queue[0].x, 60);
  // The shifted order goes behind the first one and must not replace it: pending keeps x 40 while
  // the queue holds x 60.
  EXPECT_EQ(UnitAt(a_).pending.x, 40);
}

TEST_F(IssueRoundTripTest, FormationPointsBecomeTheUnitsRequests) {
  // Gives the workers a size, for the formation to space them by.
  gUnitTypes[kWorker].collisionRect[2] = gUnitTypes[kWorker].collisionRect[3] = 14;
  ASSERT_TRUE(IssueOrderAtPoint(4, 1000, 1000));
  // Copied before RunSent, which empties the list.
  const std::vector<CommandRecord> sent = Sent();
  RunSent();
  for (const CommandRecord& r : sent) {
    EXPECT_EQ(UnitAt(r.args[1]).pending.x, static_cast<int32_t>(r.args[3]));
    EXPECT_EQ(UnitAt(r.args[1]).pending.y, static_cast<int32_t>(r.args[4]));
  }
  // Both workers got the same click, so differing x values show that each received its own place
  // and not the clicked point.
  EXPECT_NE(UnitAt(a_).pending.x, UnitAt(b_).pending.x);
}

TEST_F(IssueRoundTripTest, ProductionStopsAtFourQueuedInTheIssuerAndForgedInTheHandler) {
  gFake.primary = hall_;
  for (int i = 0; i < 4; ++i) {
    // Each record is executed before the next is issued, because the issuer judges by the hall's
    // queueCount and only the handler raises it.
    ASSERT_TRUE(IssueProduce(kWorker)) << i;
    RunSent();
  }
  EXPECT_EQ(UnitAt(hall_).queueCount, 4u);
  EXPECT_FALSE(IssueProduce(kWorker));
  EXPECT_TRUE(Sent().empty());
  Exec(0, CMD_PRODUCE, kWorker, hall_);  // forged past the issuer
  EXPECT_EQ(UnitAt(hall_).queueCount, 4u);
  // Four workers at 50 each were paid from 1000. The forged fifth must neither queue nor cost
  // anything.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u - 4 * 50);
  // A type the hall does not make, another player's hall, no primary: refused.
  UnitAt(hall_).queueCount = 0;
  // The queue was emptied just above, so a full queue cannot be what refuses these calls.
  EXPECT_FALSE(IssueProduce(kWorker + 1));
  gFake.primary = Other(1, kHall, 0, 0);
  EXPECT_FALSE(IssueProduce(kWorker));
  gFake.primary = 0;
  EXPECT_FALSE(IssueProduce(kWorker));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(IssueRoundTripTest, CancellingAtAnAvatarHallUsesTheAvatarCode) {
  gFake.primary = hall_;
  ASSERT_TRUE(IssueCancelProduction(0, -1));
  // The unit stays the same; only its type decides which command code is used.
  UnitAt(hall_).type = 127;
  ASSERT_TRUE(IssueCancelProduction(7, 2));
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].code, CMD_PRODUCE);
  EXPECT_EQ(Sent()[0].args[3], 0xFFFFFFFFu);
  EXPECT_EQ(Sent()[1].code, CMD_PRODUCE_AVATAR);
  EXPECT_EQ(Sent()[1].args[0], 7u);
  // args[2] is 1 for a cancel, and args[3] holds the queue index, with -1 sent as all bits set.
  EXPECT_EQ(Sent()[1].args[2], 1u);
  EXPECT_EQ(Sent()[1].args[3], 2u);
}

// A cut must not leave the first half of a double-byte character behind. Eight pairs make 16
// bytes, and cutting at 15 would split the last pair, so only 14 are kept.
TEST_F(IssueRoundTripTest, ARenameIsCutToFifteenBytesOnACharacterBoundaryAndSharesOneEntry) {
  struct Case {
    const char* name;
    std::string in, kept;
  };
  const Case cases[] = {
      {"short names stay", "Rex", "Rex"},
      {"16 single bytes become 15", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
      // Seven double-byte characters then one more: byte 15 leads the eighth.
      {"byte 15 leads a character", "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1",
       "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1"},
      // One single byte shifts the pairs: byte 15 ends a character and stays.
      {"byte 15 ends a character", "A\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1Z",
       "A\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSent();
    ASSERT_TRUE(IssueRename(c.in.c_str()));
    // One record goes out per selected unit, and both carry the same name.
    ASSERT_EQ(Sent().size(), 2u);
    // One byte longer than the copied field and zeroed, so the string ends even if all 16 bytes
    // are in use.
    char bytes[17] = {};
    std::memcpy(bytes, &Sent()[0].args[1], 16);
    EXPECT_EQ(std::string(bytes), c.kept);
    RunSent();
    EXPECT_NE(UnitAt(a_).nameIndex, 0);
    // The second record must find the entry made by the first instead of taking another.
    EXPECT_EQ(UnitAt(a_).nameIndex, UnitAt(b_).nameIndex);
  }
}

TEST_F(IssueRoundTripTest, LeavingWaitsForEveryAcknowledgementThenQuits) {
  IssueLeave(0, 1);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].code, CMD_LEAVE);
  EXPECT_EQ(Sent()[0].args[3], 1u);
  EXPECT_EQ(gLeavePending, 1);
  RunSent();  // the local leave: its own acknowledgement
  RunSent();
  // The first run executed the leave, the second its own acknowledgement. Players 1 and 2 are
  // still missing, so there is no quit yet.
  EXPECT_EQ(gInputState.quitRequest.load(), 0u);
  Exec(1, CMD_LEAVE_ACK, 0);
  Exec(2, CMD_LEAVE_ACK, 0);
  EXPECT_EQ(gInputState.quitRequest.load(), 1u);
}

TEST_F(IssueRoundTripTest, TheGameLoopsCallsReachTheIssuers) {
  CommandsInstall();
  gCatchUp = 1;
  gSessionCalls.issueCatchUpMode(1);
  gSessionCalls.issueLeave(1);
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].code, CMD_CATCH_UP_MODE);
  EXPECT_EQ(Sent()[0].args[0], 1u);
  EXPECT_EQ(Sent()[1].code, CMD_LEAVE);
  EXPECT_EQ(Sent()[1].args[3], 1u);
  // Cleared so that the 1 checked below can only have come from executing the record.
  gCatchUp = 0;
  RunSent();
  EXPECT_EQ(gCatchUp, 1u);
  // The installed calls are global and would otherwise stay in place for later tests.
  gSessionCalls = {};
}

TEST_F(IssueRoundTripTest, ADropNoticeGoesOutAtOnceNeitherStoredNorNumbered) {
  IssuePause(1);
  const uint32_t sequence = Sent().back().sequence;
  const uint64_t stored = gCommandTransportCounts.windowStore;
  CommandRecord direct{};
  // The notice bypasses the stored window, so this hook puts it into the same log for Sent() to
  // find.
  gCommandTransport.sendAll = [](const CommandRecord& r) { gLog->stored.push_back(r); };
  IssueDropNotice(0, 11, 12, 2);
  EXPECT_EQ(gCommandTransportCounts.windowStore, stored);
  EXPECT_EQ(gCommandTransportCounts.sendAll, 1u);
  direct = Sent().back();
  EXPECT_EQ(direct.code, CMD_DROP_NOTICE);
  // Equal to the pause's number: the notice did not use up a sequence number of its own.
  EXPECT_EQ(direct.sequence, sequence);
  EXPECT_EQ(direct.args[3], 2u);
}

TEST_F(IssueRoundTripTest, ItemsAndResearchAreCheckedAgainstTheProducersLists) {
  gFake.primary = hall_;
  UnitTypeRecord& t = gUnitTypes[kHall];
  t.itemCount = 1;
  t.itemTypes[0] = 7;
  EXPECT_TRUE(IssueBuyItem(7));
  // 263 would equal 7 if it were cut to a byte before the comparison, so the full value must be
  // checked.
  EXPECT_FALSE(IssueBuyItem(7 + 256));
  EXPECT_FALSE(IssueBuyItem(8));
  t.upgradeCount = 1;
  t.upgradeTypes[0] = 4;
  EXPECT_FALSE(IssueResearch(5));
  // Item slots: the slot must hold an item the unit's type may use.
  EXPECT_FALSE(IssueItemSlotAtPoint(0, a_, 0, 1, 1));
  EXPECT_FALSE(IssueItemSlotAtPoint(3, a_, 0, 1, 1));
  EXPECT_FALSE(IssueItemSlotAtPoint(3, Other(1, kWorker, 0, 0), 0, 1, 1));
  // The cheat that raises a unit needs an own primary unit.
  gFake.primary = Other(1, kWorker, 0, 0);
  EXPECT_FALSE(IssueCheat(16));
  // The primary is still another player's unit; this cheat does not depend on one.
  EXPECT_TRUE(IssueCheat(15));
  EXPECT_EQ(Sent().back().code, CMD_CHEAT);
}

}  // namespace
}  // namespace commands_test
