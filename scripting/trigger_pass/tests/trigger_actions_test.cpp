/*
 * Runs trigger actions one by one against a small hand-built world and checks what they leave in
 * units, player slots, the map header and the trigger block. Many tests go through RunAction,
 * which packs integers into the parameter bytes and runs the action as trigger 0; those about
 * firing, keeping or holding back a trigger put records in the block and call TriggerPass. The
 * world is global, so the fixture rebuilds it for each test, and steps inside a test build on what
 * earlier steps left. Where the engine would be called back, lambdas in gTriggerServices take its
 * place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "world/fog/fog_grids.h"
#include "world/map_objects/map_object_pool.h"
#include "world/orders/order_requests.h"

using namespace trigger_test;

namespace {

// Units a and b stand inside location 0 and form team 0; c stands inside location 1 and is team 1.
// The centre of location 1 is (608, 608), the point that the warp and escort tests expect.
class TriggerActionsTest : public ::testing::Test {
 protected:
  TriggerActionsTest() {
    TriggerWorld();
    a = PlaceUnit(0, 100, 100);
    b = PlaceUnit(0, 140, 100);
    c = PlaceUnit(1, 600, 600);
    Location(0, 64, 64, 192, 192);
    Location(1, 512, 512, 704, 704);
    Team(0, {a, b});
    Team(1, {c});
  }
  uint32_t a, b, c;
};

// The parameters are count, code, owner and location. A code from 1000 up names an item, so 1005
// is item 5 and is dropped even with a count of 0. The fixture sets gItemCount to 10, which puts
// item 50 out of range and leaves the object list as it was.
TEST_F(TriggerActionsTest, CreationDropsAnItemForCodesFromAThousand) {
  RunAction(2, {0, 1005, 0, 1});
  const uint32_t o = gMapHeaderBlock.mapObjectActive;
  ASSERT_NE(o, 0u);
  EXPECT_EQ(MapObjectAt(o).item, 5);
  EXPECT_EQ(MapObjectAt(o).next, 0u) << "one item whatever the count";
  RunAction(2, {1, 1050, 0, 1});
  EXPECT_EQ(gMapHeaderBlock.mapObjectActive, o) << "item 50 is not in the table";
}

int LiveUnitsOf(uint32_t owner) {
  int n = 0;
  // Unit handles are byte offsets chained through next; the walk ends at the first offset that is
  // not valid.
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u); u = UnitAt(u).next) n += UnitAt(u).owner == owner;
  return n;
}

TEST_F(TriggerActionsTest, CreationStopsWhenThePoolIsFull) {
  // Drains the free list first, so the huge count below can only finish quickly if the action
  // gives up when no unit can be had.
  while (UnitAlloc() != 0) {
  }
  const int before = LiveUnitsOf(0);
  RunAction(2, {2'000'000'000, kWalker, 0, 0});  // would take minutes without the stop
  EXPECT_EQ(LiveUnitsOf(0), before);
  EXPECT_EQ(gMapHeaderBlock.unitFree, 0u);
}

TEST_F(TriggerActionsTest, NeutralOwnersOfTheSlotTableCreateAndHoldResources) {
  // Slot type 20 is what the fixture uses for an empty slot, so owner 12 may create units and 13
  // may not. Owner 20 lies past the end of the slot table, whose last owner is 19.
  gPlayerSlots.types[12] = 0;
  gPlayerSlots.types[13] = 20;  // an empty neutral slot
  RunAction(2, {2, kWalker, 12, 0});
  EXPECT_EQ(LiveUnitsOf(12), 2);
  RunAction(2, {2, kWalker, 13, 0});
  RunAction(2, {2, kWalker, 20, 0});
  EXPECT_EQ(LiveUnitsOf(13), 0);
  EXPECT_EQ(LiveUnitsOf(20), 0);
  struct Row {
    int32_t code, owner, amount;
    uint32_t expected;
  };
  // The rows share state and must stay in this order: owner 19 goes from 70 to 75, then taking 100
  // stops at 0. Owner 8 shows that resources also work above the eight players.
  for (const Row& r : {Row{14, 19, 70, 70}, Row{36, 19, 5, 75}, Row{38, 19, 100, 0}, Row{36, 8, 9, 9}}) {
    RunAction(r.code, {r.owner, r.amount});
    EXPECT_EQ(gPlayerSlots.resourceA[r.owner], r.expected) << "action " << r.code << " owner " << r.owner;
  }
}

TEST_F(TriggerActionsTest, OrdersAtAnotherTeamNeedItsFirstMember) {
  Team(2, {c}).members[0] = 0;  // slot 0 emptied, the count still 1
  // Members are stored as record indices, not offsets, hence the division. A living member in slot
  // 5 proves that the action looks at slot 0 and does not search on.
  gTriggerBlock.teams[2].members[5] = static_cast<int32_t>(c / UNIT_RECORD_SIZE);
  RunAction(46, {0, 2, 2});
  EXPECT_EQ(UnitAt(a).queueCount, 0u) << "nothing to aim at, not (0,0)";
  EXPECT_EQ(UnitAt(b).queueCount, 0u);
  RunAction(46, {0, 1, 2});
  ASSERT_EQ(UnitAt(a).queueCount, 1u);
  EXPECT_EQ(UnitAt(a).queue[0].target, c);
  EXPECT_EQ(UnitAt(a).queue[0].x, 600);
  // Unlike the escort action, this one does not mark its trigger to be kept.
  EXPECT_EQ(gTriggerBlock.triggers[0].keep, 0);
}

TEST_F(TriggerActionsTest, RevealingATeamSeesFromTheFirstMembersOwnGround) {
  gUnitTypes[kWalker].sight = 320;  // 10 cells
  // Column 6 is raised over the whole height so that no line of sight can pass round it. The unit
  // at (100, 100) is in cell (3, 3): cell (7, 3) is 4 cells away and (3, 10) is 7, both within the
  // 10 cells of sight, so only the ridge can hide the first.
  for (int32_t y = 0; y < 64; ++y) gMapTerrain[MapCellIndex(6, y)] |= 3u << 26;  // a ridge along column 6
  RunAction(20, {0});
  const auto seen = [](int32_t x, int32_t y) { return (gFogGrid1[MapCellIndex(x, y)] & FOG_VISIBLE) != 0; };
  EXPECT_TRUE(seen(3, 3));
  EXPECT_TRUE(seen(5, 3));
  EXPECT_FALSE(seen(7, 3)) << "a unit on low ground does not see past the ridge";
  EXPECT_TRUE(seen(3, 10));
}

TEST_F(TriggerActionsTest, CreationForAnEmptySlotOrABadLocationMakesNothing) {
  const uint32_t live = gMapHeaderBlock.unitLive;
  RunAction(2, {3, kWalker, 5, 0});
  RunAction(2, {3, kWalker, 0, 64});
  EXPECT_EQ(gMapHeaderBlock.unitLive, live);
}

// Covers a victory with no trigger of condition 19, then one that such a trigger holds back once.
// The latch remembers the first attempt, and the next attempt goes through.
TEST_F(TriggerActionsTest, VictoryWaitsForATriggerOfTheInterceptingCondition) {
  // Static, so that the lambdas can reach the variables without capturing them.
  static bool over = false;
  static uint32_t result = 3;
  const auto install = [] {
    over = false;
    gTriggerServices.gameOver = [] { return over; };
    gTriggerServices.gameResult = [] { return result; };
    gTriggerServices.setGameOver = [](bool o, uint32_t r) { over = o, result = r; };
  };
  install();
  RunAction(3, {});
  EXPECT_TRUE(over) << "no intercepting trigger: the game is won at once";

  TriggerWorld();
  // TriggerWorld resets the services, so the callbacks have to be installed again.
  install();
  Trigger(0, 0, {}, 3);
  Trigger(1, 19, {}, 26, {0});
  TriggerPass(0);
  EXPECT_FALSE(over);
  EXPECT_EQ(gTriggerVictoryLatch, 1);
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 1) << "the held-back trigger runs";
  // Trigger 0 is not kept and counts as fired after its first run; clearing the mark lets it try
  // the victory again.
  gTriggerBlock.triggers[0].fired = 0;
  TriggerPass(0);
  EXPECT_TRUE(over) << "the second victory ends the game";
  EXPECT_EQ(result, 0u);
}

TEST_F(TriggerActionsTest, OwnersChangeOnlyToOwnerNumbersOfTheTables) {
  // The second parameter is a location: a and b are inside location 0 and change owner, c is
  // outside and does not.
  RunAction(6, {3, 0});
  EXPECT_EQ(UnitAt(a).owner, 3u);
  EXPECT_EQ(UnitAt(b).owner, 3u);
  EXPECT_EQ(UnitAt(c).owner, 1u);
  RunAction(6, {20, 0});
  RunAction(6, {255, 0});
  EXPECT_EQ(UnitAt(a).owner, 3u);
}

TEST_F(TriggerActionsTest, WarpSendsAMemberWhoseOffsetFallsOutsideToTheCentre) {
  // Average (150, 100), centre (608, 608): a and e move by (458, 508) to
  // (558, 608), inside; b would land at x 708, outside, and goes to the centre.
  const uint32_t e = PlaceUnit(0, 100, 100);
  // Pulls the average x to (100 + 100 + 250) / 3 = 150, which leaves b 100 to the right of it,
  // more than the 96 from the centre of location 1 to its edge.
  UnitAt(b).x = 250;
  Team(0, {a, e, b});
  RunAction(24, {0, 1});
  // The target x of 558 is rounded down to the start of its 32-pixel cell: 17 * 32 = 544. The y of
  // 608 is 19 * 32 already.
  EXPECT_EQ(UnitAt(a).x, 544);
  EXPECT_EQ(UnitAt(a).y, 608);
  EXPECT_EQ(UnitAt(e).x, 544);
  EXPECT_EQ(UnitAt(b).x, 608);
  EXPECT_EQ(UnitAt(b).y, 608);
}

TEST_F(TriggerActionsTest, StatsOfTeamMembersAndTheirLimits) {
  struct Row {
    int32_t stat, value;
    int32_t UnitRecord::*field;
    int32_t expected;
  };
  // Hit points stop at the unit's maximum of 40 and the level at 999; the three values between
  // them are within limits and arrive unchanged.
  const Row rows[] = {{0, 999, &UnitRecord::hp, 40},   {1, 3, &UnitRecord::mp, 3},    {2, 12, &UnitRecord::dp, 12},
                      {3, 9, &UnitRecord::op, 9},      {4, 5000, &UnitRecord::level, 999}};
  for (const Row& r : rows) {
    RunAction(31, {0, r.stat, r.value});
    EXPECT_EQ(UnitAt(a).*r.field, r.expected) << "stat " << r.stat;
    EXPECT_EQ(UnitAt(b).*r.field, r.expected) << "stat " << r.stat;
  }
}

TEST_F(TriggerActionsTest, ResourcesScoresAndCounters) {
  RunAction(14, {1, 70});
  RunAction(38, {1, 100});
  EXPECT_EQ(gPlayerSlots.resourceA[1], 0u) << "never below 0";
  RunAction(36, {1, 30});
  EXPECT_EQ(gPlayerSlots.resourceA[1], 30u);
  gMapHeaderBlock.unitScore[2] = gMapHeaderBlock.buildingScore[2] = gMapHeaderBlock.resourcesGathered[2] = 5;
  gMapHeaderBlock.scoreCounter[2] = 5;
  // Giving a player a trigger score also clears the other score counters, which is why they are
  // filled with 5 beforehand.
  RunAction(15, {2, 44});
  EXPECT_EQ(gMapHeaderBlock.triggerScore[2], 44);
  for (int32_t v : {gMapHeaderBlock.unitScore[2], gMapHeaderBlock.buildingScore[2],
                    gMapHeaderBlock.resourcesGathered[2], gMapHeaderBlock.scoreCounter[2]})
    EXPECT_EQ(v, 0);
  RunAction(37, {2, 6});
  RunAction(39, {2, 100});
  EXPECT_EQ(gMapHeaderBlock.triggerScore[2], 0);
  RunAction(26, {25});
  EXPECT_EQ(gTriggerBlock.specialCounts[25], 1);
}

TEST_F(TriggerActionsTest, ParametersOutsideTheTablesDoNothing) {
  // Comparing whole copies catches a stray write anywhere in the tables, not just beside the bad
  // index. The parameters tried are negative or the first number past the end, such as counter 26,
  // trigger 1024, owner 20, type 170 and team 64.
  std::vector<uint8_t> before(TRIGGER_BLOCK_SIZE);
  std::memcpy(before.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE);
  const PlayerSetupBlock slots = gPlayerSlots;
  RunAction(26, {26});
  RunAction(26, {-1});
  RunAction(17, {1024});
  RunAction(18, {-5});
  RunAction(14, {20, 1});
  RunAction(36, {-1, 1});
  RunAction(32, {170});
  RunAction(21, {64});
  RunAction(7, {64});
  EXPECT_EQ(std::memcmp(before.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE), 0);
  EXPECT_EQ(std::memcmp(&slots, &gPlayerSlots, sizeof slots), 0);
  EXPECT_EQ(UnitAt(a).life & LIFE_DEAD, 0u);
}

TEST_F(TriggerActionsTest, TextsEndInsideTheParameterArea) {
  TriggerAction act{};
  act.code = 32;
  SetParams(act, {kWalker});
  // The text follows the 4-byte type number. Filling the rest with letters means the copy must
  // stop by itself; a length of 63 shows that it was both cut and terminated.
  std::memset(act.params + 4, 'x', TRIGGER_ACTION_BYTES - 4);  // no terminator at all
  TriggerRunAction(act);
  EXPECT_EQ(std::strlen(gUnitTypes[kWalker].name), 63u);
}

// Hiding swaps the in-play bit for the out-of-world bit and showing swaps them back. Killing is
// checked as a request bit in the unit's state.
TEST_F(TriggerActionsTest, TeamsKillShowAndHide) {
  RunAction(23, {0});
  EXPECT_NE(UnitAt(a).life & LIFE_OUT_OF_WORLD, 0u);
  EXPECT_EQ(UnitAt(a).life & LIFE_IN_PLAY, 0u);
  RunAction(22, {0});
  EXPECT_EQ(UnitAt(a).life & LIFE_OUT_OF_WORLD, 0u);
  EXPECT_NE(UnitAt(a).life & LIFE_IN_PLAY, 0u);
  RunAction(21, {1});
  EXPECT_NE(UnitAt(c).state & STATE_KILL_REQUEST, 0u);
}

TEST_F(TriggerActionsTest, TriggersFireAndRearm) {
  RunAction(18, {7});
  EXPECT_EQ(gTriggerBlock.triggers[7].fired, 1);
  RunAction(17, {7});
  EXPECT_EQ(gTriggerBlock.triggers[7].fired, 0);
}

TEST_F(TriggerActionsTest, EveryCodeIsDoneAndCodesOutsideTheTableDoNothing) {
  std::vector<uint8_t> block(TRIGGER_BLOCK_SIZE);
  std::memcpy(block.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE);
  const PlayerSetupBlock slots = gPlayerSlots;
  const MapHeaderBlock header = gMapHeaderBlock;
  const UnitRecord first = UnitAt(a);
  TriggerAction act{};
  SetParams(act, {0, 1, 0, 0});
  for (int32_t code : {50, 121, 122, 1000, -1}) {
    act.code = code;
    // Set by hand because RunAction drops the return value, which is what this test needs.
    gTriggerCurrent = 0;
    EXPECT_TRUE(TriggerRunAction(act)) << code;
    gTriggerCurrent = -1;
  }
  EXPECT_EQ(std::memcmp(block.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE), 0);
  EXPECT_EQ(std::memcmp(&slots, &gPlayerSlots, sizeof slots), 0);
  EXPECT_EQ(std::memcmp(&header, &gMapHeaderBlock, sizeof header), 0);
  EXPECT_EQ(std::memcmp(&first, &UnitAt(a), sizeof first), 0);
}

TEST_F(TriggerActionsTest, IssuedCommandsAgainstTheRequestsLeft) {
  struct Row {
    int32_t kind;
    uint32_t request;  // the pending request's kind; 99: none
  };
  const Row rows[] = {{0, REQUEST_STOP},   {2, REQUEST_FOLLOW}, {4, REQUEST_GATHER}, {5, REQUEST_PATROL},
                      {7, REQUEST_UNLOAD}, {11, REQUEST_TRANSFORM}, {12, REQUEST_TRANSFORM_BACK},
                      {14, REQUEST_HOLD_POSITION}, {62, 99}};
  for (const Row& r : rows) {
    // Code 0xFFFF stands for no pending request. Clearing it before each kind keeps the previous
    // row's request from passing as this one's; kind 62 must leave it empty.
    UnitAt(a).pending = {0xFFFF, 0, 0, 0};
    TriggerIssueCommand(r.kind, a, 0, 320, 320, false);
    const uint32_t left = UnitAt(a).pending.code == 0xFFFF ? 99 : UnitAt(a).pending.code & ORDER_KIND_MASK;
    EXPECT_EQ(left, r.request) << "kind " << r.kind;
  }
  // Kinds 9 and 10 are a pair that sets and clears the top bit of orderFlags.
  TriggerIssueCommand(9, a, 0, 0, 0, false);
  EXPECT_NE(UnitAt(a).orderFlags & 0x80000000u, 0u);
  TriggerIssueCommand(10, a, 0, 0, 0, false);
  EXPECT_EQ(UnitAt(a).orderFlags & 0x80000000u, 0u);
  Kill(b);
  UnitAt(b).pending = {0xFFFF, 0, 0, 0};
  TriggerIssueCommand(0, b, 0, 0, 0, false);
  EXPECT_EQ(UnitAt(b).pending.code, 0xFFFFu) << "a dead unit gets nothing";
  const uint32_t queued = UnitAt(c).queueCount;
  // With the last argument true the command is appended to the unit's queue.
  TriggerIssueCommand(5, c, 0, 10, 10, true);
  EXPECT_EQ(UnitAt(c).queueCount, queued + 1);
}

TEST_F(TriggerActionsTest, EscortRepeatsUntilTheTeamStandsInTheLocation) {
  static int inputs = 0;
  inputs = 0;
  gTriggerServices.gameInput = [] { ++inputs; };
  // The record starts with keep at 0, so the 1 seen after the first pass was set by the action
  // itself. With fired still 0, the trigger runs again on the next pass, until both members stand
  // in location 1.
  TriggerRecord& r = Trigger(0, 0, {}, 16, {0, 1});
  TriggerPass(0);
  EXPECT_EQ(UnitAt(a).pending.code, REQUEST_FOLLOW);
  EXPECT_EQ(UnitAt(a).pending.x, 608);
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(r.keep, 1);
  EXPECT_EQ(r.fired, 0);
  UnitAt(a).x = UnitAt(b).x = 600;
  UnitAt(a).y = UnitAt(b).y = 600;
  TriggerPass(0);
  EXPECT_EQ(r.fired, 1);
}

TEST_F(TriggerActionsTest, EscortOfATeamEmptiedByTheInputStepMovesNoViewAndKeepsTheTrigger) {
  static int centred = 0;
  centred = 0;
  // Empties the team in the middle of the action, after the order was given and before the view
  // would be centred on a member.
  gTriggerServices.gameInput = [] { gTriggerBlock.teams[0].memberCount = 0; };
  gTriggerServices.viewCentreOn = [](int32_t, int32_t) { ++centred; };
  TriggerRecord& r = Trigger(0, 0, {}, 16, {0, 1});
  r.keep = 1;
  TriggerPass(0);
  EXPECT_EQ(UnitAt(a).pending.code, REQUEST_FOLLOW) << "the order went out before the input step";
  EXPECT_EQ(centred, 0);
  EXPECT_EQ(r.keep, 1);
}

}  // namespace
