/*
 * Checks what a building does in one tick: healing and countdowns, training with its queue and
 * supply limits, refunds on death, avatar units and the end of the mana building. The fixture sets
 * small costs and build times, and Hut places a finished building for a test to give orders to or
 * put straight into a state. Time then passes either through WorldUpdate or through BuildingTick
 * alone, which leaves the map's tick where the test put it. Results are read back from the unit
 * records, the players' resources, the map header's counts and the message lines gathered in
 * gTickLines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/buildings/avatar_units.h"
#include "world/buildings/building_tick.h"
#include "world/movement/tests/walk_world.h"
#include "world/orders/order_requests.h"
#include "world/update/player_counts.h"
#include "world/update/world_update.h"

namespace {

// Kept at namespace scope because the hook that fills it is a lambda without captures; SetUp
// empties it so no test sees another's lines.
std::vector<int32_t> gTickLines;

class BuildingTickTest : public WalkWorld {
 protected:
  static constexpr uint32_t kSoldier = 4, kManaBuilding = 125;

  void SetUp() override {
    WalkWorld::SetUp();
    gTickLines.clear();
    // One test installs an avatar entry hook in this global, so it is cleared here to keep later
    // tests without avatar entries.
    gAvatarHooks = {};
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gTickLines.push_back(line); };
    SetWalker(kSoldier, MOVE_CLASS_LAND, 3);
    for (uint32_t t : {kWalker, kSoldier}) {
      gUnitTypes[t].foodUsed = 2;
      gUnitTypes[t].buildTime = 3;
      gUnitTypes[t].berryCost = 50;
      gUnitTypes[t].waterCost = 20;
      gUnitTypes[t].hp = 40;
    }
    // Differs from the walker's 3, so the two units finish after different numbers of ticks.
    gUnitTypes[kSoldier].buildTime = 5;
    UnitTypeRecord& hut = gUnitTypes[kHut];
    // For a building this is the supply it provides: one hut carries five walkers at 2 each.
    hut.foodUsed = 10;
    hut.exitY = 64;
    hut.gridWidth = hut.gridHeight = 2;
    hut.berryCost = 10;
    hut.hp = 200;
    hut.buildTime = 100;
    // A copy, so it has to follow the last change to the hut's record.
    gUnitTypes[kManaBuilding] = hut;
    gMapHeaderBlock.supplyCap[0] = 100;
  }

  // A finished building that rallies to itself.
  static uint32_t Hut(uint32_t state = STATE_IDLE, uint32_t owner = 0, uint32_t type = kHut) {
    const uint32_t b = Spawn(type, 320, 320, state, owner);
    UnitAt(b).rallyUnit = b;
    UnitAt(b).hp = UnitAt(b).maxHp = 200;
    return b;
  }

  // Counts everything below the building types on the live list, so walkers a test spawned itself
  // are included along with those a building made.
  static uint32_t Trained() {
    uint32_t n = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) n += UnitAt(u).type < kHut;
    return n;
  }
};

TEST_F(BuildingTickTest, TheBusyPeriodStopsRegenerationAndEveryCountdown) {
  gUnitTypes[kHut].selfHeal = 1;
  const uint32_t b = Hut();
  UnitRecord& r = UnitAt(b);
  r.hp = 100;
  r.stateParam = 1;
  r.flashTimer = 5;
  r.busyTicks = 3;
  r.bag[3] = 7;
  // Direct calls never advance the tick, so each of the calls below would heal if the busy period
  // let it.
  gMapHeaderBlock.tick = 0;  // a regeneration tick
  for (int i = 0; i < 30; ++i) BuildingTick(b);
  EXPECT_EQ(r.stateParam, 1u);
  EXPECT_EQ(r.workX, 30);
  // The 31st call only ends the period and resets its counter; healing and the timers resume with
  // the 32nd. There bag[3] counts up while the other two count down.
  BuildingTick(b);
  EXPECT_EQ(r.stateParam, 0u);
  EXPECT_EQ(r.workX, 0);
  EXPECT_EQ(r.hp, 100);
  EXPECT_EQ(r.flashTimer, 5u);
  EXPECT_EQ(r.busyTicks, 3u);
  EXPECT_EQ(r.bag[3], 7);
  BuildingTick(b);
  EXPECT_EQ(r.hp, 101);
  EXPECT_EQ(r.flashTimer, 4u);
  EXPECT_EQ(r.busyTicks, 2u);
  EXPECT_EQ(r.bag[3], 8);
}

TEST_F(BuildingTickTest, ASupplyShortageIsAnnouncedOnceUntilAUnitIsMade) {
  // The tribe is added to the line for missing supply, which gives the NO_SUPPLY_LINE + 2 expected
  // at the end.
  gPlayerSlots.tribes[0] = 2;
  gMapHeaderBlock.supplyCap[0] = 10;
  const uint32_t b = Hut();
  for (int i = 0; i < 5; ++i) Spawn(kWalker, 64 + 40 * i, 64);  // supply used 10
  // The five walkers use 10 and a sixth needs 2 more, so 12 stands against a cap of 10.
  UnitOrderTrain(b, kWalker, false);
  for (int i = 0; i < 3; ++i) WorldUpdate();
  EXPECT_EQ(UnitAt(b).state, STATE_TRAIN_START);
  EXPECT_EQ(gTickLines, (std::vector<int32_t>{SUPPLY_CAP_LINE}));
  gMapHeaderBlock.supplyCap[0] = 100;  // now short of supply provided: one flag for both
  for (int i = 0; i < 3; ++i) WorldUpdate();
  EXPECT_EQ(UnitAt(b).state, STATE_TRAIN_START);
  EXPECT_EQ(gTickLines, (std::vector<int32_t>{SUPPLY_CAP_LINE}));
  gUnitTypes[kHut].foodUsed = 20;  // room for one more
  for (int i = 0; i < 3; ++i) WorldUpdate();
  // The five spawned walkers and the one just trained; making it also clears the shortage mark in
  // bag[2].
  EXPECT_EQ(Trained(), 6u);
  EXPECT_EQ(UnitAt(b).bag[2], 0);
  // Supply provided falls back to 10 while 12 is in use, so the next order is short again and,
  // with the mark cleared, is announced anew.
  gUnitTypes[kHut].foodUsed = 10;
  UnitOrderTrain(b, kWalker, false);
  for (int i = 0; i < 3; ++i) WorldUpdate();
  EXPECT_EQ(gTickLines, (std::vector<int32_t>{SUPPLY_CAP_LINE, NO_SUPPLY_LINE + 2}));
}

// The shortage mark is shared world state (the checksums sum it): every
// machine sets it alike, whoever plays there; only the owner's machine
// announces it.
TEST_F(BuildingTickTest, TheShortageMarkIsTheSameOnEveryMachine) {
  struct Case {
    uint32_t localPlayer;
    size_t lines;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{9, 0}}) {
    SCOPED_TRACE(c.localPlayer);
    // Each case needs a fresh world, but the framework also calls SetUp before the first and
    // TearDown after the last, so both must bear running twice in a row.
    SetUp();
    gPlayerSlots.userPlayer = c.localPlayer;
    gMapHeaderBlock.supplyCap[0] = 10;
    const uint32_t b = Hut();
    for (int i = 0; i < 5; ++i) Spawn(kWalker, 64 + 40 * i, 64);
    UnitOrderTrain(b, kWalker, false);
    for (int i = 0; i < 3; ++i) WorldUpdate();
    EXPECT_EQ(UnitAt(b).bag[2], 1);
    EXPECT_EQ(gTickLines.size(), c.lines);
    TearDown();
  }
}

TEST_F(BuildingTickTest, ACompletionTakesTheNextRequestInTheSameUpdate) {
  gUnitTypes[kWalker].buildTime = 1;
  const uint32_t b = Hut();
  UnitOrderTrain(b, kWalker, false);
  UnitOrderTrain(b, kWalker, true);
  UnitOrderTrain(b, kSoldier, true);
  WorldUpdate();
  EXPECT_EQ(Trained(), 2u);  // both walkers: each completion ran the tick again
  EXPECT_EQ(UnitAt(b).state, STATE_TRAINING);
  EXPECT_EQ(UnitAt(b).target, kSoldier);
  // The soldier has already had the first of its 5 ticks within the update that finished both
  // walkers.
  EXPECT_EQ(UnitAt(b).stateTimer, 1u);
}

TEST_F(BuildingTickTest, DestroyingATrainingBuildingRefundsCostAOfWhatItTrainsAndHasQueued) {
  const uint32_t b = Hut();
  UnitOrderTrain(b, kWalker, false);
  UnitOrderTrain(b, kSoldier, true);
  UnitOrderTrain(b, kWalker, true);
  // Refreshes the player counts by hand, since this test ticks the building directly instead of
  // running WorldUpdate.
  RecountPlayerUnits();
  BuildingTick(b);
  ASSERT_EQ(UnitAt(b).state, STATE_TRAINING);
  UnitKill(b);
  BuildingTick(b);
  EXPECT_NE(UnitAt(b).life & LIFE_DEAD, 0u);
  // Two walkers and a soldier at 50 each make 150; their 20 of the second resource is not given
  // back.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 150u);
  EXPECT_EQ(gPlayerSlots.resourceB[0], 0u);
  EXPECT_EQ(gMapHeaderBlock.buildingsLost[0], 1);
}

TEST_F(BuildingTickTest, ABuildingUnderConstructionRefundsThreeQuartersOnlyWhenItsOwnerCancelsIt) {
  for (const int32_t carry : {1, 0}) {
    gPlayerSlots.resourceA[0] = 0;
    const uint32_t b = Hut();
    // bag[0] of 1 marks the building as unfinished, and carry tells a cancelled one from one that
    // was destroyed. Three quarters of its cost of 10 is 7.5, which comes out as 8. Neither death
    // counts as a lost building.
    UnitAt(b).bag[0] = 1;
    UnitAt(b).carry = carry;
    UnitKill(b);
    BuildingTick(b);
    EXPECT_EQ(gPlayerSlots.resourceA[0], carry != 0 ? 8u : 0u);
    EXPECT_EQ(gMapHeaderBlock.buildingsLost[0], 0);
  }
}

TEST_F(BuildingTickTest, ATrainedUnitWithoutRoomRefundsBothCostsAndTheQueueGoesOn) {
  // With every cell blocked, the finished walker has nowhere to appear.
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) Block(x, y);
  const uint32_t b = Hut();
  UnitOrderTrain(b, kWalker, false);
  UnitOrderTrain(b, kSoldier, true);
  // The third update completes the walker, pays back 50 and 20, and starts the soldier at once.
  for (int i = 0; i < 3; ++i) WorldUpdate();
  EXPECT_EQ(Trained(), 0u);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 50u);
  EXPECT_EQ(gPlayerSlots.resourceB[0], 20u);
  EXPECT_EQ(gTickLines, (std::vector<int32_t>{NO_ROOM_LINE}));
  EXPECT_EQ(UnitAt(b).state, STATE_TRAINING);
  EXPECT_EQ(UnitAt(b).target, kSoldier);
}

TEST_F(BuildingTickTest, ProductionNamingNothingItCanMakeEndsWithoutARefund) {
  struct Case {
    uint32_t state, target;
    int32_t targetY;
    uint32_t owner;
  };
  // A nonzero targetY asks for an avatar unit, counted from one; with no entry hook installed, the
  // request for number 3 finds nothing. The other rows use a target, number or owner that
  // production cannot serve.
  const Case cases[] = {
      {STATE_TRAIN_START, 200, 0, 0},   {STATE_TRAINING, 170, 0, 0},   {STATE_TRAIN_START, kWalker, 9, 0},
      {STATE_TRAIN_START, kWalker, 3, 0}, {STATE_TRAIN_START, kWalker, 0, 25}, {STATE_TRAINING, kWalker, -1, 0},
      {STATE_RESEARCH_START, 99, 0, 0}, {STATE_RESEARCH, 64, 0, 0},  {STATE_ITEM_MAKE_START, 149, 0, 0},
      {STATE_ITEM_MAKING, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const uint32_t b = Hut(c.state, c.owner);
    UnitAt(b).target = c.target;
    UnitAt(b).targetY = c.targetY;
    BuildingTick(b);
    EXPECT_EQ(UnitAt(b).state, STATE_IDLE) << c.state << " " << c.target << " " << c.targetY;
    // Killing the building afterwards shows that the abandoned production left nothing behind to
    // refund.
    UnitKill(b);
    BuildingTick(b);
    EXPECT_EQ(gPlayerSlots.resourceA[0], 0u);
  }
}

TEST_F(BuildingTickTest, AnAvatarUnitTakesItsEntryAndOnlyOneOfEachSlotLives) {
  gAvatarHooks.entry = [](int32_t p, int32_t s, AvatarUnit& out) {
    if (p != 0 || s != 1) return false;
    out = {};
    std::strcpy(out.name, "Rook");
    out.type = static_cast<int32_t>(kWalker);
    out.maxHp = 77;
    out.maxMp = 16;
    out.level = 2;
    return true;
  };
  gWorldGameHooks.unitNameAdd = [](const char*) { return 5; };
  const uint32_t b = Hut(STATE_TRAIN_START);
  UnitAt(b).target = kWalker;
  UnitAt(b).targetY = 2;
  RecountPlayerUnits();
  // The added 2 x 3 / 10 rounds down to 0, so three ticks finish the unit.
  for (int i = 0; i < 3; ++i) BuildingTick(b);  // 3 + 2 x 3 / 10 ticks
  // A newly made unit stands at the head of the live list, which the last check relies on to show
  // that no second one appeared.
  const uint32_t a = gMapHeaderBlock.unitLive;
  ASSERT_EQ(UnitAt(a).type, kWalker);
  EXPECT_EQ(UnitAt(a).maxHp, 77);
  EXPECT_EQ(UnitAt(a).mp, 6);
  EXPECT_EQ(UnitAt(a).level, 2);
  EXPECT_EQ(UnitAt(a).nameIndex, 5);
  // The status bits hold the number as requested, 2, while the hook was asked for slot 1.
  EXPECT_EQ((UnitAt(a).status & STATUS_AVATAR_SLOT) >> 18, 2u);
  UnitRecord& r = UnitAt(b);
  // Repeats the request while the first unit lives; it must end idle without making another.
  r.state = STATE_TRAIN_START;
  r.targetY = 2;
  BuildingTick(b);
  EXPECT_EQ(r.state, STATE_IDLE);
  EXPECT_EQ(gMapHeaderBlock.unitLive, a);
}

TEST_F(BuildingTickTest, TheManaBuildingDiesOnceItsMagicPointsAreSpent) {
  for (const int32_t mp : {2, 1, 0, -5}) {
    const uint32_t b = Hut(STATE_IDLE, 0, kManaBuilding);
    UnitAt(b).mp = mp;
    gMapHeaderBlock.tick = 64;
    BuildingTick(b);
    // With 2 points the building outlives this tick; 1, 0 and -5 each set the kill request bit in
    // its state.
    EXPECT_EQ((UnitAt(b).state & STATE_KILL_REQUEST) != 0, mp <= 1) << mp;
  }
}

// Unlike production that cannot be carried out, an unknown state is left as it is and not turned
// to idle.
TEST_F(BuildingTickTest, AStateWithoutBuildingBehaviourDoesNothing) {
  const uint32_t b = Hut(5000);
  UnitAt(b).target = 12345;
  BuildingTick(b);
  EXPECT_EQ(UnitAt(b).state, 5000u);
  EXPECT_EQ(UnitAt(b).target, 12345u);
}

}  // namespace
