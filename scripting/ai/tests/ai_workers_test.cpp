// Worker groups, training, rebalancing and expansion of a computer player.
#include <gtest/gtest.h>

#include "scripting/ai/ai_groups.h"
#include "scripting/ai/ai_workers.h"
#include "scripting/ai/tests/ai_fixture.h"
#include "world/orders/order_requests.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kWorker = 0;  // tribe 0's builder

class AiWorkersTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    FirstComputer();
    // At 0 no workers are trained. Tests that need training or new bases set these two shares
    // after SetUp.
    gAiState.noBuilderBery[0] = 0;
    gAiState.newBaseBery[0] = 0;
    gUnitTypes[kMain].berryCost = 400;
  }

  // Base i of player 0: a main building at a cell with a field of `cells`
  // resource cells of 10 just right of it.
  uint32_t Base(int i, int32_t cx, int32_t cy, int32_t cells) {
    // The field starts six cells right of the building's corner with four cells to a row, so 40
    // cells at (8, 8) cover x 14 to 17 and y 8 to 17. Bases must be added in index order, because
    // baseCount becomes i + 1. What is left of the field is not set here.
    const uint32_t b = Place(kMain, 0, cx, cy);
    for (int k = 0; k < cells; ++k) Resource(cx + 6 + k % 4, cy + k / 4, 10);
    gAiState.bases[0][i] = b;
    gAiState.baseCount[0] = i + 1;
    gAiState.resourceCells[0][i] = cells;
    gAiState.resourceTotal[0][i] = cells * 10;
    return b;
  }

  // Fills in a group's record without touching any unit. The count is taken as given, so a test
  // can claim 19 workers without placing them.
  static void Group(int32_t g, int32_t kind, uint32_t unit, int32_t base, int32_t count) {
    AiGroup& group = gAiState.groups[0][g];
    group.kind = kind;
    group.unit = unit;
    group.base = base;
    group.count = count;
  }

  // Ties a new worker to a group but leaves the group's count alone. The caller must have given
  // Group a count that matches.
  uint32_t Member(int32_t g, int32_t cx, int32_t cy) {
    const uint32_t u = Place(kWorker, 0, cx, cy);
    AiSetUnitGroup(u, g);
    return u;
  }
};

TEST_F(AiWorkersTest, GroupsAreFoundTakenLeftAndFreed) {
  Group(3, 2, 464, 0, 2);
  Group(5, 2, 464, 0, 1);
  // Groups 3 and 5 both match, and the lower index wins. No match gives -1.
  EXPECT_EQ(AiFindGroup(0, 2, 464), 3);
  EXPECT_EQ(AiFindGroup(0, 2, 928), -1);
  // Allocation hands out slot 1 first, not 0. Later tests rely on this when they ask for an index
  // above 0.
  EXPECT_EQ(AiAllocGroup(0, 9), 1);
  EXPECT_EQ(gAiState.groups[0][1].kind, 9);

  const uint32_t a = Member(5, 10, 10);
  EXPECT_EQ(AiFirstMember(0, 5), a);
  // A dead unit is no longer found as a member but still counts until it leaves. Leaving then
  // drops the count from 1 to 0, which frees the group.
  UnitAt(a).life |= LIFE_DEAD;
  EXPECT_EQ(AiFirstMember(0, 5), 0u);
  AiLeaveGroup(a);
  EXPECT_EQ(gAiState.groups[0][5].count, 0);
  EXPECT_EQ(gAiState.groups[0][5].kind, 0);  // free again

  const uint32_t stray = Place(kWorker, 0, 12, 10);
  // The low five bits of 35 are 3, so cutting the byte down instead of rejecting it would take a
  // worker from group 3. Its count must stay at 2.
  UnitAt(stray).orderFlags |= 35;  // a byte above 31 names no group
  AiLeaveGroup(stray);
  EXPECT_EQ(gAiState.groups[0][3].count, 2);
}

