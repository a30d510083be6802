// Production, research and item making at a building, and their cancelling.
#include <gtest/gtest.h>

#include "game/commands/tests/command_fixture.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace commands_test {
namespace {

// Each test starts with player 0 owning one hall. The expected balances count from 1000 of
// resource A and of resource B.
class ProductionTest : public CommandWorld {
 protected:
  void SetUp() override {
    CommandWorld::SetUp();
    hall_ = Make(0, kHall);
  }
  uint32_t hall_ = 0;
};

// Each worker costs 50 of A and 20 of B, so four paid entries leave 800 and 920. A fifth that was
// charged but not queued would leave 750 and 870, which is why the balances are checked along with
// the count.
TEST_F(ProductionTest, AProductionPaysAndQueuesUntilFourWaitThenTheFifthIsDroppedUnpaid) {
  for (int i = 0; i < 5; ++i) Exec(0, CMD_PRODUCE, kWorker, hall_, 0, 0, 0);
  const UnitRecord& h = UnitAt(hall_);
  EXPECT_EQ(h.queueCount, 4u);
  EXPECT_EQ(h.queue[3].code, REQUEST_TRAIN);
  EXPECT_EQ(h.queue[3].target, kWorker);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u - 4 * 50);
  EXPECT_EQ(gPlayerSlots.resourceB[0], 1000u - 4 * 20);
}

// Both players hold 10 of resource A, less than the 50 a worker costs. Player 1 goes first: in the
// other order, player 0's own line would already be pending and would hide a wrong announcement
// for player 1.
TEST_F(ProductionTest, ACostFailureIsAnnouncedOnlyToTheLocalSender) {
  gPlayerSlots.resourceA[0] = 10;
  gPlayerSlots.resourceA[1] = 10;
  const uint32_t other = Make(1, kHall);
  Exec(1, CMD_PRODUCE, kWorker, other);
  EXPECT_FALSE(gAnnouncement.pending.active);
  Exec(0, CMD_PRODUCE, kWorker, hall_);
  EXPECT_EQ(gAnnouncement.pending.text, "line 94");  // short of resource A
  EXPECT_EQ(UnitAt(hall_).queueCount, 0u);
  EXPECT_EQ(UnitAt(other).queueCount, 0u);
}

TEST_F(ProductionTest, RecordsNamingWhatIsNotTheSendersChangeNothing) {
  const uint32_t theirs = Make(1, kHall);
  const uint32_t dead = Make(0, kHall);
  UnitAt(dead).life |= LIFE_DEAD;
  const uint32_t freed = Make(0, kHall);
  // Freed after the last Make, so that no later unit can take the record again and turn its offset
  // back into a valid one.
  UnitFreeLive(freed);
  struct Case {
    const char* name;
    uint32_t code, a1, a2;
  };
  const Case cases[] = {
      {"another player's building", CMD_PRODUCE, kWorker, theirs},
      {"a dead building", CMD_PRODUCE, kWorker, dead},
      {"a freed record", CMD_PRODUCE, kWorker, freed},
      {"no unit offset", CMD_PRODUCE, kWorker, hall_ + 1},
      {"a type past the table", CMD_PRODUCE, 170, hall_},
      {"an upgrade past the table", CMD_RESEARCH, 64, hall_},
      {"an item past the table", CMD_BUY_ITEM, 100000, hall_},
      {"an avatar slot 0", CMD_PRODUCE_AVATAR, kWorker, hall_},
  };
  // The cases share one hall and one balance without a reset, so a case that pays or queues also
  // fails the ones after it. The first name printed is the one to look at.
  for (const Case& c : cases) {
    Exec(0, c.code, c.a1, c.a2, 0, 0, 0);
    EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u) << c.name;
    EXPECT_EQ(UnitAt(hall_).queueCount, 0u) << c.name;
  }
}

TEST_F(ProductionTest, TheEleventhQueuedOrderIsDroppedWithLine57ForItsOwnerOnly) {
  const uint32_t mine = Make(0, kWorker), theirs = Make(1, kWorker);
  for (int i = 0; i < 11; ++i) {
    Exec(0, CMD_UNIT_ORDER, COMMAND_QUEUED | REQUEST_MOVE, mine, 0, 10 * i, 5);
    Exec(1, CMD_UNIT_ORDER, COMMAND_QUEUED | REQUEST_MOVE, theirs, 0, 10 * i, 5);
    // At i = 9 both queues have just taken their tenth order, so a full queue alone must announce
    // nothing. The line may come with i = 10.
    if (i == 9) {
      EXPECT_FALSE(gAnnouncement.pending.active);
    }
  }
  EXPECT_EQ(UnitAt(mine).queueCount, 10u);
  // The last entry kept has x = 10 * 9 = 90. An x of 100 here would mean that the eleventh order
  // had overwritten the tenth.
  EXPECT_EQ(UnitAt(mine).queue[9].x, 90);
  EXPECT_EQ(UnitAt(theirs).queueCount, 10u);
  EXPECT_EQ(gAnnouncement.pending.text, "line 57");
  // Only the local owner's drop shows it: cleared, the other's eleventh says nothing.
  TextOverlayReset();
  Exec(1, CMD_UNIT_ORDER, COMMAND_QUEUED | REQUEST_MOVE, theirs, 0, 1, 1);
  EXPECT_FALSE(gAnnouncement.pending.active);
}

