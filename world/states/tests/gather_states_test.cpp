#include <gtest/gtest.h>

#include <algorithm>

#include "world/effects/effect_pool.h"
#include "world/map/resource_reservations.h"
#include "world/orders/order_requests.h"
#include "world/states/gather_states.h"
#include "world/states/tests/cast_effects.h"
#include "world/states/tests/economy_world.h"
#include "world/state/player_setup_block.h"
#include "world/types/weapon_tables.h"

namespace {

class GatherStatesTest : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    EffectPoolFresh();
  }
  // The remote worker's magic: the carrier of a load (with its casting flash)
  // and the beam to the resource.
  static constexpr int32_t kCarrierMagic = 38, kBeamMagic = 44;

  // A worker at (x, y) in `state`, gathering from cell (cx, cy).
  static uint32_t WorkerAt(int32_t x, int32_t y, uint32_t state, int32_t cx, int32_t cy, uint32_t type = kWalker) {
    const uint32_t w = Spawn(type, x, y, state);
    UnitAt(w).workX = cx * 32 + 31;
    UnitAt(w).workY = cy * 32 + 15;
    return w;
  }
  // A worker of owner 0 at (x, y) given a gather order at the point.
  static uint32_t Gatherer(int32_t x, int32_t y, int32_t px, int32_t py, uint32_t type = kWalker) {
    const uint32_t w = Spawn(type, x, y);
    UnitIssueOrder07(w, px, py, false);
    return w;
  }
};

TEST_F(GatherStatesTest, TheRightHalfOfATwoCellResourceIsGatheredFromItsLeftCell) {
  Objects(10, 6) = Resource(500);
  Objects(11, 6) = Resource(500) | OBJECT_RIGHT_CELL;
  for (const uint32_t type : {kWalker, kRemote}) {
    const uint32_t w = Spawn(type, 100, 100, type == kWalker ? STATE_GATHER_START : STATE_REMOTE_GATHER_START);
    UnitAt(w).targetX = 11 * 32 + 5;
    UnitAt(w).targetY = 6 * 32 + 20;
    if (type == kWalker) StateGatherStart(w);
    else StateRemoteGatherStart(w);
    EXPECT_EQ(UnitAt(w).workX, 10 * 32 + 31) << type;
    EXPECT_EQ(UnitAt(w).workY, 6 * 32 + 15) << type;
    EXPECT_EQ(UnitAt(w).status & 7u, STATUS_BERRIES) << type;  // heading for the resource
  }
}

TEST_F(GatherStatesTest, AWorkerHarvestsCarriesTwelvePlusTheBonusHomeAndComesBack) {
  const uint32_t home = Spawn(kMainBuilding, 64, 64, 0);
  Objects(12, 4) = Resource(100);
  gMapHeaderBlock.upgradeBonus[10][0][kWalker] = 3;
  const uint32_t w = Gatherer(200, 100, 12 * 32 + 4, 4 * 32 + 4);
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_HARVEST));
  EXPECT_NE(Objects(12, 4) & OBJECT_RESERVED, 0u);
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_RETURN));
  EXPECT_EQ(UnitAt(w).carry, 15);
  EXPECT_EQ(AmountAt(12, 4), 85);
  EXPECT_EQ(Objects(12, 4) & OBJECT_RESERVED, 0u);
  EXPECT_EQ(UnitAt(w).target, home);
  EXPECT_TRUE(UnitAt(w).status & STATUS_LOADED);
  const uint32_t before = gPlayerSlots.resourceA[0];
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_DROP));
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_TO_RESOURCE));
  EXPECT_EQ(gPlayerSlots.resourceA[0], before + 15);
  EXPECT_EQ(gMapHeaderBlock.resourcesGathered[0], 15);
  EXPECT_FALSE(UnitAt(w).status & STATUS_LOADED);
  // The cycle goes on with the next load.
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_HARVEST));
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_RETURN));
  EXPECT_EQ(AmountAt(12, 4), 70);
}

TEST_F(GatherStatesTest, TheLastLoadIsWhatIsLeftAndTheResourceGoesWithBothCells) {
  Spawn(kMainBuilding, 64, 64, 0);
  Objects(12, 4) = Resource(5);
  Objects(13, 4) = Resource(5) | OBJECT_RIGHT_CELL;
  const uint32_t w = Gatherer(200, 100, 13 * 32 + 4, 4 * 32 + 4);
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_RETURN));
  EXPECT_EQ(UnitAt(w).carry, 5);
  EXPECT_EQ(Objects(12, 4), 0u);
  EXPECT_EQ(Objects(13, 4), 0u);
}

