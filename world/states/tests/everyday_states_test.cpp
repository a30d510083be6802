/*
 * Checks the handlers of the everyday unit states (idle, moving, following, stepping aside,
 * wandering, fetching, passing on and using items) by calling them directly. A test spawns units,
 * writes by hand the fields an order would have filled in, calls one handler and reads back the
 * state it stored for the next call. Walks are run by repeating the walk handler up to a limit, so
 * a unit that gets stuck fails an expectation instead of hanging the run. The units, the random
 * seed, the item table and the effect pool are globals that the handlers share, which is why tests
 * reset the ones they touch.
 */
#include <gtest/gtest.h>

#include "world/movement/tests/walk_world.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/movement/unit_move.h"
#include "world/effects/effect_pool.h"
#include "world/orders/order_requests.h"
#include "world/random/game_random.h"
#include "world/states/everyday_states.h"
#include "world/targeting/approx_distance.h"
#include "world/types/weapon_tables.h"

namespace {

class EverydayStatesTest : public WalkWorld {
 protected:
  // Strips the flag bits that share the state word, so that comparisons see the code alone.
  static uint32_t UnitState(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
};

TEST_F(EverydayStatesTest, IdleUnitsLookAroundOnlyOnMultiplesOf32) {
  const uint32_t a = Spawn(kWalker, 300, 300), b = Spawn(kWalker, 302, 300);
  UnitListsRebuild();
  // The units stand 2 points apart, yet with the timer at 3 the overlap goes unnoticed and the
  // timer just counts on to 4.
  UnitAt(a).stateTimer = 3;
  StateIdle(a);
  EXPECT_EQ(UnitState(a), STATE_IDLE);
  EXPECT_EQ(UnitAt(a).stateTimer, 4u);
  EXPECT_TRUE(UnitAt(a).status & STATUS_IDLE);
  // 64 is 2 * 32, so this call looks around. The value on entry decides, not the one counted up
  // afterwards.
  UnitAt(a).stateTimer = 64;
  StateIdle(a);
  EXPECT_EQ(UnitState(a), STATE_STEP_ASIDE);
  EXPECT_EQ(UnitAt(a).target, b);
}

TEST_F(EverydayStatesTest, IdleUnitsFetchItemsInBuildingAttackModeUnlessHeldAway) {
  ItemTableReset();
  gItemCount = 10;
  gItemTable[7].holder = 2;
  const uint32_t object = MapObjectDrop(7, 192, 96);
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.abilities |= ABILITY_ATTACKS;
  StateIdle(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);  // not in building-attack mode
  u.orderFlags = ORDER_FLAG_BUILDING_ATTACK;
  u.life |= LIFE_HOLD_POSITION;
  // The call before moved the timer on. Without this reset the handler would not look around, and
  // the unit would stay idle for the wrong reason.
  u.stateTimer = 0;
  StateIdle(unit);  // held, the item is not at hand: nothing taken up
  EXPECT_EQ(MapObjectAt(object).flags, 0u);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  u.life &= ~LIFE_HOLD_POSITION;
  u.stateTimer = 0;
  StateIdle(unit);
  EXPECT_EQ(UnitState(unit), STATE_PICKUP_START);
  EXPECT_EQ(u.target, object);
  EXPECT_EQ(u.targetX, 192);
  EXPECT_EQ(u.targetY, 96);
  EXPECT_EQ(MapObjectAt(object).flags, MAP_OBJECT_RESERVED);
  EXPECT_EQ(MapObjectAt(object).reservedUnit, unit);
  // A reserved object is not fetched by another unit.
  const uint32_t other = Spawn(kWalker, 130, 100);
  // This unit is nearer to the item, 62 points away in x against 92, and has the same ability and
  // mode, so its staying idle is down to the reservation.
  UnitAt(other).abilities |= ABILITY_ATTACKS;
  UnitAt(other).orderFlags = ORDER_FLAG_BUILDING_ATTACK;
  UnitListsRebuild();
  StateIdle(other);
  EXPECT_EQ(UnitState(other), STATE_IDLE);
  ItemTableReset();
}

TEST_F(EverydayStatesTest, NeutralWanderersDrawTenThenYThenXAndStayOnTheMap) {
  const uint32_t unit = Spawn(kWalker, 16, 500, STATE_IDLE, 8);
  UnitRecord& u = UnitAt(unit);
  u.abilities |= ABILITY_WANDERS;
  u.homeX = 16;
  u.homeY = 500;
  // A seed whose draws wander with an x draw below 64: x = 16 - 96 + 0 or 32.
  uint32_t seed = 1, y = 0, x = 0;
  // Repeats the handler's draws in the handler's order: first one of ten, where 8 means wander,
  // then y, then x. A change to that order or to the bounds in the handler must be made here too.
  for (;; ++seed) {
    gMapHeaderBlock.gameRandom.seed = seed;
    if (GameRandom(10) != 8) continue;
    y = GameRandom(192);
    x = GameRandom(192);
    if (x < 64) break;
  }
  // The search used up the draws of this seed, so it is set again for the handler to meet the same
  // numbers.
  gMapHeaderBlock.gameRandom.seed = seed;
  u.stateTimer = 15;  // the idle length is 16
  // Read after the search, whose own draws must not count.
  const uint32_t draws = Draws();
  StateIdle(unit);
  EXPECT_EQ(UnitState(unit), STATE_WANDER);
  // The draw is cut to a multiple of 32, so y ends between 96 above home and 64 below it: a draw
  // of 100 becomes 96 and gives 500 again.
  EXPECT_EQ(u.targetY, 500 + static_cast<int32_t>(y & ~31u) - 96);
  // 16 - 96 + 0 is -80 and 16 - 96 + 32 is -48. Both lie off the map and are brought back to its
  // edge.
  EXPECT_EQ(u.targetX, 0);
  EXPECT_EQ(u.target, 0u);
  EXPECT_GE(Draws(), draws + 3);
  // Owned units only animate.
  u.state = STATE_IDLE;
  u.owner = 0;
  u.stateTimer = 15;
  StateIdle(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  // Frame 15 was the last of 16, so the count starts over.
  EXPECT_EQ(u.stateTimer, 0u);
}

TEST_F(EverydayStatesTest, AWaitingQueueEndsTheIdleState) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitOrderMove(unit, 500, 500, true);
  ASSERT_EQ(UnitAt(unit).queueCount, 1u);
  StateIdle(unit);
  // The order leaves the queue and becomes the pending one, with its point intact.
  EXPECT_EQ(UnitAt(unit).queueCount, 0u);
  EXPECT_EQ(UnitAt(unit).pending.x, 500);
}

TEST_F(EverydayStatesTest, AMoveToTheOwnPointArrivesNextTickAndEnds) {
  const uint32_t unit = Spawn(kWalker, 200, 208, STATE_MOVE_START);
  UnitRecord& u = UnitAt(unit);
  // The point is 10 and 18 away, near enough to count as reached without a walk.
  u.targetX = 210;
  u.targetY = 190;
  u.orderCode = 1;
  StateMoveStart(unit);
  EXPECT_EQ(UnitState(unit), STATE_MOVE_ARRIVE);
  StateMoveArrive(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  // Home becomes the place where the unit stands, not the point 210, 190 it was sent to.
  EXPECT_EQ(u.homeX, 200);
  EXPECT_EQ(u.homeY, 208);
  // Farther: it walks (state 10) and arrives in state 9.
  u.state = STATE_MOVE_START;
  u.targetX = 400;
  StateMoveStart(unit);
  EXPECT_EQ(UnitState(unit), STATE_MOVE_WALK);
  for (int i = 0; i < 200 && UnitState(unit) == STATE_MOVE_WALK; ++i) StateMoveWalk(unit);
  EXPECT_EQ(UnitState(unit), STATE_MOVE_ARRIVE);
  EXPECT_LT(ApproxDistance(u.x - 400, u.y - 190), 32);
}

TEST_F(EverydayStatesTest, FollowingABuildingWalksThereAndEndsInTheGotoState) {
  const uint32_t hut = Spawn(kHut, 600, 600);
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_FOLLOW_START);
  UnitAt(unit).target = hut;
  UnitAt(unit).targetX = 600;
  UnitAt(unit).targetY = 600;
  StateFollowStart(unit);
  EXPECT_EQ(UnitState(unit), STATE_GOTO_POINT);
  // The building is dropped as a target and just its point is kept, so the walk no longer depends
  // on it.
  EXPECT_EQ(UnitAt(unit).target, 0u);
  EXPECT_TRUE(UnitAt(unit).status & STATUS_CHASING);
}

TEST_F(EverydayStatesTest, FollowersStopWithinAQuarterOfSightAndWalkBeyondThreeQuarters) {
  gUnitTypes[kWalker].sight = 100;  // a quarter 25 counts as 35; three quarters 75
  const uint32_t leader = Spawn(kWalker, 400, 400);
  // 34 away, just inside the 35 at which a follower stops.
  const uint32_t unit = Spawn(kWalker, 434, 400, STATE_FOLLOW_WALK);
  UnitAt(unit).target = leader;
  StateFollowWalk(unit);
  EXPECT_EQ(UnitState(unit), STATE_FOLLOW_WAIT);
  // Between 35 and 75 a follower keeps the state it has. Without that gap it would switch between
  // walking and waiting at each small move of the leader.
  UnitAt(unit).x = 470;  // 70 away: still waits
  StateFollowWait(unit);
  EXPECT_EQ(UnitState(unit), STATE_FOLLOW_WAIT);
  // 76 away, just beyond the 75 at which it sets off again.
  UnitAt(unit).x = 476;
  StateFollowWait(unit);
  EXPECT_EQ(UnitState(unit), STATE_FOLLOW_WALK);
  EXPECT_EQ(UnitAt(unit).targetX, 384);  // the leader's cell
  // A dead leader ends the follow.
  UnitAt(leader).life |= LIFE_DEAD;
  StateFollowWalk(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
}

TEST_F(EverydayStatesTest, OnlyItem27IsUsedAtAPoint) {
  // Item 27 casts magic kind 37 at the unit's point.
  WeaponTablesReset();
  // Empties the pool, so that the counts below start from zero.
  EffectPoolFresh();
  const auto casts = [] {
    uint32_t n = 0;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) n += EffectAt(e).kind == FIRST_MAGIC_EFFECT_KIND + 37;
    return n;
  };
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_USE_ITEM);
  UnitRecord& u = UnitAt(unit);
  u.bag[1] = 12;
  // Bag slots are numbered from 3 in this field: 4 means bag[1], whose item 12 is neither cast nor
  // used up.
  u.carry = 4;
  StateUseItem(unit);
  EXPECT_EQ(casts(), 0u);
  EXPECT_EQ(u.bag[1], 12);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  u.bag[3] = 27;
  u.carry = 9;  // past the bag: its last slot
  u.state = STATE_USE_ITEM;
  u.targetX = 150;
  u.targetY = 160;
  StateUseItem(unit);
  ASSERT_EQ(casts(), 1u);
  EXPECT_EQ(EffectAt(EffectActiveHead()).x, 150);
  EXPECT_EQ(EffectAt(EffectActiveHead()).y, 160);
  EXPECT_EQ(u.bag[3], 0);
  u.carry = 2;  // not a bag slot
  // The slot is filled again so that a cast would be possible. It does not happen because 2 lies
  // below the first bag number.
  u.bag[3] = 27;
  StateUseItem(unit);
  EXPECT_EQ(casts(), 1u);
}

TEST_F(EverydayStatesTest, SteppingAsideMovesAwayAndAsksAnIdleUnitInTheWayToStepAsideInTurn) {
  const uint32_t a = Spawn(kWalker, 300, 300, STATE_STEP_ASIDE), b = Spawn(kWalker, 300, 310);
  UnitAt(a).target = b;
  StateStepAside(a);
  EXPECT_EQ(UnitAt(a).direction, 1u);  // away from b below
  EXPECT_EQ(UnitState(a), STATE_STEPPING);
  // One step is 3 points: from 300 to 297 leaves 13 between the units, which still overlap. From
  // 280 to 277 leaves 33, and the stepping ends.
  StateStepping(a);  // still overlapping its target: it keeps stepping
  EXPECT_EQ(UnitAt(a).y, 297);
  EXPECT_EQ(UnitState(a), STATE_STEPPING);
  UnitAt(a).y = 280;
  StateStepping(a);
  EXPECT_EQ(UnitAt(a).y, 277);
  EXPECT_EQ(UnitState(a), STATE_IDLE);
  // An idle unit in the way on the first frame steps aside in turn.
  const uint32_t c = Spawn(kWalker, 300, 250);
  UnitAt(a).state = STATE_STEPPING;
  UnitAt(a).y = 265;
  UnitAt(a).stateTimer = 7;  // the next frame is 0
  StateStepping(a);
  EXPECT_EQ(UnitState(c), STATE_STEP_ASIDE);
  // The asking unit becomes the target, so the one in the way will step away from it.
  EXPECT_EQ(UnitAt(c).target, a);
  EXPECT_EQ(UnitState(a), STATE_IDLE);
  // On one point the direction is drawn.
  const uint32_t d = Spawn(kWalker, 700, 700, STATE_STEP_ASIDE), e = Spawn(kWalker, 700, 700);
  UnitAt(d).target = e;
  const uint32_t draws = Draws();
  StateStepAside(d);
  EXPECT_EQ(Draws(), draws + 1);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, 8u);
  // The direction follows from the random state at this moment, so a draw added earlier in this
  // test can change the expected 3.
  EXPECT_EQ(UnitAt(d).direction, 3u);
}

