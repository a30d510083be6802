/*
 * Checks the three questions a worker asks about its target: does it need repair, is it in reach,
 * and what does one step of work cost and achieve. Pair places a worker and a target and links
 * them, then each test changes single fields and calls the functions directly, with no world
 * update between. Shortage messages gather in gWorkLines, and payment shows in the players'
 * resources.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/buildings/work_target.h"
#include "world/movement/tests/walk_world.h"

namespace {

std::vector<int32_t> gWorkLines;

class WorkTargetTest : public WalkWorld {
 protected:
  static constexpr uint32_t kPaid = 4, kFree = 5, kRemote = REMOTE_WORKER_TYPE;

  void SetUp() override {
    WalkWorld::SetUp();
    gWorkLines.clear();
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gWorkLines.push_back(line); };
    for (uint32_t t : {kPaid, kFree, kRemote}) SetWalker(t, MOVE_CLASS_LAND, 3);
    gUnitTypes[kPaid].berryCost = 10;
    gUnitTypes[kPaid].waterCost = 5;
    // The hut costs only the first resource, so a construction step succeeds with none of the
    // second.
    gUnitTypes[kHut].berryCost = 10;
    gUnitTypes[kHut].hp = 200;
    // Half of this, 100 pixels, is the remote worker's reach.
    gUnitTypes[kRemote].sight = 200;
  }

  // A worker at (100, 100) and a target of `type` at (x, y) with hit points.
  uint32_t Pair(uint32_t type, int32_t x, int32_t y, int32_t hp, int32_t maxHp, uint32_t workerType = kWalker) {
    worker = Spawn(workerType, 100, 100);
    target = Spawn(type, x, y);
    UnitAt(target).hp = hp;
    UnitAt(target).maxHp = maxHp;
    UnitAt(worker).target = target;
    return worker;
  }

  // Overwritten by each call of Pair; the units of an earlier pair stay in the world.
  uint32_t worker = 0, target = 0;
};

TEST_F(WorkTargetTest, ATargetNeedsWorkWhileItLivesBelowItsMaximum) {
  Pair(kFree, 120, 100, 49, 50);
  EXPECT_TRUE(RepairTargetNeedsWork(worker));
  UnitAt(target).hp = 50;
  EXPECT_FALSE(RepairTargetNeedsWork(worker));
  UnitAt(target).hp = -1;  // compared unsigned
  EXPECT_FALSE(RepairTargetNeedsWork(worker));
  UnitAt(target).hp = 10;
  // With 10 of 50 hit points the target would qualify, so the dead bit alone decides.
  UnitAt(target).life |= LIFE_DEAD;
  EXPECT_FALSE(RepairTargetNeedsWork(worker));
  // Zero means no target, and the other two values are not valid unit offsets; all three functions
  // must refuse them before reading a record.
  for (uint32_t none : {0u, 7u, 0x80000000u}) {
    UnitAt(worker).target = none;
    EXPECT_FALSE(RepairTargetNeedsWork(worker));
    EXPECT_FALSE(InReachOfWorkTarget(worker));
    EXPECT_FALSE(WorkStep(worker));
  }
}

TEST_F(WorkTargetTest, AWorkerReachesWhatItsBoxScaledByThreeOverlaps) {
  // Boxes of 16 pixels: the reach runs 24 pixels each way, the target's box
  // from 8 pixels before its position; a close-combat attacker's scale of
  // two would stop at 16.
  Pair(kFree, 130, 100, 10, 50);
  EXPECT_TRUE(InReachOfWorkTarget(worker));  // 30 pixels away
  UnitAt(target).x = 132;
  EXPECT_TRUE(InReachOfWorkTarget(worker));  // the edges meet at 124
  UnitAt(target).x = 133;
  EXPECT_FALSE(InReachOfWorkTarget(worker));
  // On the other side the reach ends at 100 - 24 = 76. A target at 68 has its right edge exactly
  // there and touching counts; at 67 it ends at 75.
  UnitAt(target).x = 68;
  EXPECT_TRUE(InReachOfWorkTarget(worker));
  UnitAt(target).x = 67;
  EXPECT_FALSE(InReachOfWorkTarget(worker));
  UnitAt(target).x = 130;
  // Back at 130 the target is in reach horizontally, so this miss comes from the vertical test
  // alone: its top edge is 125, past 124.
  UnitAt(target).y = 133;
  EXPECT_FALSE(InReachOfWorkTarget(worker));
  UnitAt(target).y = 100;
  UnitAt(target).life |= LIFE_DEAD;  // reach does not ask whether it lives
  EXPECT_TRUE(InReachOfWorkTarget(worker));
  UnitAt(worker).dormant = 1;
  EXPECT_FALSE(InReachOfWorkTarget(worker));
}

TEST_F(WorkTargetTest, TheRemoteWorkerAimsAtTheBoxCentreWithinHalfItsSight) {
  Pair(kFree, 300, 100, 10, 50, kRemote);
  // Zeroed so that the checks below prove the call sets the aim point, which it does even when the
  // target is too far.
  UnitAt(worker).targetX = UnitAt(worker).targetY = 0;
  EXPECT_FALSE(InReachOfWorkTarget(worker));  // 208 away
  EXPECT_EQ(UnitAt(worker).targetX, 308);
  EXPECT_EQ(UnitAt(worker).targetY, 108);
  UnitAt(target).x = 190;
  EXPECT_TRUE(InReachOfWorkTarget(worker));  // 98 + 8 / 4 = 100
  // One pixel more gives 99 + 8 / 4 = 101, just over the limit of 100.
  UnitAt(target).x = 191;
  EXPECT_FALSE(InReachOfWorkTarget(worker));
}

TEST_F(WorkTargetTest, AWorkStepPaysOneOfEachCostAndHealsTwo) {
  struct Case {
    uint32_t type;
    uint32_t a, b;
    int32_t hp;
    bool goesOn;
    uint32_t aAfter, bAfter;
    int32_t hpAfter;
    std::vector<int32_t> lines;
  };
  // When the second resource is missing, the one already taken of the first is returned, so 5
  // stays 5. The step that reaches the maximum is still paid for but returns false, whether it
  // heals one point from 49 or two from 48.
  const Case cases[] = {
      {kPaid, 5, 5, 10, true, 4, 4, 12, {}},
      {kFree, 0, 0, 10, true, 0, 0, 12, {}},
      {kPaid, 0, 5, 10, false, 0, 5, 10, {WORK_SHORT_A_LINE}},
      {kPaid, 5, 0, 10, false, 5, 0, 10, {WORK_SHORT_B_LINE}},
      {kPaid, 5, 5, 49, false, 4, 4, 50, {}},  // topped up: the work is done
      {kPaid, 5, 5, 48, false, 4, 4, 50, {}},
  };
  for (const Case& c : cases) {
    gWorkLines.clear();
    Pair(c.type, 120, 100, c.hp, 50);
    // The three carrying bits go before anything is paid, so they are cleared even in the rows
    // where the step fails; the chasing bit must survive.
    UnitAt(worker).status = STATUS_BERRIES | STATUS_SECOND_RESOURCE | STATUS_LOADED | STATUS_CHASING;
    gPlayerSlots.resourceA[0] = c.a;
    gPlayerSlots.resourceB[0] = c.b;
    EXPECT_EQ(WorkStep(worker), c.goesOn) << c.type << " " << c.a << " " << c.b << " " << c.hp;
    EXPECT_EQ(gPlayerSlots.resourceA[0], c.aAfter);
    EXPECT_EQ(gPlayerSlots.resourceB[0], c.bAfter);
    EXPECT_EQ(UnitAt(target).hp, c.hpAfter);
    EXPECT_EQ(gWorkLines, c.lines);
    EXPECT_EQ(UnitAt(worker).status, STATUS_CHASING);
  }
}

TEST_F(WorkTargetTest, AConstructionStepAddsProgressAndTheWholeBaseHitPoints) {
  Pair(kHut, 120, 100, 150, 200);
  // bag[0] of 1 turns repair into construction: bag[1] grows by the type's 200, from 7 to 207, and
  // current hit points stay at 150.
  UnitAt(target).bag[0] = 1;
  UnitAt(target).progress = 40;
  UnitAt(target).bag[1] = 7;
  // Enough for exactly one step, so the second call runs short.
  gPlayerSlots.resourceA[0] = 1;
  EXPECT_TRUE(WorkStep(worker));
  EXPECT_EQ(UnitAt(target).progress, 41);
  EXPECT_EQ(UnitAt(target).bag[1], 207);
  EXPECT_EQ(UnitAt(target).hp, 150);
  EXPECT_FALSE(WorkStep(worker));  // resource A is spent
  EXPECT_EQ(gWorkLines, (std::vector<int32_t>{WORK_SHORT_A_LINE}));
}

TEST_F(WorkTargetTest, AnOwnerPastThePlayersOwnsNothingToPayWith) {
  Pair(kPaid, 120, 100, 10, 50);
  UnitAt(worker).owner = 12;
  // Stocked on purpose, so the refusal comes from the owner's number and not from an empty store.
  gPlayerSlots.resourceA[12] = 100;
  gPlayerSlots.resourceB[12] = 100;
  EXPECT_FALSE(WorkStep(worker));
  EXPECT_EQ(gPlayerSlots.resourceA[12], 100u);
  EXPECT_EQ(UnitAt(target).hp, 10);
  EXPECT_TRUE(gWorkLines.empty());  // not the local player
}

}  // namespace