TEST_F(GatherStatesTest, WithoutAMainBuildingTheWorkerEndsItsOrderKeepingItsLoad) {
  Objects(12, 4) = Resource(100);
  const uint32_t w = Gatherer(200, 100, 12 * 32 + 4, 4 * 32 + 4);
  ASSERT_TRUE(StepUntil(w, STATE_GATHER_HARVEST));
  ASSERT_TRUE(StepUntil(w, STATE_IDLE));
  EXPECT_EQ(UnitAt(w).carry, 12);
  EXPECT_TRUE(UnitAt(w).status & STATUS_LOADED);
  EXPECT_EQ(AmountAt(12, 4), 88);
  // A later gather order delivers that load first.
  const uint32_t home = Spawn(kMainBuilding, 64, 64, 0);
  UnitIssueOrder07(w, 12 * 32 + 4, 4 * 32 + 4, false);
  Step();
  EXPECT_EQ(State(w), STATE_GATHER_RETURN);
  EXPECT_EQ(UnitAt(w).target, home);
  EXPECT_EQ(UnitAt(w).workX, 12 * 32 + 31);
}

TEST_F(GatherStatesTest, ASecondWorkerWaitsTestingEverySecondTickOrTakesTheNextFreeCell) {
  Objects(12, 4) = Resource(100);
  const uint32_t first = WorkerAt(12 * 32 + 10, 4 * 32 + 15, STATE_GATHER_TO_RESOURCE, 12, 4);
  StateGatherToResource(first);
  ASSERT_EQ(State(first), STATE_GATHER_HARVEST);
  ASSERT_NE(Objects(12, 4) & OBJECT_RESERVED, 0u);

  // No other resource: the second waits.
  const uint32_t second = WorkerAt(12 * 32 + 40, 4 * 32 + 15, STATE_GATHER_TO_RESOURCE, 12, 4);
  UnitRecord& s = UnitAt(second);
  StateGatherToResource(second);
  ASSERT_EQ(State(second), STATE_GATHER_WAIT);
  EXPECT_EQ(s.carry, 0);
  s.stateTimer = 4;
  StateGatherWait(second);  // even: tests, still held, animates
  EXPECT_EQ(State(second), STATE_GATHER_WAIT);
  EXPECT_EQ(s.stateTimer, 5u);
  ASSERT_TRUE(ReleaseResourceCell(first));
  StateGatherWait(second);  // odd: only animates, the free cell is not seen
  EXPECT_EQ(State(second), STATE_GATHER_WAIT);
  EXPECT_EQ(s.stateTimer, 6u);
  StateGatherWait(second);  // even: takes the cell
  EXPECT_EQ(State(second), STATE_GATHER_HARVEST);
  EXPECT_NE(Objects(12, 4) & OBJECT_RESERVED, 0u);

  // With a free cell in the ring the next worker goes there instead.
  Objects(14, 5) = Resource(100);
  Objects(10, 6) = Resource(100);
  const uint32_t third = WorkerAt(12 * 32 + 40, 4 * 32 + 15, STATE_GATHER_TO_RESOURCE, 12, 4);
  StateGatherToResource(third);
  EXPECT_EQ(State(third), STATE_GATHER_TO_RESOURCE);
  EXPECT_EQ(UnitAt(third).workX, 14 * 32 + 31);  // distance 2 comes before (10, 6)'s row
  EXPECT_EQ(UnitAt(third).workY, 5 * 32 + 15);
}