TEST_F(EverydayStatesTest, AWandererWalksToItsPointAndGoesIdle) {
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_WANDER, 8);
  UnitRecord& u = UnitAt(unit);
  u.targetX = 228;
  u.targetY = 100;
  // The wander handler carries on a walk but does not begin one, so the test starts it.
  UnitMoveStart(unit);
  int ticks = 0;
  for (; ticks < 200 && UnitState(unit) == STATE_WANDER; ++ticks) StateWander(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  // Rules out a wanderer that goes idle on the first call without having walked.
  EXPECT_GT(ticks, 1);
  EXPECT_LT(ApproxDistance(u.x - 228, u.y - 100), 32);
}

// Items lie on the map and move through the item rules: item 7 may be held
// by anyone and does nothing when applied.
class EverydayItemStatesTest : public EverydayStatesTest {
 protected:
  static constexpr int32_t kItem = 7;
  void SetUp() override {
    EverydayStatesTest::SetUp();
    ItemTableReset();
    gItemCount = 10;
    gItemTable[kItem].holder = 2;
    gItemTable[kItem].useMethod = 1;  // kept in the bag
    gItemTable[kItem].changeUnit = -1;
    // Built once the item entries are filled in, and again in TearDown after the reset, so that no
    // rules for item 7 are left to later tests.
    ItemSumRulesBuild();
    MapObjectsInstallItemHooks();
  }
  void TearDown() override {
    // The hooks are global as well and would stay installed for tests that do not expect them.
    gItemHooks = {};
    ItemTableReset();
    ItemSumRulesBuild();
  }
  static uint32_t Carrier(int32_t x, int32_t y, uint32_t state) {
    const uint32_t unit = Spawn(kWalker, x, y, state);
    UnitAt(unit).abilities |= ABILITY_ITEM_USABLE;
    return unit;
  }
  static int Objects() {
    int n = 0;
    for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0; o = MapObjectAt(o).next) ++n;
    return n;
  }
};