TEST_F(ProductionTest, CancellingTheNewestOfAnIdleProducerDoesNothing) {
  // A 1 in argument 3 makes the command a cancel, and argument 4 picks the entry: 0 is the one
  // being made, 1 and up are the waiting ones, and -1 is the newest.
  Exec(0, CMD_PRODUCE, 0, hall_, 1, static_cast<uint32_t>(-1));
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u);
  EXPECT_EQ(UnitAt(hall_).target, 0xFFFFFFFFu);
}

// Nothing waits in the queue, so the newest entry is the research under way. State, target and
// flag are set by hand, without a payment.
TEST_F(ProductionTest, CancellingTheNewestOfAResearcherRefundsTheResearch) {
  constexpr int32_t kUpgrade = 5;
  gUpgradeTable[kUpgrade].formulas[UPGRADE_FORMULA_COST_A].initial = 120;
  gUpgradeTable[kUpgrade].maxLevel = 3;
  UnitRecord& h = UnitAt(hall_);
  h.state = 77;
  h.target = kUpgrade;
  // Each upgrade has four entries in a player's row and the flags are the second, here 5 * 4 + 1 =
  // 21. The cancel has to clear them again, or the upgrade would still count as being researched.
  gMapHeaderBlock.upgradeState[0][kUpgrade * 4 + 1] = UPGRADE_RESEARCHING;
  // Starting from 0 makes the balance afterwards the refund alone.
  gPlayerSlots.resourceA[0] = 0;
  Exec(0, CMD_PRODUCE, 0, hall_, 1, static_cast<uint32_t>(-1));
  EXPECT_EQ(gPlayerSlots.resourceA[0], 120u);
  EXPECT_EQ(UnitAt(hall_).target, 0xFFFFFFFFu);
  EXPECT_EQ(UpgradeFlags(0, kUpgrade), 0);
}

TEST_F(ProductionTest, CancellingAWaitingEntryShiftsTheRestAndRefundsOnlyOnAMatch) {
  for (int i = 0; i < 3; ++i) Exec(0, CMD_PRODUCE, kWorker, hall_, 0, 0, 0);
  // Written straight into the queue, so this entry was paid for as a worker (50) but is refunded
  // at the cost of type 7 (30).
  UnitAt(hall_).queue[1].target = 7;  // another type waits second
  gUnitTypes[7].berryCost = 30;
  Exec(0, CMD_PRODUCE, kWorker, hall_, 1, 2);  // entry 2 holds 7, not the worker
  EXPECT_EQ(UnitAt(hall_).queueCount, 3u);
  // Entry numbers count from 1, so entry 2 is queue[1]. The worker behind it moves up from
  // queue[2].
  Exec(0, CMD_PRODUCE, 7, hall_, 1, 2);
  const UnitRecord& h = UnitAt(hall_);
  EXPECT_EQ(h.queueCount, 2u);
  EXPECT_EQ(h.queue[1].target, kWorker);
  // Three workers paid 150 and the cancel gave back 30: 1000 - 150 + 30 = 880.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u - 3 * 50 + 30);
  Exec(0, CMD_PRODUCE, kWorker, hall_, 1, 5);  // past the queue: nothing
  EXPECT_EQ(UnitAt(hall_).queueCount, 2u);
}

TEST_F(ProductionTest, CancellingTheItemMadeNowRefundsAndStartsTheNext) {
  Exec(0, CMD_PRODUCE, kWorker, hall_, 0, 0, 0);
  UnitRecord& h = UnitAt(hall_);
  // The worker being made is set by hand and was never paid for. The queued one took 50, and the
  // refund of 50 brings 950 back to 1000.
  h.state = 80;
  h.target = kWorker;
  Exec(0, CMD_PRODUCE, 1, hall_, 1, 0);  // k = 0 with another value: nothing
  EXPECT_EQ(UnitAt(hall_).target, kWorker);
  Exec(0, CMD_PRODUCE, kWorker, hall_, 1, 0);
  EXPECT_EQ(UnitAt(hall_).target, 0xFFFFFFFFu);
  // The waiting entry has left the queue and become the pending request, which is how the next
  // production starts.
  EXPECT_EQ(UnitAt(hall_).pending.code, REQUEST_TRAIN);
  EXPECT_EQ(UnitAt(hall_).queueCount, 0u);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1000u);  // the queued one paid, the one made now refunded
}

}  // namespace
}  // namespace commands_test