TEST_F(GatherStatesTest, ARemoteWorkerWaitsInReachOfAHeldCellAndHarvestsOnceItIsFree) {
  Objects(10, 4) = Resource(100) | OBJECT_RESERVED;
  const uint32_t w = WorkerAt(10 * 32 + 40, 4 * 32 + 60, STATE_REMOTE_TO_RESOURCE, 10, 4, kRemote);
  UnitAt(w).carry = 9;
  StateRemoteToResource(w);
  EXPECT_EQ(State(w), STATE_REMOTE_WAIT);
  EXPECT_EQ(UnitAt(w).carry, 0);
  UnitAt(w).stateTimer = 2;
  StateRemoteWait(w);
  EXPECT_EQ(State(w), STATE_REMOTE_WAIT);
  Objects(10, 4) &= ~OBJECT_RESERVED;
  StateRemoteWait(w);  // odd
  EXPECT_EQ(State(w), STATE_REMOTE_WAIT);
  StateRemoteWait(w);
  EXPECT_EQ(State(w), STATE_REMOTE_HARVEST);
  // A gone cell with another in the ring: the worker starts there next tick.
  Objects(10, 4) = 0;
  Objects(12, 6) = Resource(100);
  UnitAt(w).state = STATE_REMOTE_TO_RESOURCE;
  ASSERT_TRUE(ReleaseResourceCell(w));
  StateRemoteToResource(w);
  EXPECT_EQ(State(w), STATE_REMOTE_GATHER_START);
  EXPECT_EQ(UnitAt(w).targetX, 12 * 32);
}

TEST_F(GatherStatesTest, AWaitWithoutAnIdleAnimationStillTestsEverySecondTick) {
  gUnitTypes[kWalker].aniLength[0] = 0;
  Objects(12, 4) = Resource(100) | OBJECT_RESERVED;
  const uint32_t w = WorkerAt(12 * 32 + 20, 4 * 32 + 15, STATE_GATHER_WAIT, 12, 4);
  UnitAt(w).stateTimer = 1;
  StateGatherWait(w);
  StateGatherWait(w);
  EXPECT_EQ(UnitAt(w).stateTimer, 3u);
  Objects(12, 4) &= ~OBJECT_RESERVED;
  StateGatherWait(w);
  StateGatherWait(w);
  EXPECT_EQ(State(w), STATE_GATHER_HARVEST);
}

TEST_F(GatherStatesTest, AGoneResourceSendsTheWorkerToTheNextOneOrEndsTheOrder) {
  const uint32_t w = WorkerAt(12 * 32 + 20, 4 * 32 + 15, STATE_GATHER_TO_RESOURCE, 12, 4);
  Objects(15, 4) = Resource(100);
  StateGatherToResource(w);
  EXPECT_EQ(State(w), STATE_GATHER_TO_RESOURCE);
  EXPECT_EQ(UnitAt(w).workX, 15 * 32 + 31);
  Objects(15, 4) = 0;
  UnitAt(w).x = 15 * 32 + 20;
  StateGatherToResource(w);
  EXPECT_EQ(State(w), STATE_IDLE);
}

// The effects of a cast or flash as the casting rules make them: taken from
// the pool with the magic kind and the caster, nothing else set.
uint32_t MakeEffect(int32_t kind, uint32_t unit) {
  uint32_t e = 0;
  if (!EffectAlloc(e)) return 0;
  EffectAt(e) = EffectRecord{};
  EffectAt(e).kind = FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(kind);
  EffectAt(e).source = unit;
  EffectAt(e).lastDistance = 0xFFFFFFFF;
  return e;
}

TEST_F(GatherStatesTest, TheRemoteWorkerHarvests62TicksALoadAndStartsTheNextAfterDelivery) {
  gMagicTable[kCarrierMagic].startFrames = 2;  // the carrier shows a casting flash
  const uint32_t home = Spawn(kMainBuilding, 64, 64, 0);
  Objects(10, 4) = Resource(100);
  const uint32_t w = Gatherer(10 * 32 + 40, 4 * 32 + 60, 10 * 32 + 4, 4 * 32 + 4, kRemote);
  ASSERT_TRUE(StepUntil(w, STATE_REMOTE_HARVEST, 10));
  const int32_t x = UnitAt(w).x, y = UnitAt(w).y;  // in reach: it does not walk
  int harvestTicks = 0;
  while (State(w) == STATE_REMOTE_HARVEST && harvestTicks < 200) {
    // A hold's last tick runs the handler again.
    const bool held = (UnitAt(w).state & STATE_HOLD_RUNS) && UnitAt(w).holdTicks > 1;
    Step();
    if (!held) ++harvestTicks;
  }
  EXPECT_EQ(harvestTicks, REMOTE_HARVEST_TICKS);
  ASSERT_EQ(State(w), STATE_REMOTE_SEND);
  // Two casting flashes and the carrier, which the worker keeps.
  const std::vector<uint32_t> beams = CastEffects(kBeamMagic, w), carriers = CastEffects(kCarrierMagic, w);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(EffectAt(beams[0]).state, 1u);
  ASSERT_EQ(carriers.size(), 3u);
  const uint32_t carrier = static_cast<uint32_t>(UnitAt(w).carry);
  EXPECT_NE(std::find(carriers.begin(), carriers.end(), carrier), carriers.end());
  EXPECT_EQ(std::count_if(carriers.begin(), carriers.end(),
                          [](uint32_t e) { return EffectAt(e).state == EFFECT_START_PHASE; }),
            2);
  EXPECT_EQ(EffectAt(carrier).value, 12);
  EXPECT_EQ(UnitAt(w).target, home);
  EXPECT_EQ(AmountAt(10, 4), 88);
  EXPECT_EQ(Objects(10, 4) & OBJECT_RESERVED, 0u);
  // While the load flies the worker waits.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(State(w), STATE_REMOTE_SEND);
  EXPECT_EQ(AmountAt(10, 4), 88);
  EXPECT_EQ(UnitAt(w).x, x);
  EXPECT_EQ(UnitAt(w).y, y);
  // Delivered: the next load starts.
  EffectAt(carrier).source = 0;
  EffectFree(carrier);
  Step();
  EXPECT_EQ(State(w), STATE_REMOTE_GATHER_START);
  Step();
  EXPECT_EQ(State(w), STATE_REMOTE_HARVEST);
  EXPECT_NE(Objects(10, 4) & OBJECT_RESERVED, 0u);
}