TEST_F(EverydayItemStatesTest, AReservedItemFarAwayIsWalkedToAndTaken) {
  const uint32_t object = MapObjectDrop(kItem, 256, 96);
  const uint32_t unit = Carrier(100, 100, STATE_PICKUP_START);
  UnitRecord& u = UnitAt(unit);
  u.target = object;
  u.targetX = 256;
  u.targetY = 96;
  StatePickupStart(unit);
  ASSERT_EQ(UnitState(unit), STATE_PICKUP_WALK);
  // The walk handler also takes the item on arrival, so the unit goes from walking to idle with no
  // state between.
  for (int i = 0; i < 200 && UnitState(unit) == STATE_PICKUP_WALK; ++i) StatePickupWalk(unit);
  EXPECT_EQ(UnitState(unit), STATE_IDLE);
  EXPECT_EQ(u.bag[0], kItem);
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(u.holdTicks, 2u);
}

TEST_F(EverydayItemStatesTest, AnItemIsDroppedAtThePointOrGivenToTheUnitAfterTheWalk) {
  // Dropped where the target point lies, after a walk there.
  const uint32_t dropper = Carrier(100, 100, STATE_ITEM_START);
  UnitRecord& d = UnitAt(dropper);
  d.bag[0] = kItem;
  d.carry = 3;
  d.targetX = 300;
  d.targetY = 100;
  StateItemStart(dropper);
  ASSERT_EQ(UnitState(dropper), STATE_ITEM_WALK);
  for (int i = 0; i < 300 && UnitState(dropper) == STATE_ITEM_WALK; ++i) StateItemWalk(dropper);
  ASSERT_EQ(UnitState(dropper), STATE_ITEM_USE);
  StateItemUse(dropper);
  EXPECT_EQ(UnitState(dropper), STATE_IDLE);
  EXPECT_EQ(d.bag[0], 0);
  ASSERT_EQ(Objects(), 1);
  // Objects lie on cell corners: 300 is cut to 9 * 32 = 288.
  EXPECT_EQ(MapObjectAt(gMapHeaderBlock.mapObjectActive).x, 288);
  EXPECT_EQ(d.homeX, d.x);

  // Given to a unit within reach at once, and both wait two ticks.
  const uint32_t giver = Carrier(500, 500, STATE_ITEM_START), taker = Carrier(520, 500, STATE_IDLE);
  UnitRecord& g = UnitAt(giver);
  g.bag[1] = kItem;
  g.carry = 4;
  // With a unit as target the same two states hand the item over instead of dropping it.
  g.target = taker;
  g.targetX = 520;
  g.targetY = 500;
  StateItemStart(giver);
  ASSERT_EQ(UnitState(giver), STATE_ITEM_USE);
  StateItemUse(giver);
  EXPECT_EQ(UnitState(giver), STATE_IDLE);
  EXPECT_EQ(g.bag[1], 0);
  EXPECT_EQ(UnitAt(taker).bag[0], kItem);
  EXPECT_EQ(g.holdTicks, 2u);

  // A receiver that walked off is followed from the point where it stood.
  const uint32_t chaser = Carrier(100, 600, STATE_ITEM_WALK), runner = Carrier(400, 600, STATE_IDLE);
  UnitRecord& c = UnitAt(chaser);
  c.bag[0] = kItem;
  c.carry = 3;
  c.target = runner;
  // The walk heads for the old place at 200 while the receiver already stands at 400. On arrival
  // the handler finds it out of reach and aims both points at where it is now.
  c.targetX = c.orderX = 200;
  c.targetY = c.orderY = 600;
  UnitMoveStart(chaser);
  for (int i = 0; i < 200 && UnitAt(chaser).targetX == 200; ++i) StateItemWalk(chaser);
  EXPECT_EQ(UnitState(chaser), STATE_ITEM_WALK);
  EXPECT_EQ(c.targetX, 400);
  EXPECT_EQ(c.orderX, 400);
  for (int i = 0; i < 300 && UnitState(chaser) == STATE_ITEM_WALK; ++i) StateItemWalk(chaser);
  ASSERT_EQ(UnitState(chaser), STATE_ITEM_USE);
  StateItemUse(chaser);
  EXPECT_EQ(UnitAt(runner).bag[0], kItem);
}

