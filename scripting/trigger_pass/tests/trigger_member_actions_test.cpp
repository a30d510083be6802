/*
 * Runs the trigger actions that work on team members and on units in a location, and compares the
 * unit records before and after. The fixture puts a and b of owner 0 in team 0 and c of owner 1 in
 * team 1, so c mostly shows that an action on team 0 stays within that team. Most tests call an
 * action directly through RunAction; loading and selection build trigger records and run
 * TriggerPass, because they also check keep and fired. Within a test, calls start from the state
 * the earlier ones left, so their order matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/rules/unit_merge.h"
#include "world/services/game_hooks.h"

using namespace trigger_test;

namespace {

class TriggerMemberActionsTest : public ::testing::Test {
 protected:
  TriggerMemberActionsTest() {
    TriggerWorld();
    gUnitTypes[kHut].unitKind = 2;
    // Entries 0 and 1 become -16 and entries 2 and 3 become 16, a 32 x 32 box around the unit. A
    // hut at x = 80 therefore has its left edge at 64, which the location test at the end depends
    // on.
    for (int s = 0; s < 4; ++s) gUnitTypes[kHut].selectRect[s] = s < 2 ? -16 : 16;
    a = PlaceUnit(0, 100, 100);
    b = PlaceUnit(0, 140, 100);
    c = PlaceUnit(1, 600, 600);
    // With this bit a member can move; tests set abilities to 0 to get a member that actions 78
    // and 95 must pass over.
    for (uint32_t u : {a, b, c}) UnitAt(u).abilities = 2;
    Location(0, 64, 64, 192, 192);
    Location(1, 512, 512, 704, 704);
    Team(0, {a, b});
    Team(1, {c});
  }
  uint32_t a, b, c;
};

// Every stat action on both members of team 0: a value before and after.
TEST_F(TriggerMemberActionsTest, StatFamilyOnEveryMemberWithItsClamps) {
  // The member pointer picks the one stat a row sets and reads back. A code with two effects takes
  // two rows: 62 changes maxHp, and with -30 it also pulls hp from 40 down to the new maximum of
  // 10.
  struct Row {
    int32_t code, p1;
    int32_t UnitRecord::*field;
    int32_t before, expected;
  };
  // The limits differ by stat. Adding 100 hp to 30 stops at the maximum 40 and taking 50 from 40
  // stops at 1, but mp may go below zero: 4 less 30 is -26. Level stops at 999, even for INT_MAX.
  const Row rows[] = {
      {60, 7, &UnitRecord::progress, 5, 12},  {62, 10, &UnitRecord::maxHp, 40, 50},
      {62, -30, &UnitRecord::hp, 40, 10},     {63, 25, &UnitRecord::hp, 40, 25},
      {63, 90, &UnitRecord::maxHp, 40, 90},   {64, 100, &UnitRecord::hp, 30, 40},
      {64, -50, &UnitRecord::hp, 40, 1},      {65, 0, &UnitRecord::hp, 40, 1},
      {65, 17, &UnitRecord::hp, 40, 17},      {66, -4, &UnitRecord::mp, 10, 6},
      {67, 3, &UnitRecord::mp, 10, 3},        {68, 50, &UnitRecord::mp, 4, 10},
      {68, -30, &UnitRecord::mp, 4, -26},     {69, 8, &UnitRecord::mp, 0, 8},
      {69, 80, &UnitRecord::mp, 0, 10},       {70, 5, &UnitRecord::op, 3, 8},
      {71, 9, &UnitRecord::op, 3, 9},         {72, -2, &UnitRecord::dp, 3, 1},
      {73, 12, &UnitRecord::dp, 3, 12},       {74, 10, &UnitRecord::level, 995, 999},
      {74, 4, &UnitRecord::level, 5, 9},      {75, 5000, &UnitRecord::level, 1, 999},
      {75, 30, &UnitRecord::level, 1, 30},    {77, INT_MAX, &UnitRecord::level, 0, 999},
      {76, INT_MAX, &UnitRecord::level, 3, 999},
  };
  for (const Row& r : rows) {
    for (uint32_t u : {a, b}) {
      // Rows must not inherit from each other: 63 with 90 leaves maxHp at 90, and the next row
      // expects hp to stop at 40. The reset comes before the field is written, so a row on maxHp
      // or level keeps its own starting value.
      UnitAt(u).maxHp = 40, UnitAt(u).maxMp = 10, UnitAt(u).exp = 0, UnitAt(u).level = 0;
      UnitAt(u).*r.field = r.before;
    }
    RunAction(r.code, {0, r.p1});
    EXPECT_EQ(UnitAt(a).*r.field, r.expected) << "action " << r.code << " with " << r.p1;
    EXPECT_EQ(UnitAt(b).*r.field, r.expected) << "action " << r.code << " with " << r.p1;
    EXPECT_EQ(UnitAt(c).level, 0) << "not a member";
  }
}

TEST_F(TriggerMemberActionsTest, MaximaOfZeroOrBelowMergeSafely) {
  RunAction(62, {0, -100});
  // The maximum starts at 40, and 40 - 100 = -60: action 62 has no floor for maxHp, so hp has to
  // follow it below zero.
  EXPECT_EQ(UnitAt(a).maxHp, -60);
  EXPECT_LE(UnitAt(a).hp, UnitAt(a).maxHp);
  UnitMerge(a, b, 0);
  RunAction(63, {0, 0});
  EXPECT_EQ(UnitAt(b).maxHp, 0);
  EXPECT_LE(UnitAt(b).hp, 0);
  UnitMerge(b, a, 0);  // no division by a sum of 0 (the sanitizers watch)
  EXPECT_GE(UnitAt(b).hp, 0);
}

TEST_F(TriggerMemberActionsTest, BitsOfProtectionAndMagic) {
  RunAction(58, {0});
  EXPECT_NE(UnitAt(a).life & LIFE_UNATTACKABLE, 0u);
  EXPECT_EQ(UnitAt(c).life & LIFE_UNATTACKABLE, 0u);
  // Parameter 31 sets 0x80000000 and 3 sets 8; the second call keeps the first bit, giving
  // 0x80000008. Action 120 then takes off bit 31 alone and leaves 8.
  RunAction(59, {0, 31});
  RunAction(59, {0, 3});
  EXPECT_EQ(UnitAt(b).magics, 0x80000008u);
  RunAction(120, {0, 31});
  EXPECT_EQ(UnitAt(b).magics, 8u);
  for (int32_t bad : {32, -1, 1000}) {
    RunAction(59, {0, bad});
    RunAction(120, {0, bad});
  }
  EXPECT_EQ(UnitAt(b).magics, 8u) << "only bits 0-31";
}

TEST_F(TriggerMemberActionsTest, LoadingGivesAtMostEightLivingOutsideMembers) {
  std::vector<uint32_t> cargo;
  for (int i = 0; i < 11; ++i) cargo.push_back(PlaceUnit(0, 300 + i, 300));
  Kill(cargo[1]);
  UnitAt(cargo[2]).life |= LIFE_OUT_OF_WORLD;
  TriggerTeam& t = Team(2, {});
  // A team slot holds the record's index, while PlaceUnit returns a byte offset, hence the
  // division. Filling the slots by hand puts cargo[i] in slot i.
  for (size_t i = 0; i < cargo.size(); ++i) t.members[i] = static_cast<int32_t>(cargo[i] / UNIT_RECORD_SIZE);
  t.memberCount = static_cast<int32_t>(cargo.size());
  // Of the eleven members, 1 is dead and 2 is out of the world. The eight orders for c therefore
  // name cargo 0 and 3 to 9, and cargo 10 is left over.
  Trigger(0, 0, {}, 51, {1, 2}).keep = 1;
  TriggerPass(0);
  EXPECT_EQ(UnitAt(c).queueCount, 8u);
  EXPECT_EQ(UnitAt(c).queue[0].code & ORDER_KIND_MASK, REQUEST_LOAD);
  EXPECT_EQ(UnitAt(c).queue[0].target, cargo[0]);
  EXPECT_EQ(UnitAt(c).queue[1].target, cargo[3]) << "the dead and the one inside are passed over";
  EXPECT_EQ(UnitAt(c).queue[7].target, cargo[9]);
  EXPECT_EQ(gTriggerBlock.triggers[0].fired, 1) << "keep cleared";
}

TEST_F(TriggerMemberActionsTest, TeamOrders) {
  RunAction(52, {1, 0});
  ASSERT_EQ(UnitAt(c).queueCount, 2u);
  EXPECT_EQ(UnitAt(c).queue[0].code & ORDER_KIND_MASK, REQUEST_UNLOAD);
  // Unloading aims at the centre of location 0: (64 + 192) / 2 = 128.
  EXPECT_EQ(UnitAt(c).queue[0].x, 128);
  EXPECT_EQ(UnitAt(c).queue[1].code & ORDER_KIND_MASK, REQUEST_STOP);
  RunAction(57, {0, 1});
  EXPECT_EQ(UnitAt(a).queue[0].code & ORDER_KIND_MASK, REQUEST_MERGE);
  EXPECT_EQ(UnitAt(a).queue[0].target, c);
  // The unload and the stop from action 52 are still queued on c, so its half of the merge lands
  // at index 2.
  EXPECT_EQ(UnitAt(c).queue[2].target, a);
  RunAction(55, {0});
  // Index 0 is still free on b, which shows that action 57 paired the first members only.
  EXPECT_EQ(UnitAt(b).queue[0].code & ORDER_KIND_MASK, REQUEST_TRANSFORM);
  UnitAt(b).abilities = 0;
  RunAction(78, {0, 1});
  EXPECT_EQ(UnitAt(a).pending.code & ORDER_KIND_MASK, REQUEST_MOVE);
  // Action 78 aims at the location's top left corner, unlike 52: the centre of location 1 would be
  // (608, 608). Action 79 below takes the corner too, hence x = 64.
  EXPECT_EQ(UnitAt(a).pending.x, 512);
  EXPECT_EQ(UnitAt(a).pending.y, 512);
  EXPECT_NE(UnitAt(b).pending.code & ORDER_KIND_MASK, REQUEST_MOVE) << "b cannot move";
  RunAction(79, {1, 6, 0});
  EXPECT_EQ(UnitAt(c).pending.code & ORDER_KIND_MASK, REQUEST_ITEM);
  EXPECT_EQ(UnitAt(c).pending.x, 64);
  // Teams or locations out of range give nothing.
  const uint32_t queued = UnitAt(c).queueCount;
  for (int32_t code : {51, 52, 57}) RunAction(code, {1, 64});
  RunAction(52, {64, 0});
  RunAction(55, {64});
  EXPECT_EQ(UnitAt(c).queueCount, queued);
  // Merging needs members in both teams, whatever slot 0 holds.
  gTriggerBlock.teams[1].memberCount = 0;
  // Slot 0 of team 1 still holds c, although the count is 0. A lookup that read the slot without
  // the count would find c and queue an order, whichever side team 1 is on.
  RunAction(57, {0, 1});
  RunAction(57, {1, 0});
  EXPECT_EQ(UnitAt(c).queueCount, queued);
}

TEST_F(TriggerMemberActionsTest, OwnersOfMembersBelowTwentyWithoutFootprints) {
  RunAction(88, {0, 19});
  EXPECT_EQ(UnitAt(a).owner, 19u);
  RunAction(88, {0, 20});
  RunAction(88, {0, -1});
  EXPECT_EQ(UnitAt(a).owner, 19u);
  RunAction(88, {1, 2});
  EXPECT_EQ(UnitAt(c).owner, 2u);
  // The counts are indexed by owner, then by type. c was the only walker of owner 1, so the change
  // of owner must move that one count over to owner 2.
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kWalker], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[1][kWalker], 0);
}

TEST_F(TriggerMemberActionsTest, FacingOnlyForNonBuildingsAndDirectionsOneToEight) {
  const uint32_t hut = PlaceUnit(0, 120, 120, kHut);
  Team(0, {a, hut});
  UnitAt(hut).direction = 5;
  struct Row {
    int32_t direction;
    uint32_t expected;
  };
  // The rows run in order on the same unit, so the 8 expected for 0 and 9 is the direction left by
  // the row before, not a value those numbers map to.
  for (const Row& r : {Row{3, 3}, Row{8, 8}, Row{0, 8}, Row{9, 8}, Row{1, 1}}) {
    RunAction(90, {0, r.direction});
    EXPECT_EQ(UnitAt(a).direction, r.expected) << r.direction;
    EXPECT_EQ(UnitAt(hut).direction, 5u);
  }
}

// The lambdas capture nothing, so what they record has to be static. It outlives a test, which is
// why Install zeroes it.
struct SelectionCalls {
  static inline int clears = 0;
  static inline std::vector<uint32_t> added;
  static void Install() {
    clears = 0;
    added.clear();
    gTriggerServices.selectionClear = [] {
      ++clears;
      gMapHeaderBlock.primarySelected = 0;
    };
    gWorldGameHooks.selectionAdd = [](uint32_t u) { added.push_back(u); };
  }
  ~SelectionCalls() { gWorldGameHooks.selectionAdd = nullptr; }
};

TEST_F(TriggerMemberActionsTest, SelectionOfATeamOfTwentyTakesFourteenInSlotOrder) {
  SelectionCalls calls;
  SelectionCalls::Install();
  TriggerTeam& t = Team(3, {});
  std::vector<uint32_t> units;
  for (int i = 0; i < 20; ++i) {
    units.push_back(PlaceUnit(0, 200 + 10 * i, 200));
    // Units go in back to front, so slot order differs from creation order: slot 0 holds
    // units[19], slot 13 holds units[6], the last one selected, and slot 14 holds units[5].
    t.members[19 - i] = static_cast<int32_t>(units.back() / UNIT_RECORD_SIZE);
  }
  t.memberCount = 20;
  TriggerRecord& r = Trigger(0, 0, {}, 93, {3, 4});
  r.keep = 1;
  TriggerPass(0);
  EXPECT_EQ(SelectionCalls::clears, 1);
  ASSERT_EQ(SelectionCalls::added.size(), 14u);
  EXPECT_EQ(SelectionCalls::added[0], units[19]);
  EXPECT_EQ(gMapHeaderBlock.primarySelected, units[19]);
  EXPECT_NE(UnitAt(units[6]).selection & SELECTION_SELECTED, 0u);
  EXPECT_EQ(UnitAt(units[5]).selection & SELECTION_SELECTED, 0u) << "slot 14 is the fifteenth";
  EXPECT_EQ(UnitAt(units[5]).direction, 4u) << "every member faces";
  EXPECT_EQ(r.keep, 0);
  EXPECT_EQ(r.fired, 1);

  // The first trigger has fired and stays out of this pass, so the second clear can come only from
  // action 96.
  TriggerRecord& again = Trigger(1, 0, {}, 96, {1});
  again.keep = 1;
  UnitAt(c).direction = 2;
  TriggerPass(0);
  EXPECT_EQ(SelectionCalls::clears, 2);
  EXPECT_EQ(SelectionCalls::added.back(), c);
  EXPECT_EQ(UnitAt(c).direction, 2u) << "96 gives no facing";
  EXPECT_EQ(again.fired, 0) << "96 keeps keep";

  RunAction(93, {5, 4});  // a team without members: nothing at all
  EXPECT_EQ(SelectionCalls::clears, 2);
}

TEST_F(TriggerMemberActionsTest, ItemsGivenToTheFirstEmptySlotAndTakenFromEverySlot) {
  struct Row {
    int32_t bag[4], weapon, armour;
    int32_t item;
    int32_t afterBag[4];
  };
  // An item goes into the first zero slot unless the unit already has it, in the bag or as weapon
  // or armour. With item 3, {5, 0, 0, 0} becomes {5, 3, 0, 0}, while {5, 0, 3, 0} stays as it is.
  // A full bag is left alone.
  const Row rows[] = {
      {{0, 0, 0, 0}, 0, 0, 3, {3, 0, 0, 0}},  {{5, 0, 0, 0}, 0, 0, 3, {5, 3, 0, 0}},
      {{5, 0, 3, 0}, 0, 0, 3, {5, 0, 3, 0}},  {{0, 0, 0, 0}, 3, 0, 3, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, 0, 3, 3, {0, 0, 0, 0}},  {{1, 2, 4, 5}, 0, 0, 3, {1, 2, 4, 5}},
      {{0, 0, 0, 0}, 0, 0, 10, {0, 0, 0, 0}},  // not in the table of 10 items
  };
  for (const Row& r : rows) {
    UnitRecord& u = UnitAt(a);
    for (int i = 0; i < 4; ++i) u.bag[i] = r.bag[i];
    u.weaponItem = r.weapon;
    u.armourItem = r.armour;
    RunAction(94, {0, r.item});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(u.bag[i], r.afterBag[i]) << "item " << r.item << " slot " << i;
  }
  UnitRecord& u = UnitAt(a);
  u.bag[0] = 7, u.bag[1] = 2, u.bag[2] = 7, u.bag[3] = 7;
  u.weaponItem = 7;
  UnitAt(b).bag[0] = 7;
  UnitAt(b).abilities = 0;
  RunAction(95, {0, 7});
  EXPECT_EQ(u.bag[0] + u.bag[2] + u.bag[3], 0);
  EXPECT_EQ(u.bag[1], 2);
  EXPECT_EQ(u.weaponItem, 7) << "only carry slots";
  EXPECT_EQ(UnitAt(b).bag[0], 7) << "b cannot move";
  UnitAt(b).abilities = 2;
  RunAction(94, {0, 4});
  // The rows above also gave b a 3, which the 7 replaced in slot 0, so slot 1 is its first empty
  // one.
  EXPECT_EQ(UnitAt(b).bag[1], 4);
}

TEST_F(TriggerMemberActionsTest, KillsAndProtectionOfBoxesStrictlyInside) {
  // Location 0 is (64, 64) - (192, 192); huts have a 32 x 32 box.
  const uint32_t inside = PlaceUnit(1, 128, 128, kHut);
  const uint32_t touching = PlaceUnit(1, 80, 128, kHut);  // left edge at 64
  // Its box runs from 134 to 166 on both axes, well within the location, so only being dead keeps
  // it from the kill request.
  const uint32_t dead = PlaceUnit(1, 150, 150, kHut);
  Kill(dead);
  RunAction(97, {0});
  EXPECT_NE(UnitAt(inside).state & STATE_KILL_REQUEST, 0u);
  EXPECT_EQ(UnitAt(touching).state & STATE_KILL_REQUEST, 0u) << "a box on the edge is not inside";
  EXPECT_EQ(UnitAt(dead).state & STATE_KILL_REQUEST, 0u);
  EXPECT_EQ(UnitAt(a).state & STATE_KILL_REQUEST, 0u) << "not a building";
  EXPECT_EQ(UnitAt(b).state & STATE_KILL_REQUEST, 0u);

  UnitAt(b).owner = 1;
  RunAction(98, {0, 0, kWalker});
  EXPECT_NE(UnitAt(a).state & STATE_KILL_REQUEST, 0u);
  EXPECT_EQ(UnitAt(b).state & STATE_KILL_REQUEST, 0u) << "another owner";
  RunAction(99, {0, 1, kHut});
  EXPECT_NE(UnitAt(dead).life & LIFE_UNATTACKABLE, 0u) << "99 marks the dead too";
  EXPECT_EQ(UnitAt(touching).life & LIFE_UNATTACKABLE, 0u);
  EXPECT_EQ(UnitAt(b).life & LIFE_UNATTACKABLE, 0u);
  // Owner 1 and kWalker describe b at this point, so b would be hit if the location number 64 were
  // not refused.
  for (int32_t code : {97, 98, 99}) RunAction(code, {64, 1, kWalker});
  EXPECT_EQ(UnitAt(b).state & STATE_KILL_REQUEST, 0u);
}

}  // namespace