TEST_F(GatherStatesTest, ACarrierThatLeftThePoolReadsAsDelivered) {
  Objects(10, 4) = Resource(100);
  const uint32_t w = WorkerAt(10 * 32 + 40, 4 * 32 + 60, STATE_REMOTE_SEND, 10, 4, kRemote);
  UnitRecord& u = UnitAt(w);
  const uint32_t carrier = MakeEffect(38, w);
  EffectFree(carrier);  // released while still naming the worker
  for (const int32_t stored : {static_cast<int32_t>(carrier), 0, 7, -168, 512 * 168}) {
    u.state = STATE_REMOTE_SEND;
    u.carry = stored;
    StateRemoteSend(w);
    EXPECT_EQ(State(w), STATE_REMOTE_GATHER_START) << stored;
  }
}

TEST_F(GatherStatesTest, TheHitFrameMarksOnlyEffectsThatWereMade) {
  // The flash succeeds without an effect (the kind shows none), and the beam
  // costs mana the worker does not have: an effect made before keeps its
  // fields.
  gMagicTable[kBeamMagic].mpCost = 1;
  const uint32_t w = Spawn(kRemote, 300, 300, STATE_REMOTE_HARVEST);
  const uint32_t other = MakeEffect(38, w);
  UnitAt(w).stateTimer = 3;  // + 2 is the hit frame 5
  StateRemoteHarvest(w);
  EXPECT_EQ(CastEffects(kCarrierMagic, w), std::vector<uint32_t>{other});
  EXPECT_TRUE(CastEffects(kBeamMagic, w).empty());
  EXPECT_EQ(EffectAt(other).lastDistance, 0xFFFFFFFFu);
  EXPECT_EQ(EffectAt(other).x, 0);
  EXPECT_EQ(EffectAt(other).state, 0u);
  EXPECT_EQ(UnitAt(w).stateTimer, 4u);
  StateRemoteHarvest(w);  // one frame before the hit frame the animation holds
  EXPECT_EQ(UnitAt(w).stateTimer, 4u);
}

TEST_F(GatherStatesTest, AFailedCarrierCastEndsTheOrderAtTheNextTick) {
  gMagicTable[kCarrierMagic].mpCost = 1;  // more mana than the worker has
  Spawn(kMainBuilding, 64, 64, 0);
  Objects(10, 4) = Resource(100);
  const uint32_t w = WorkerAt(10 * 32 + 40, 4 * 32 + 60, STATE_REMOTE_HARVEST, 10, 4, kRemote);
  ReserveResourceCell(w);
  UnitAt(w).stateTimer = 20;
  UnitAt(w).carry = REMOTE_HARVEST_TICKS - 1;
  StateRemoteHarvest(w);
  EXPECT_EQ(State(w), STATE_REMOTE_HARVEST);
  EXPECT_EQ(Objects(10, 4) & OBJECT_RESERVED, 0u);
  StateRemoteHarvest(w);
  EXPECT_EQ(State(w), STATE_IDLE);
}

}  // namespace