TEST_F(AiWorkersTest, WorkersAreTrainedUpToTheFieldsShare) {
  struct Case {
    const char* name;
    int32_t percent, members;
    uint32_t resourceA;
    bool idle, expanding, trained;
  };
  // The field has 40 cells, and a share of 50% wants 20 workers. In the last case the 60 in hand
  // pays for the worker first, and the 400 for the expansion is reserved although it is not there
  // yet.
  const Case cases[] = {
      {"no builder share trains none", 0, 0, 1000, true, false, false},
      {"19 of 20 trains one", 50, 19, 1000, true, false, true},
      {"20 of 20 trains none", 50, 20, 1000, true, false, false},
      {"short of the cost", 50, 19, 49, true, false, false},
      {"a busy building", 50, 19, 1000, false, false, false},
      {"an expansion's hold comes later", 50, 19, 60, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const uint32_t main = Base(0, 8, 8, 40);
    if (!c.idle) UnitAt(main).state = 2;
    gAiState.noBuilderBery[0] = c.percent;
    // The count alone is compared with the wanted number, so no workers have to stand on the map.
    Group(1, 2, main, 0, c.members);
    if (c.expanding) Group(2, 4, 0, 1, 1);
    gPlayerSlots.resourceA[0] = c.resourceA;
    AiManageWorkers(0);
    EXPECT_EQ(UnitAt(main).queueCount, c.trained ? 1u : 0u);
    if (c.trained) {
      EXPECT_EQ(UnitAt(main).queue[0].code & ORDER_KIND_MASK, REQUEST_TRAIN);
    }
    EXPECT_EQ(gPlayerSlots.resourceA[0], c.trained ? c.resourceA - 50 : c.resourceA);  // paid at once
    EXPECT_EQ(gAiState.reservedSpend[0], c.expanding ? gUnitTypes[kMain].berryCost : 0);
  }
}

TEST_F(AiWorkersTest, ARebalanceFillsTheFirstShortGroupUpToItsCount) {
  struct Case {
    int32_t shortCount;
    int32_t toShort, toRichest;
  };
  // A short group takes at most as many workers as it already has: with 3 it gets 3 of the 6, and
  // the rest go to the base with the most left, 500 against 100. An empty group has no such limit
  // here and takes all 6.
  for (const Case& c : {Case{3, 3, 3}, Case{0, 6, 0}}) {
    SCOPED_TRACE(c.shortCount);
    SetUp();
    gAiState.newBaseBery[0] = 50;
    const uint32_t first = Base(0, 8, 8, 40);
    const uint32_t second = Base(1, 8, 40, 8);
    gAiState.resourceLeft[0][0] = 100;
    gAiState.resourceLeft[0][1] = 500;
    Group(2, 2, first, 0, c.shortCount);  // wants 20
    Group(4, 2, 0, 0, 6);                 // detached
    for (int k = 0; k < 6; ++k) Member(4, 30 + k, 30);
    AiRebalanceWorkers(0, 4, 0);
    EXPECT_EQ(gAiState.groups[0][2].count, c.shortCount + c.toShort);
    const int32_t richest = AiFindGroup(0, 2, second);
    // The second base starts without a group, so finding none is read as zero workers sent there.
    EXPECT_EQ(richest < 0 ? 0 : gAiState.groups[0][richest].count, c.toRichest);
    EXPECT_EQ(gAiState.groups[0][4].kind, 0);
    EXPECT_EQ(AiFirstMember(0, 4), 0u);
  }
}

TEST_F(AiWorkersTest, AnUsedUpFieldDetachesItsWorkersOrKeepsFourAtTheFirstBase) {
  gAiState.newBaseBery[0] = 50;
  const uint32_t first = Base(0, 8, 8, 0);
  const uint32_t second = Base(1, 8, 30, 0);
  const uint32_t third = Base(2, 40, 40, 8);
  gAiState.resourceLeft[0][2] = 80;  // as the last turn found it
  gAiState.resourcePoints[0][2] = AiPoint{46, 40};
  Group(1, 2, first, 0, 6);
  Group(2, 2, second, 1, 2);
  for (int k = 0; k < 6; ++k) Member(1, 20 + k, 20);
  for (int k = 0; k < 2; ++k) Member(2, 20 + k, 24);
  AiManageWorkers(0);
  EXPECT_EQ(gAiState.baseFlags[0][0] & 2, 2);
  EXPECT_EQ(gAiState.resourceCells[0][1], 0);
  // The first base keeps 4 of its 6 workers and frees 2. The second keeps none and frees 2 more,
  // so 4 arrive at the third base, whose field still has something left.
  EXPECT_EQ(gAiState.groups[0][1].count, 4);
  EXPECT_EQ(gAiState.groups[0][2].kind, 0);  // detached, then emptied
  const int32_t rich = AiFindGroup(0, 2, third);
  ASSERT_GT(rich, 0);
  EXPECT_EQ(gAiState.groups[0][rich].count, 4);
  // The group at the third base takes the resource point stored for that base as its position.
  EXPECT_EQ(gAiState.groups[0][rich].x, gAiState.resourcePoints[0][2].x);
}

TEST_F(AiWorkersTest, AnExpansionStartsOnlyEvery32ndRun) {
  for (int32_t runs : {31, 32}) {
    SCOPED_TRACE(runs);
    SetUp();
    gAiState.newBaseBery[0] = 50;
    Base(0, 8, 8, 4);  // 40 left of a field of 100
    // Replaces the total of 40 that Base stored, so the field counts as more than half used up.
    gAiState.resourceTotal[0][0] = 100;
    for (int k = 0; k < 6; ++k) Resource(44 + k, 44, 50);  // an unclaimed field
    const uint32_t builder = Place(kWorker, 0, 12, 20);
    gAiState.runCount[0] = runs;
    gPlayerSlots.resourceA[0] = 1000;
    AiManageWorkers(0);
    const int32_t g = AiFindGroup(0, 4, 0);
    // On run 31 nothing may change: no expansion group is made and the base's flag stays clear.
    if (runs == 31) {
      EXPECT_EQ(g, -1);
      EXPECT_EQ(gAiState.baseFlags[0][0], 0);
      continue;
    }
    ASSERT_GT(g, 0);
    EXPECT_EQ(gAiState.baseFlags[0][0], 1);
    EXPECT_EQ(AiUnitGroup(builder), g);
    // In an expansion group the strength field holds the type of the building to put up, and base
    // holds the index the new base will get, here 1 while one base exists.
    EXPECT_EQ(gAiState.groups[0][g].strength, kMain);
    EXPECT_EQ(gAiState.groups[0][g].base, 1);
    EXPECT_EQ(UnitAt(builder).pending.code & ORDER_KIND_MASK, REQUEST_BUILD);
    EXPECT_EQ(UnitAt(builder).pending.x, gAiState.groups[0][g].x);
    // The price is held in reserve as soon as the builder has its order, so other spending has to
    // leave it alone.
    EXPECT_EQ(gAiState.reservedSpend[0], gUnitTypes[kMain].berryCost);

    // The builder's main building stands: the group becomes the new base's workers.
    const uint32_t built = Place(kMain, 0, gAiState.groups[0][g].x / 32, gAiState.groups[0][g].y / 32);
    // Place does not raise the counts, so the finished buildings are entered by hand before the
    // step looks for the new one.
    gMapHeaderBlock.typeCount[0][kMain] = 2;  // both finished
    AiExpansionUnitStep(0, g, builder);
    EXPECT_EQ(gAiState.baseCount[0], 2);
    EXPECT_EQ(gAiState.groups[0][g].kind, 2);
    EXPECT_EQ(gAiState.groups[0][g].unit, built);
    EXPECT_EQ(gAiState.groups[0][g].base, 1);
  }
}

}  // namespace