TEST_F(EverydayStatesTest, AnItemUseFarAwayWalksToThePointFirst) {
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_USE_ITEM_START);
  UnitRecord& u = UnitAt(unit);
  u.targetX = 320;
  u.targetY = 100;
  // A leftover count, which has to be cleared by the time the use state begins.
  u.stateTimer = 5;
  StateUseItemStart(unit);
  EXPECT_EQ(u.orderX, 320);
  ASSERT_EQ(UnitState(unit), STATE_USE_ITEM_WALK);
  for (int i = 0; i < 300 && UnitState(unit) == STATE_USE_ITEM_WALK; ++i) StateUseItemWalk(unit);
  EXPECT_EQ(UnitState(unit), STATE_USE_ITEM);
  EXPECT_EQ(u.stateTimer, 0u);
  // The point must outlast the walk, because the use state casts there.
  EXPECT_EQ(u.targetX, 320);
  EXPECT_LT(ApproxDistance(u.x - 320, u.y - 100), 32);
  // At hand it goes straight to the use.
  const uint32_t near = Spawn(kWalker, 500, 500, STATE_USE_ITEM_START);
  UnitAt(near).targetX = 510;
  UnitAt(near).targetY = 500;
  StateUseItemStart(near);
  EXPECT_EQ(UnitState(near), STATE_USE_ITEM);
}

}  // namespace
