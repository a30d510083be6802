/*
 * Tests conditions against a fixed world, mostly through a table of cases that name a condition
 * code, its parameters and the expected answer. Each case rebuilds the world, applies its own
 * small change and evaluates a fresh condition through Test. Conditions that write progress back
 * into their parameters get their own tests, because they need the same record to be tested
 * repeatedly. The last tests check the command kind a unit reports, which conditions 41 and 42
 * compare.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "scripting/trigger_pass/trigger_conditions.h"
#include "world/orders/state_numbers.h"
#include "world/orders/state_tables.h"
#include "world/update/player_counts.h"

using namespace trigger_test;

namespace {

// Players 0 and 1 are counted (they have units), 2 and 3 are present with
// none, 4-7 are empty slots. Location 0 holds units a and b of player 0,
// location 1 unit c of player 1, location 2 nothing.
class TriggerConditionsTest : public ::testing::Test {
 protected:
  TriggerConditionsTest() { Build(); }

  // Kept apart from the constructor so that the case table can restore the world before every row.
  // The tick is 50, and levels, resources and tallies are chosen so that ties and near misses
  // occur.
  void Build() {
    TriggerWorld();
    a = PlaceUnit(0, 100, 100);
    b = PlaceUnit(0, 110, 110);
    c = PlaceUnit(1, 300, 300);
    UnitAt(a).level = 5;
    UnitAt(b).level = 2;
    Location(0, 64, 64, 160, 160);
    Location(1, 200, 200, 400, 400);
    Location(2, 1000, 1000, 1100, 1100);
    Team(0, {a, b});
    Team(1, {c});
    Team(2, {});
    gMapHeaderBlock.unitTally[0] = 2;
    gMapHeaderBlock.unitTally[1] = 1;
    gPlayerSlots.resourceA[0] = 100;
    gPlayerSlots.resourceA[1] = 100;
    gPlayerSlots.resourceA[2] = 500;  // not counted: no units
    gMapHeaderBlock.tick = 50;
  }

  // Works on a local copy, so anything a condition writes into its parameters is lost on return.
  // Conditions 15 and 23 therefore need a record of their own to show progress over several tests.
  bool Test(int32_t code, std::array<int32_t, 8> p) {
    TriggerCondition c{};
    c.code = code;
    for (int i = 0; i < 8; ++i) c.p[i] = p[i];
    return TriggerTestCondition(c);
  }

  uint32_t a, b, c;
};

// One row of the table. The setup runs after the world is rebuilt and does nothing by default;
// rows that need a or b capture this and so read the handles of the rebuilt world.
struct Case {
  const char* what;
  int32_t code;
  std::array<int32_t, 8> p;
  bool expected;
  std::function<void()> setup = [] {};
};

TEST_F(TriggerConditionsTest, EveryCodeAgainstTheFixture) {
  // Some rows rest on arithmetic. Trigger 3 fired at tick 40 and it is now 50, so 10 ticks have
  // passed and 11 have not. Player 2 holds 500 of resource A, which would beat player 0's 100 if
  // it were counted. A unit's box reaches 8 pixels each way: at x 100 it spans 92 to 108, inside
  // 64 to 160, but at x 70 it starts at 62. A location starting at x 301 misses the unit at 300
  // although both share a 32-pixel column. Upgrade 3 is read from entry 12, four entries per
  // upgrade.
  const std::vector<Case> cases = {
      {"always", 0, {}, true},
      {"tick reached", 1, {50}, true},
      {"tick compared unsigned", 1, {-1}, false},
      {"score of an empty slot", 2, {5, 0}, false},
      {"score reached", 2, {0, 7}, true, [] { gMapHeaderBlock.triggerScore[0] = 7; }},
      {"resource A", 3, {0, 100}, true},
      {"resource A short", 3, {0, 101}, false},
      {"most resource A, a tie counts", 4, {0}, true},
      {"least resource A, a tie counts", 5, {1}, true},
      {"least resource A: player 2 is not counted", 5, {0}, true},
      {"never", 6, {}, false},
      {"highest score", 7, {0}, true, [] { gMapHeaderBlock.unitScore[0] = 3; }},
      {"lowest score, a tie counts", 8, {0}, true},
      {"most kills", 9, {1}, true, [] { gMapHeaderBlock.unitsKilled[1] = 4; }},
      {"fewest kills, a tie counts", 10, {0}, true},
      {"kills of player p1", 11, {3, 1}, true, [] { gMapHeaderBlock.buildingsKilled[1] = 3; }},
      {"kills compared unsigned", 11, {-1, 1}, false},
      {"enemies with supply", 12, {0, 1}, true, [] { gSupplyUsed[1] = 2; }},
      {"a unit of the level", 13, {0, 5}, true},
      {"no unit of the level", 13, {0, 6}, false},
      {"a member inside", 14, {0, 0}, true},
      {"no member inside", 14, {0, 1}, false},
      {"at least two inside", 16, {2, 0, 0}, true},
      {"three are too many", 16, {3, 0, 0}, false},
      {"a count of 0 needs one member inside", 16, {0, 1, 2}, false},
      {"a count of 0 with one member inside", 16, {0, 1, 1}, true},
      {"an empty team has no living member", 17, {2}, true},
      {"a team with living members", 17, {0}, false},
      {"at most two living", 18, {0, 2}, true},
      {"trigger fired long enough", 20, {3, 10}, true,
       [] { gTriggerBlock.triggers[3].fired = 1, gTriggerBlock.triggers[3].firedTick = 40; }},
      {"trigger fired too recently", 20, {3, 11}, false,
       [] { gTriggerBlock.triggers[3].fired = 1, gTriggerBlock.triggers[3].firedTick = 40; }},
      {"special count equal", 21, {25, 4}, true, [] { gTriggerBlock.specialCounts[25] = 4; }},
      {"special count 26 is no counter", 21, {26, 0}, false},
      {"first member's hit points at most", 24, {0, 0, 40}, true},
      {"stat 5 is no stat", 24, {0, 5, 1000}, false},
      {"type count equal", 25, {0, kWalker, 2}, true, [] { gMapHeaderBlock.typeCount[0][kWalker] = 2; }},
      {"type 170 is no type", 25, {0, 170, 0}, false},
      {"carried items", 26, {0, 3, 2}, true, [this] { UnitAt(a).bag[0] = 3, UnitAt(b).bag[1] = 3; }},
      {"never 27", 27, {}, false},
      {"type present", 28, {0, kWalker}, true, [] { gMapHeaderBlock.typeCount[0][kWalker] = 1; }},
      {"an empty slot is out", 29, {6}, true},
      {"a player with supply is in", 29, {0}, false, [] { gSupplyProvided[0] = 4; }},
      {"a unit of the player inside", 30, {1, 1}, true},
      {"trigger fired and ability bits exactly 1", 31, {3, 1}, true,
       [this] { gTriggerBlock.triggers[3].fired = 1, UnitAt(c).abilities = 1; }},
      {"units of a type inside", 32, {0, kWalker, 2}, true},
      {"any unit inside", 33, {1}, true},
      {"nothing inside", 33, {2}, false},
      {"a unit left of the map", 33, {3}, true, [this] { Location(3, -100, 0, -1, 200), UnitAt(a).x = -50; }},
      {"a unit right of the map", 30, {0, 3}, true, [this] { Location(3, 9000, 0, 9100, 200), UnitAt(b).x = 9050; }},
      {"a unit of the player in the next column", 30, {1, 3}, false, [] { Location(3, 301, 200, 400, 400); }},
      {"level above", 34, {4, 4, 0}, true},
      {"every living member inside", 35, {0, 0}, true},
      {"tick exact", 36, {50}, true},
      {"average level", 37, {0, 3}, true},
      {"box strictly inside", 38, {0, 0}, true},
      {"box over the edge", 38, {0, 0}, false, [this] { UnitAt(a).x = 70, UnitAt(b).x = 70; }},
      {"never 39", 39, {}, false},
      {"no member inside", 43, {0, 1}, true},
      {"special count at least", 44, {0, 0}, true},
      {"special count at most", 45, {0, -1}, false},
      {"upgrade level at least", 46, {0, 3, 2}, true, [] { gMapHeaderBlock.upgradeState[0][12] = 2; }},
      {"upgrade level below", 47, {0, 3, 2}, false, [] { gMapHeaderBlock.upgradeState[0][12] = 2; }},
      {"upgrade 64 is no upgrade", 47, {0, 64, 2}, false},
      {"never 48", 48, {}, false},
      {"team 64 is no team", 14, {64, 0}, false},
      {"location -1 is no location", 33, {-1}, false},
      {"player 8 is no player", 3, {8, 0}, false},
  };
  for (const Case& k : cases) {
    // Build must come before the setup, which it would otherwise wipe out; it also stops one row's
    // change from reaching the next.
    Build();
    k.setup();
    EXPECT_EQ(Test(k.code, k.p), k.expected) << k.what << " (condition " << k.code << ")";
  }
}

TEST_F(TriggerConditionsTest, TeamTimerStartsOnTheFirstTestAndIsKeptInTheParameters) {
  // The third parameter is the started mark. The first test sets it, notes tick 50 in the team and
  // answers false; at tick 55 the required 5 ticks have passed. The record itself is passed, since
  // a copy would start the timer anew each time.
  TriggerRecord& r = Trigger(0, 15, {0, 5, 0}, 26, {0});
  EXPECT_FALSE(TriggerTestCondition(r.condition));
  EXPECT_EQ(r.condition.p[2], 1);
  EXPECT_EQ(gTriggerBlock.teams[0].timerStart, 50u);
  gMapHeaderBlock.tick = 55;
  EXPECT_TRUE(TriggerTestCondition(r.condition));
}

TEST_F(TriggerConditionsTest, IntervalOfZeroHoldsOnEveryTestAndRewritesTheLastTick) {
  // The parameters are the interval and the tick at which the condition last held. Tick 51 appears
  // twice because an interval of 0 must hold even when no time has passed.
  TriggerCondition cond{23, {0, 0}};
  for (uint32_t tick : {50u, 51u, 51u}) {
    gMapHeaderBlock.tick = tick;
    EXPECT_TRUE(TriggerTestCondition(cond));
    EXPECT_EQ(cond.p[1], static_cast<int32_t>(tick));
  }
  // Only 50 - 45 = 5 of the 10 ticks have passed. The last tick must stay at 45 when the answer is
  // false, or the interval would never run out.
  TriggerCondition every10{23, {10, 45}};
  EXPECT_FALSE(TriggerTestCondition(every10));
  EXPECT_EQ(every10.p[1], 45);
}

TEST_F(TriggerConditionsTest, AverageLevelOfATeamWhoseMembersAllDiedIsFalse) {
  Kill(a);
  Kill(b);
  TriggerPass(0);  // the dead leave the team
  EXPECT_EQ(gTriggerBlock.teams[0].memberCount, 0);
  // A threshold of 0 would be met by an average of 0, so a false answer shows that a team without
  // members is treated separately.
  EXPECT_FALSE(Test(37, {0, 0}));
  EXPECT_TRUE(Test(17, {0}));
}

TEST_F(TriggerConditionsTest, CommandKindsOfUnitsInALocation) {
  // Nobody casts: every unit reports 62.
  EXPECT_FALSE(Test(41, {0, 16 + 3}));
  // Condition 41 looks for units with the given kind and 42 for units with another one. With no
  // unit to look at, both are false, so they are not simple opposites.
  EXPECT_TRUE(Test(42, {0, 16 + 3}));
  EXPECT_TRUE(Test(41, {0, 62}));
  EXPECT_FALSE(Test(41, {2, 62})) << "no unit qualifies";
  EXPECT_FALSE(Test(42, {2, 62})) << "no unit qualifies";
  // Both units of location 0 have to be hidden, or the one left would still report 62.
  UnitAt(a).life |= LIFE_OUT_OF_WORLD;
  UnitAt(b).life |= LIFE_OUT_OF_WORLD;
  EXPECT_FALSE(Test(41, {0, 62})) << "units inside others do not count";
}

TEST_F(TriggerConditionsTest, CommandKindIsTheMagicKindOnlyWhileCasting) {
  UnitAt(a).stateParam = 7;
  EXPECT_EQ(UnitCommandKind(a), 62u) << "an idle unit's stale parameter is no cast";
  // Searches for a state of order group 18 instead of fixing its number. While casting, the kind
  // is 16 plus the state parameter, here 16 + 7 = 23; the first such state settles the test.
  for (uint32_t state = 0; state < STATE_COUNT; ++state) {
    UnitAt(a).state = state;
    if (UnitOrderGroup(a) == 18) {
      EXPECT_EQ(UnitCommandKind(a), 16u + 7u);
      return;
    }
  }
  FAIL() << "no state of the casting group";
}

}  // namespace
