/*
 * Tests construction and repair by ordinary and remote workers, running each unit through the unit
 * tick. The fixture adds a paid unit type, a remote worker and a hut with small round costs to the
 * walking world, so that the expected numbers can be worked out by hand. `Tick` raises the map
 * tick before it runs the unit, which matters because repair works on every fourth tick.
 * Announcements are caught in `gLines`, and effects are looked up by magic and caster.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/combat/under_attack_alert.h"
#include "world/effects/effect_pool.h"
#include "world/movement/tests/walk_world.h"
#include "world/orders/order_requests.h"
#include "world/services/map_pings.h"
#include "world/types/weapon_tables.h"
#include "world/states/build_repair_states.h"
#include "world/states/tests/cast_effects.h"
#include "world/tick/unit_tick.h"
#include "world/update/unit_create.h"

namespace {

// Global so that the hook lambda, which captures nothing, can reach it; it outlives each test, so
// `SetUp` clears it.
std::vector<int32_t> gLines;

class BuildRepairStatesTest : public WalkWorld {
 protected:
  static constexpr uint32_t kPaid = 4, kRemote = REMOTE_WORKER_TYPE;
  // The remote worker's magic: the link to its work and the working flash.
  static constexpr int32_t kLinkMagic = 44, kWorkMagic = 39;
  // Build orders name a building by its index counted from the first building type, not by its
  // unit type.
  static constexpr uint32_t kHutIndex = kHut - FIRST_BUILDING_TYPE;

  void SetUp() override {
    // The base set-up comes first, so that nothing it sets can undo the values below.
    WalkWorld::SetUp();
    gLines.clear();
    MapPingsClear();
    EffectPoolFresh();
    MinimapViewReset();
    gMinimapView.mapWidth = gMinimapView.mapHeight = kCells;
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gLines.push_back(line); };
    SetWalker(kPaid, MOVE_CLASS_LAND, 3);
    SetWalker(kRemote, MOVE_CLASS_LAND, 3);
    gUnitTypes[kPaid].berryCost = 10;
    gUnitTypes[kPaid].waterCost = 5;
    gUnitTypes[kRemote].sight = 200;
    gUnitTypes[kRemote].attackPoints[0] = 2;
    UnitTypeRecord& hut = gUnitTypes[kHut];
    // Two cells each way match the 64 by 64 pixel box below.
    hut.gridWidth = hut.gridHeight = 2;
    const int32_t box[4] = {0, 0, 64, 64};
    std::memcpy(hut.collisionRect, box, sizeof box);
    // At 200 hit points over 10 ticks the hut is quick to finish; the first test sets a longer
    // time of its own.
    hut.buildTime = 10;
    hut.hp = 200;
    hut.berryCost = 10;
    hut.exitY = 80;
    gPlayerSlots.resourceA[0] = 30;
  }

  // Ticks the unit as the world update would, one tick number after another.
  void Tick(uint32_t unit, int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Raised first, so the unit sees the new number. The lists are rebuilt each time because a
      // tick may create or kill units.
      gMapHeaderBlock.tick += 1;
      UnitListsRebuild();
      UnitTick(unit);
    }
  }

  // Drops the flag bits of the state, so that it compares equal to a plain state number.
  static uint32_t Code(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }

  static int Pings() {
    int n = 0;
    for (const MapPing& p : gMapPings) n += p.active != 0;
    return n;
  }
};

TEST_F(BuildRepairStatesTest, ConstructionSpreadsTheHitPointsOverTheBuildTime) {
  gUnitTypes[kHut].buildTime = 100;
  const uint32_t b = UnitCreate(kHut, 0, 320, 320);
  ASSERT_NE(b, 0u);
  UnitRecord& r = UnitAt(b);
  ASSERT_EQ(r.hp, 1);
  ASSERT_EQ(r.progress, 10);
  ASSERT_EQ(r.bag[1], 2000);
  EXPECT_FALSE(ConstructionStep(b, false));
  // One step is worth 200 / 100 = 2 hit points, and the 10 ticks of progress already counted are
  // worth 20, so the first step goes from 1 to 1 + 20 + 2 = 23.
  EXPECT_EQ(r.hp, 23);
  int steps = 1;
  while (!ConstructionStep(b, false)) {
    // From here each step adds 2: the second gives 21 + 2 * 2 = 25.
    EXPECT_EQ(r.hp, 21 + 2 * (steps + 1));
    ++steps;
  }
  // `steps` leaves out the call that returned true, hence the + 1; progress had 100 - 10 = 90
  // ticks to go.
  EXPECT_EQ(steps + 1, 90);
  // From nothing: complete at the latest on the 101st step.
  r.progress = 0;
  r.bag[1] = 0;
  r.hp = 1;
  steps = 1;
  while (!ConstructionStep(b, false)) ++steps;
  EXPECT_LE(steps, 101);
  // Repairs that filled the hit points end it early; the remote form puts
  // hit points above the type's value back to it.
  for (const bool remote : {false, true}) {
    r.progress = 50;
    r.bag[1] = 0;
    r.hp = 198;
    // The step that reaches 200 still returns false, and the one after it reports completion.
    EXPECT_FALSE(ConstructionStep(b, remote));
    EXPECT_EQ(r.hp, 200);
    EXPECT_TRUE(ConstructionStep(b, remote));
    r.hp = 250;
    EXPECT_TRUE(ConstructionStep(b, remote));
    EXPECT_EQ(r.hp, remote ? 200 : 250);
  }
}

TEST_F(BuildRepairStatesTest, AWorkerAtTheSitePlacesTheBuildingThatTickAndComesOutAtItsExit) {
  const uint32_t w = Spawn(kWalker, 200, 200);
  UnitOrderBuild(w, kHutIndex, 200, 200, false);
  Tick(w);
  ASSERT_EQ(Code(w), STATE_BUILD_CONSTRUCT);
  const uint32_t b = UnitAt(w).target;
  ASSERT_TRUE(UnitOffsetValid(b));
  EXPECT_EQ(UnitAt(b).type, kHut);
  // 200 is rounded down to its cell: 6 * 32 = 192.
  EXPECT_EQ(UnitAt(b).x, 192);  // at the requested point, not at the worker
  EXPECT_EQ(UnitAt(b).y, 192);
  EXPECT_EQ(UnitAt(b).target, w);
  EXPECT_EQ(UnitAt(w).life & (LIFE_BUILDER_INSIDE | LIFE_OUT_OF_WORLD), LIFE_BUILDER_INSIDE | LIFE_OUT_OF_WORLD);
  // The hut's 10 berries come off the 30 set at the start.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 20u);
  // The limit of 20 ticks leaves room beyond the build time of 10 and keeps a failure from looping
  // forever.
  for (int i = 0; i < 20 && Code(w) == STATE_BUILD_CONSTRUCT; ++i) Tick(w);
  EXPECT_EQ(UnitAt(b).bag[0], 0);
  EXPECT_EQ(UnitAt(b).hp, 200);
  EXPECT_EQ(UnitAt(w).life & (LIFE_BUILDER_INSIDE | LIFE_OUT_OF_WORLD), 0u);
  EXPECT_EQ(UnitAt(w).x, 192);
  // The exit lies at 192 + 80 = 272, inside the cell that starts at 256.
  EXPECT_EQ(UnitAt(w).y, 256);  // the origin of the exit's cell
  EXPECT_EQ(Code(w), STATE_IDLE);
  EXPECT_EQ(gLines, (std::vector<int32_t>{BUILD_COMPLETE_LINE}));
  EXPECT_EQ(gLastAlertPoint.x, 200);
  EXPECT_EQ(Pings(), 1);
}

TEST_F(BuildRepairStatesTest, ASiteThatCannotBeTakenOrPaidForFailsAndRefunds) {
  const uint32_t w = Spawn(kWalker, 200, 200);
  const uint32_t blocker = Spawn(kWalker, 230, 230);  // inside the footprint
  UnitOrderBuild(w, kHutIndex, 200, 200, false);
  Tick(w);
  EXPECT_EQ(Code(w), STATE_IDLE);
  // Still the full 30, so the failed order has cost nothing.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 30u);
  EXPECT_EQ(gLines, (std::vector<int32_t>{BUILD_FAILED_LINE}));
  UnitAt(blocker).x = UnitAt(blocker).y = 600;
  // One less than the hut costs, now that the blocker is out of the way and only the price can
  // fail.
  gPlayerSlots.resourceA[0] = 9;
  UnitOrderBuild(w, kHutIndex, 200, 200, false);
  Tick(w);
  EXPECT_EQ(Code(w), STATE_IDLE);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 9u);
  // The list is not cleared between the two orders, so both failures show.
  EXPECT_EQ(gLines, (std::vector<int32_t>{BUILD_FAILED_LINE, BUILD_FAILED_LINE}));
  EXPECT_EQ(UnitAt(gMapHeaderBlock.unitLive).type, kWalker);  // no building was made
}

TEST_F(BuildRepairStatesTest, AWorkerFindingNoPointAtTheExitStaysThereOnTheMap) {
  // Puts the exit far beyond the right edge of the map.
  gUnitTypes[kHut].exitX = 5000;
  const uint32_t w = Spawn(kWalker, 200, 200);
  UnitOrderBuild(w, kHutIndex, 200, 200, false);
  Tick(w);
  const uint32_t b = UnitAt(w).target;
  ASSERT_EQ(Code(w), STATE_BUILD_CONSTRUCT);
  // Done only after the hut stands, because blocked cells would have stopped the building itself;
  // now no free point is left to come out at.
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) Block(x, y);
  UnitAt(b).life |= LIFE_DEAD;  // destroyed: the builder leaves at once
  Tick(w);
  // The x is held to the last column, while y keeps the exact exit, 192 + 80 = 272, without
  // rounding to a cell.
  EXPECT_EQ(UnitAt(w).x, kCells * 32 - 32);
  EXPECT_EQ(UnitAt(w).y, 272);
  EXPECT_EQ(UnitAt(w).life & LIFE_OUT_OF_WORLD, 0u);
  EXPECT_EQ(Code(w), STATE_IDLE);
}

TEST_F(BuildRepairStatesTest, RepairPaysAndHealsOnEveryFourthTickUntilFull) {
  const uint32_t w = Spawn(kWalker, 100, 100);
  const uint32_t t = Spawn(kPaid, 120, 100);
  UnitAt(t).hp = 40;
  gPlayerSlots.resourceA[0] = 10;
  gPlayerSlots.resourceB[0] = 10;
  UnitIssueOrder03(w, t, false);
  Tick(w);
  EXPECT_EQ(Code(w), STATE_REPAIR_WORK);
  Tick(w, 2);  // ticks 2 and 3
  EXPECT_EQ(UnitAt(t).hp, 40);
  Tick(w);  // tick 4
  // Each working tick heals 2 hit points and takes 1 of each resource.
  EXPECT_EQ(UnitAt(t).hp, 42);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 9u);
  EXPECT_EQ(gPlayerSlots.resourceB[0], 9u);
  Tick(w, 16);  // ticks 8, 12, 16, 20
  // Five working ticks in all, 4 to 20, give 40 + 5 * 2 = 50 and leave 10 - 5 = 5 of the resource.
  EXPECT_EQ(UnitAt(t).hp, 50);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 5u);
  EXPECT_EQ(Code(w), STATE_IDLE);
  EXPECT_EQ(UnitAt(w).homeX, UnitAt(w).x);
}

TEST_F(BuildRepairStatesTest, ARepairerOutOfReachWalksToItsTargetAndRepairsThere) {
  const uint32_t w = Spawn(kWalker, 100, 100);
  const uint32_t t = Spawn(kFlier, 404, 100);  // stands on no cell the walk needs
  // An odd gap of 5: steps of 2 would pass 50, so the check below also shows that the last one
  // stops at the full value.
  UnitAt(t).hp = 45;
  UnitIssueOrder03(w, t, false);
  Tick(w);
  EXPECT_EQ(Code(w), STATE_REPAIR_WALK);
  for (int i = 0; i < 300 && Code(w) != STATE_IDLE; ++i) Tick(w);
  EXPECT_EQ(UnitAt(t).hp, 50);
  EXPECT_LE(UnitAt(t).x - UnitAt(w).x, 32);
}

TEST_F(BuildRepairStatesTest, TheRemoteWorkerTakesOverABuildingWithoutABuilderOnlyThroughItsEffects) {
  gMagicTable[kWorkMagic].startFrames = 2;  // the working magic shows a flash
  for (const bool castWorks : {false, true}) {
    // Workers have no mana: a link that costs some cannot be cast.
    gMagicTable[kLinkMagic].mpCost = castWorks ? 0 : 1;
    const uint32_t w = Spawn(kRemote, 100, 100);
    const uint32_t b = Spawn(kHut, 150, 100);
    // Marks the hut as under construction; the value is back to 0 once it is complete.
    UnitAt(b).bag[0] = 1;
    UnitAt(b).hp = 1;
    UnitAt(b).maxHp = 200;
    // One short of the build time of 10, so a few ticks of work finish it.
    UnitAt(b).progress = 9;
    UnitIssueOrder03(w, b, false);
    Tick(w);
    ASSERT_EQ(Code(w), STATE_REMOTE_REPAIR);
    Tick(w, 3);  // the first hit frame passes on the third tick
    if (!castWorks) {
      EXPECT_EQ(Code(w), STATE_IDLE);
      // A failed link must leave the building unclaimed, and no effect of either magic may remain.
      EXPECT_EQ(UnitAt(b).target, 0u);
      EXPECT_TRUE(CastEffects(kLinkMagic, w).empty());
      EXPECT_TRUE(CastEffects(kWorkMagic, w).empty());
      continue;
    }
    EXPECT_EQ(Code(w), STATE_REMOTE_BUILD);
    // A building under construction names its builder in `target`, which is how the takeover
    // shows.
    EXPECT_EQ(UnitAt(b).target, w);
    EXPECT_EQ(UnitAt(w).carry, 1);
    EXPECT_EQ(CastEffects(kLinkMagic, w).size(), 1u);
    EXPECT_EQ(CastEffects(kWorkMagic, w).size(), 1u);
    Tick(w, 3);
    EXPECT_EQ(UnitAt(b).bag[0], 0);
    EXPECT_EQ(UnitAt(b).stateParam, 1u);  // its busy period starts
    EXPECT_EQ(Code(w), STATE_IDLE);
  }
}

TEST_F(BuildRepairStatesTest, TheRemoteRepairLinksOnceAndWorksOnEveryFourthTick) {
  const uint32_t w = Spawn(kRemote, 100, 100);
  const uint32_t t = Spawn(kPaid, 180, 100);
  UnitAt(t).hp = 40;
  gPlayerSlots.resourceA[0] = gPlayerSlots.resourceB[0] = 10;
  UnitIssueOrder03(w, t, false);
  Tick(w, 4);  // the start, the two frames to the hit frame, then the link and work
  EXPECT_EQ(Code(w), STATE_REMOTE_REPAIR);
  const std::vector<uint32_t> links = CastEffects(kLinkMagic, w);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(EffectAt(links[0]).state, 2u);  // the repair style
  EXPECT_EQ(EffectAt(links[0]).target, t);
  EXPECT_EQ(UnitAt(w).carry, 1);
  EXPECT_EQ(UnitAt(t).hp, 42);
  Tick(w, 20);
  // Ticks 8, 12, 16 and 20 add 4 * 2 to the 42 reached on tick 4.
  EXPECT_EQ(UnitAt(t).hp, 50);
  EXPECT_EQ(Code(w), STATE_IDLE);
  // The same single effect as before, so later working ticks cast no second link.
  EXPECT_EQ(CastEffects(kLinkMagic, w), links);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 5u);
}

// A target that dies under repair is still in reach: the repair ends where
// the worker stands, its home point recorded, with no walk to the corpse.
TEST_F(BuildRepairStatesTest, ARepairWhoseTargetDiesEndsWhereTheWorkerStands) {
  struct Case {
    uint32_t workerType;
    int ticks;
    uint32_t working;
  };
  // The ordinary worker is at work after one tick, while the remote one needs four to get past its
  // first hit frame and link.
  for (const Case& c : {Case{kWalker, 1, STATE_REPAIR_WORK}, Case{kRemote, 4, STATE_REMOTE_REPAIR}}) {
    SCOPED_TRACE(c.workerType);
    const uint32_t w = Spawn(c.workerType, 100, 100);
    const uint32_t t = Spawn(kWalker, 120, 100);
    UnitAt(t).hp = 10;
    UnitIssueOrder03(w, t, false);
    Tick(w, c.ticks);
    ASSERT_EQ(Code(w), c.working);
    UnitAt(t).life |= LIFE_DEAD;
    // Cleared so that a match with the position below proves the ending wrote the home point.
    UnitAt(w).homeX = UnitAt(w).homeY = 0;
    Tick(w);
    EXPECT_EQ(Code(w), STATE_IDLE);
    EXPECT_EQ(UnitAt(w).homeX, UnitAt(w).x);
    EXPECT_EQ(UnitAt(w).homeY, UnitAt(w).y);
  }
}

TEST_F(BuildRepairStatesTest, LettingGoFreesTheBuildingForAnotherWorker) {
  const uint32_t w = Spawn(kRemote, 100, 100);
  const uint32_t b = Spawn(kHut, 160, 100);
  // The state is set up by hand, with worker and building naming each other, so no cast or walk
  // has to succeed first.
  UnitAt(b).bag[0] = 1;
  UnitAt(b).target = w;
  UnitAt(w).state = STATE_REMOTE_BUILD;
  UnitAt(w).target = b;
  UnitOrderMove(w, 300, 300, false);
  Tick(w);
  EXPECT_EQ(UnitAt(w).pending.code & ORDER_KIND_MASK, REQUEST_MOVE);  // refused while building
  // Written straight into the pending slot in place of the refused move; taking it up releases the
  // building.
  UnitAt(w).pending = {REQUEST_BUILD, b, 0, -1};
  Tick(w);
  EXPECT_EQ(UnitAt(b).target, 0u);
  EXPECT_EQ(Code(w), STATE_IDLE);
}

}  // namespace
