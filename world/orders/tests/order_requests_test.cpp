/*
 * Checks the functions that write requests for a unit, either into its single pending slot or at
 * the end of its queue, and the routines that take the next request from the queue or change the
 * record directly. Each issuer is described once in a shared table, which is run for pending and
 * queued writes and again for units that must be left alone. The queue tests fix its limits, the
 * way entries move down and how counts beyond its size are read. Nothing is adopted here, so the
 * slots still hold exactly what the issuers wrote.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/orders/order_requests.h"
#include "world/orders/tests/order_test_units.h"

namespace {

// A request that no issuer produces, so finding it unchanged proves that the pending slot was not
// written.
constexpr OrderSlot kUntouched{0x7777, 0x7777, 7, 7};

// Spawns a unit to give orders to and a second one as the target, whose position shows up in
// requests that take the target's point.
class OrderRequestsTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    unit = Spawn(0, 100, 200);
    other = Spawn(0, 300, 400);
    UnitAt(unit).pending = kUntouched;
  }

  // Copies the waiting requests for comparison. The second bound matters because a record's count
  // may be larger than the array.
  static std::vector<OrderSlot> Queue(uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    std::vector<OrderSlot> entries;
    for (uint32_t i = 0; i < r.queueCount && i < ORDER_QUEUE_SIZE; ++i) entries.push_back(r.queue[i]);
    return entries;
  }

  uint32_t unit = 0, other = 0;
};

// The expected request is a function because the target's index is known only after the units are
// spawned.
struct IssuerCase {
  std::string name;
  std::function<void(uint32_t unit, uint32_t other, bool queued)> issue;
  std::function<OrderSlot(uint32_t other)> expected;
};

// Repair, load and merge are given no point and store the target's position, 300, 400. Dropping an
// item has no target and stores its slot as a marked value, 4 becoming 0x80000004. A building site
// is cut down to a multiple of 32, also below zero: 100 becomes 96 and -5 becomes -32.
std::vector<IssuerCase> IssuerCases() {
  return {
      {"stop", [](uint32_t u, uint32_t, bool q) { UnitOrderStop(u, q); }, [](uint32_t) { return OrderSlot{0, 0, 0, 0}; }},
      {"move", [](uint32_t u, uint32_t, bool q) { UnitOrderMove(u, 5, 6, q); }, [](uint32_t) { return OrderSlot{1, 0, 5, 6}; }},
      {"give", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder02(u, o, 4, 5, 6, q); },
       [](uint32_t o) { return OrderSlot{2, o, 5, 6}; }},
      {"drop", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder02(u, 0, 4, 5, 6, q); },
       [](uint32_t) { return OrderSlot{2, 0x80000004, 5, 6}; }},
      {"repair", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder03(u, o, q); },
       [](uint32_t o) { return OrderSlot{3, o, 300, 400}; }},
      {"follow", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder04(u, o, 5, 6, q); },
       [](uint32_t o) { return OrderSlot{4, o, 5, 6}; }},
      {"attack", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder05(u, o, 5, 6, q); },
       [](uint32_t o) { return OrderSlot{5, o, 5, 6}; }},
      {"build, cut to the cell corner", [](uint32_t u, uint32_t, bool q) { UnitOrderBuild(u, 3, 100, -5, q); },
       [](uint32_t) { return OrderSlot{6, 3, 96, -32}; }},
      {"gather", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder07(u, 5, 6, q); }, [](uint32_t) { return OrderSlot{7, 0, 5, 6}; }},
      {"patrol", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder09(u, 5, 6, q); }, [](uint32_t) { return OrderSlot{9, 0, 5, 6}; }},
      {"load", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder10(u, o, q); },
       [](uint32_t o) { return OrderSlot{10, o, 300, 400}; }},
      {"merge", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder11(u, o, q); },
       [](uint32_t o) { return OrderSlot{11, o, 300, 400}; }},
      {"train", [](uint32_t u, uint32_t, bool q) { UnitOrderTrain(u, 7, q); }, [](uint32_t) { return OrderSlot{16, 7, 0, 0}; }},
      {"transform", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder17(u, q); }, [](uint32_t) { return OrderSlot{17, 0, 0, 0}; }},
      {"research", [](uint32_t u, uint32_t, bool q) { UnitOrderResearch(u, 9, q); }, [](uint32_t) { return OrderSlot{23, 9, 0, 0}; }},
      {"transform back", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder27(u, q); }, [](uint32_t) { return OrderSlot{27, 0, 0, 0}; }},
      {"hold position", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder33(u, q); }, [](uint32_t) { return OrderSlot{33, 0, 0, 0}; }},
      {"make an item", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder34(u, 12, q); }, [](uint32_t) { return OrderSlot{34, 12, 0, 0}; }},
      {"take food", [](uint32_t u, uint32_t o, bool q) { UnitIssueOrder35(u, o, 50, q); },
       [](uint32_t o) { return OrderSlot{35, o, 50, 0}; }},
      {"unload", [](uint32_t u, uint32_t, bool q) { UnitIssueOrder36(u, 5, 6, q); }, [](uint32_t) { return OrderSlot{36, 0, 5, 6}; }},
      {"cast", [](uint32_t u, uint32_t o, bool q) { UnitOrderCast(u, 12, o, 5, 6, q); },
       [](uint32_t o) { return OrderSlot{0x2000000C, o, 5, 6}; }},
  };
}

TEST_F(OrderRequestsTest, EachIssuerWritesItsRequestPendingOrQueued) {
  for (const IssuerCase& c : IssuerCases()) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Already waiting before the issuer runs, so the test can tell a request added behind it from
    // one that replaced it.
    const OrderSlot queuedBefore{8, 0, 1, 1};
    UnitQueueOrder(queuedBefore.code, unit, 0, 1, 1);

    c.issue(unit, other, false);
    EXPECT_EQ(UnitAt(unit).pending, c.expected(other));
    EXPECT_EQ(Queue(unit), std::vector<OrderSlot>{queuedBefore}) << "a pending request never clears the queue";

    // Puts the marker back, because the first call has just overwritten it.
    UnitAt(unit).pending = kUntouched;
    c.issue(unit, other, true);
    EXPECT_EQ(UnitAt(unit).pending, kUntouched);
    EXPECT_EQ(Queue(unit), (std::vector<OrderSlot>{queuedBefore, c.expected(other)}));
  }
}

// The pending slot is never reset in the loop, so a single write by any issuer makes the remaining
// checks fail too.
TEST_F(OrderRequestsTest, IssuersLeaveMissingDeadAndUnableUnitsAlone) {
  for (const IssuerCase& c : IssuerCases()) {
    SCOPED_TRACE(c.name);
    c.issue(0, other, false);  // no unit: nothing to write to
    // Bit 2 of the life word marks a dead unit.
    UnitAt(unit).life |= 1u << 2;
    c.issue(unit, other, false);
    EXPECT_EQ(UnitAt(unit).pending, kUntouched);
    UnitAt(unit).life = 0;
  }

  UnitAt(unit).abilities = ~(1u << 1);  // cannot move
  UnitOrderMove(unit, 5, 6, false);
  EXPECT_EQ(UnitAt(unit).pending, kUntouched);

  // An attack is turned into a follow with the same target and point instead of being refused.
  UnitAt(unit).abilities = ~(1u << 5);  // cannot attack: follows instead
  UnitIssueOrder05(unit, other, 5, 6, false);
  EXPECT_EQ(UnitAt(unit).pending, (OrderSlot{4, other, 5, 6}));

  UnitAt(unit).pending = kUntouched;
  UnitIssueOrder03(unit, 0, false);  // repair needs a target
  UnitAt(other).life |= 1u << 2;
  UnitIssueOrder03(unit, other, false);  // and a live one
  EXPECT_EQ(UnitAt(unit).pending, kUntouched);
}

// The request is only queued, yet the bit is set before the unit ever adopts it.
TEST_F(OrderRequestsTest, HoldPositionSetsItsBitAtOnce) {
  UnitIssueOrder33(unit, true);
  EXPECT_NE(UnitAt(unit).life & (1u << 3), 0u);
}

// The limit for production counts every waiting request, not just production: four training
// requests and one gather make five, after which train, research and make item are all ignored.
TEST_F(OrderRequestsTest, QueueTakesTenAndProductionOnlyFive) {
  for (int i = 0; i < 4; ++i) UnitOrderTrain(unit, 1, true);
  UnitIssueOrder07(unit, 0, 0, true);
  ASSERT_EQ(UnitAt(unit).queueCount, 5u);

  UnitOrderTrain(unit, 1, true);
  UnitOrderResearch(unit, 1, true);
  UnitIssueOrder34(unit, 1, true);
  EXPECT_EQ(UnitAt(unit).queueCount, 5u) << "production waits only in a short queue";
  UnitOrderTrain(unit, 2, false);
  EXPECT_EQ(UnitAt(unit).pending, (OrderSlot{16, 2, 0, 0})) << "a pending train request is never refused";

  // Other kinds may fill the queue up to ten. The points run from 0, 0 to 4, 4, so the last entry
  // can be recognised below.
  for (int i = 0; i < 5; ++i) UnitIssueOrder09(unit, i, i, true);
  ASSERT_EQ(UnitAt(unit).queueCount, 10u);
  // Kept to show that a refused request does not spill over into the record's links.
  const uint32_t prev = UnitAt(unit).prev;
  UnitIssueOrder09(unit, 99, 99, true);
  UnitQueueOrder(1, unit, 0, 99, 99);
  EXPECT_EQ(UnitAt(unit).queueCount, 10u) << "an eleventh request is ignored";
  EXPECT_EQ(UnitAt(unit).queue[9], (OrderSlot{9, 0, 4, 4}));
  EXPECT_EQ(UnitAt(unit).prev, prev);
}

TEST_F(OrderRequestsTest, CountsPastTheQueueAreFullAndNeverWriteTheLinks) {
  UnitRecord& r = UnitAt(unit);
  const uint32_t prev = r.prev, next = r.next;
  // Exactly full, one past the end, and a value that would be negative if read as signed. A signed
  // comparison would take the last for an empty queue.
  for (uint32_t count : {10u, 11u, 0x80000000u}) {
    r.queueCount = count;
    UnitQueueOrder(1, unit, 0xAAAA, 1, 1);
    EXPECT_EQ(r.queueCount, count);
    EXPECT_EQ(r.prev, prev);
    EXPECT_EQ(r.next, next);
  }
}

TEST_F(OrderRequestsTest, NextQueuedOrderMovesTheRestDownAndKeepsTheLastSlot) {
  UnitRecord& r = UnitAt(unit);
  // Fills all ten slots although only three count as waiting, to show that the move down does not
  // stop at the count.
  for (int i = 0; i < 10; ++i) r.queue[i] = OrderSlot{uint32_t(i + 1), 0, i, i};
  r.queueCount = 3;

  UnitNextQueuedOrder(unit);
  EXPECT_EQ(r.pending, (OrderSlot{1, 0, 0, 0}));
  EXPECT_EQ(r.queueCount, 2u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.queue[i].code, uint32_t(i + 2)) << "entries 1-9 all move down";
  EXPECT_EQ(r.queue[9].code, 10u) << "the last slot keeps its contents";

  // Taking the last request moves nothing.
  r.queueCount = 1;
  // The request with code 2 is taken but stays in slot 0 as well; only the count says that the
  // queue is empty.
  UnitNextQueuedOrder(unit);
  EXPECT_EQ(r.pending, (OrderSlot{2, 0, 1, 1}));
  EXPECT_EQ(r.queueCount, 0u);
  EXPECT_EQ(r.queue[0].code, 2u);
  EXPECT_EQ(r.queue[1].code, 3u);
  EXPECT_EQ(r.state, STATE_IDLE);

  // A crafted count reads as a full queue.
  r.queueCount = 0xFFFFFFFF;
  UnitNextQueuedOrder(unit);
  // The count is first brought down to ten, then one request is taken, which leaves nine.
  EXPECT_EQ(r.queueCount, 9u);
}

// Ending the order touches only the running order and the state, so a request already waiting in
// the pending slot can still be adopted.
TEST_F(OrderRequestsTest, AnEmptyQueueEndsTheOrderAndGoesIdle) {
  UnitRecord& r = UnitAt(unit);
  r.state = STATE_MOVE_WALK;
  r.orderCode = REQUEST_MOVE;
  UnitNextQueuedOrder(unit);
  EXPECT_EQ(r.orderCode, 0u);
  EXPECT_EQ(r.state, STATE_IDLE);
  EXPECT_EQ(r.pending, kUntouched) << "the pending request stays";
}

// With an idle length of 8, a timer of 7 is carried over and 8 restarts at 0, which keeps the
// timer inside the idle animation. The early exit compares the whole state word, so idle with the
// hold flag set is handled as a change and loses the flag.
TEST_F(OrderRequestsTest, GoIdleRestartsTheTimerOnlyPastTheIdleLength) {
  gUnitTypes[0].aniLength[0] = 8;
  struct Case {
    uint32_t state, timer, state2, timer2;
  };
  const Case cases[] = {
      {STATE_MOVE_WALK, 7, STATE_IDLE, 7},
      {STATE_MOVE_WALK, 8, STATE_IDLE, 0},
      {STATE_IDLE, 30, STATE_IDLE, 30},                     // exactly idle: nothing
      {STATE_IDLE | STATE_HOLD_RUNS, 9, STATE_IDLE, 0},  // not exactly 1
  };
  for (const Case& c : cases) {
    UnitRecord& r = UnitAt(unit);
    r.state = c.state;
    r.stateTimer = c.timer;
    UnitGoIdle(unit);
    EXPECT_EQ(r.state, c.state2);
    EXPECT_EQ(r.stateTimer, c.timer2) << "from state 0x" << std::hex << c.state;
  }
}

// A hold of 0 ticks does nothing at all, not even resetting the elapsed count. A real hold and a
// kill each add a flag and leave the state number as it was.
TEST_F(OrderRequestsTest, HoldKillAndTheRecordRoutines) {
  UnitRecord& r = UnitAt(unit);
  r.holdElapsed = 5;
  UnitHold(unit, 0);
  EXPECT_EQ(r.state, STATE_IDLE);
  EXPECT_EQ(r.holdElapsed, 5u);
  UnitHold(unit, 4);
  EXPECT_EQ(r.state, STATE_IDLE | STATE_HOLD_RUNS);
  EXPECT_EQ(r.holdElapsed, 0u);
  EXPECT_EQ(r.holdTicks, 4u);
  UnitKill(unit);
  EXPECT_EQ(r.state, STATE_IDLE | STATE_HOLD_RUNS | STATE_KILL_REQUEST);

  // Bit 0 is set beforehand to show that setting and clearing bit 31 leaves the other flags alone.
  r.orderFlags = 1;
  UnitSetFlag31(unit);
  EXPECT_EQ(r.orderFlags, 0x80000001u);
  UnitClearFlag31(unit);
  EXPECT_EQ(r.orderFlags, 1u);
  UnitSetSecondTarget(unit, other, 10, 20);
  EXPECT_EQ(r.rallyUnit, other);
  EXPECT_EQ(r.wayX, 10);
  EXPECT_EQ(r.wayY, 20);
}

}  // namespace
