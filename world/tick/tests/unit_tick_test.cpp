/*
 * Drives single units through their tick by hand and checks the unit record, the header block's
 * counters and the hooks called. Each test spawns units in the walking world, sets fields
 * directly, picks a tick number and calls UnitTick or one of its helpers. The tick number matters
 * because healing, mana, lifetime and upkeep run only on certain multiples of it. Several tests
 * carry state from one step to the next, so their steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/movement/tests/walk_world.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/tick/unit_tick.h"

namespace {

// The hooks are lambdas without captures, so they record into file-level lists, which SetUp
// empties for each test.
std::vector<uint32_t> gSelectionRemoved, gDeathSounds, gSummonSounds;

class UnitTickTest : public WalkWorld {
 protected:
  void SetUp() override {
    WalkWorld::SetUp();
    gSelectionRemoved.clear();
    gDeathSounds.clear();
    gSummonSounds.clear();
    gWorldGameHooks.selectionRemove = [](uint32_t u) { gSelectionRemoved.push_back(u); };
    gWorldGameHooks.playUnitSoundSlot4 = [](uint32_t u) { gDeathSounds.push_back(u); };
    gWorldGameHooks.unitSoundHookA = [](uint32_t u) { gSummonSounds.push_back(u); };
  }
  // UnitRegenerate reads the tick but does not advance it, so a test may call it repeatedly on the
  // same tick.
  static void AtTick(uint32_t tick) { gMapHeaderBlock.tick = tick; }
};

// The effect bits set here would normally end the tick early. The kill request is tested before
// them, so the unit still dies.
TEST_F(UnitTickTest, AKillRequestDiesBeforeStatusEffectsHoldTheUnit) {
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_KILL_REQUEST | STATE_HOLD_RUNS | STATE_IDLE, 2);
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_EFFECT_6 | LIFE_SHIELDED | LIFE_OUT_OF_WORLD | LIFE_MORALE | LIFE_BUILDER_INSIDE;
  u.status = STATUS_CLOAK | STATUS_NO_MANA_REGEN | STATUS_HASTE;
  // The extra bit shows that death clears the cloak toggle alone, just as haste stays in the
  // status.
  u.toggles = TOGGLE_CLOAKED | 1;
  u.spellSource = 0x1234;
  u.target = 464 * 5;
  u.targetX = 77;
  u.stateTimer = 9;
  u.flashTimer = 3;
  // One living unit is entered by hand so that the loss can bring the count down to 0.
  gMapHeaderBlock.typeCount[2][kWalker] = 1;
  ItemTableReset();
  gItemCount = 10;
  u.weaponItem = 5;
  UnitTick(unit);
  // An exact comparison: any effect bit left behind by death would fail it.
  EXPECT_EQ(u.life, LIFE_IN_PLAY | LIFE_DEAD);
  EXPECT_EQ(u.state, STATE_KILL_REQUEST | STATE_IDLE);
  EXPECT_EQ(u.status, STATUS_HASTE);
  EXPECT_EQ(u.toggles, 1u);
  EXPECT_EQ(u.spellSource, 0u);
  EXPECT_EQ(u.target, 0u);
  EXPECT_EQ(u.targetX, 0);
  EXPECT_EQ(u.stateTimer, 0u);
  EXPECT_EQ(u.flashTimer, 0u);
  EXPECT_EQ(gMapHeaderBlock.unitsLost[2], 1);
  EXPECT_EQ(gMapHeaderBlock.typeCount[2][kWalker], 0);
  EXPECT_EQ(gSelectionRemoved, std::vector<uint32_t>{unit});
  EXPECT_EQ(gDeathSounds, std::vector<uint32_t>{unit});
  EXPECT_EQ(u.weaponItem, 0);  // left on the map
  ASSERT_NE(gMapHeaderBlock.mapObjectActive, 0u);
  EXPECT_EQ(MapObjectAt(gMapHeaderBlock.mapObjectActive).item, 5);
  // A summoned unit calls the silent hook instead; an avatar unit keeps its items.
  const uint32_t summoned = Spawn(kWalker, 200, 100, STATE_KILL_REQUEST | STATE_IDLE);
  UnitAt(summoned).life |= LIFE_SUMMONED;
  // A non-zero avatar slot makes death skip the dropping of items.
  UnitAt(summoned).status = 2u << 18;
  UnitAt(summoned).weaponItem = 6;
  UnitTick(summoned);
  EXPECT_EQ(gSummonSounds, std::vector<uint32_t>{summoned});
  // The one entry is from the first unit, so the summoned one added no death sound.
  EXPECT_EQ(gDeathSounds.size(), 1u);
  EXPECT_EQ(UnitAt(summoned).weaponItem, 6);
  ItemTableReset();
}

TEST_F(UnitTickTest, StatusEffectsStopTheTickAfterTheCountdowns) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_EFFECT_17 | (2u << 10);
  // The low seven bits count down and the top bit is kept: 0x85 becomes 0x84, and 0x80 counts as
  // finished.
  u.flashTimer = 0x85;
  u.stateTimer = 5;
  UnitTick(unit);
  EXPECT_EQ(u.flashTimer, 0x84u);
  EXPECT_EQ(u.life & LIFE_DEFENCE_MARK, 1u << 10);
  EXPECT_EQ(u.stateTimer, 5u);  // the idle state did not run
  u.flashTimer = 0x80;
  UnitTick(unit);
  EXPECT_EQ(u.flashTimer, 0x80u);
}

// Ticks 8 to 40 turn five food into five hit points. Tick 48 finds no food and is no multiple of
// 32, so hp stays at 15. Tick 64 heals one without food, but tick 96 does not, once the type heals
// by food alone.
TEST_F(UnitTickTest, FoodHealsOnFiveMultiplesOfEightElseEveryThirtyTwo) {
  gUnitTypes[kWalker].selfHeal = 1;
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.hp = 10;
  u.progress = 5;
  for (uint32_t t = 8; t <= 48; t += 8) {
    AtTick(t);
    UnitRegenerate(unit);
  }
  EXPECT_EQ(u.hp, 15);
  EXPECT_EQ(u.progress, 0);
  AtTick(56);
  UnitRegenerate(unit);
  EXPECT_EQ(u.hp, 15);
  AtTick(64);
  UnitRegenerate(unit);
  EXPECT_EQ(u.hp, 16);
  gUnitTypes[kWalker].healUsesFood = 1;
  AtTick(96);
  UnitRegenerate(unit);
  EXPECT_EQ(u.hp, 16);
  // Never past the maximum; no regeneration without the type's flag or with
  // the status bit.
  u.hp = u.maxHp;
  u.progress = 3;
  UnitRegenerate(unit);
  EXPECT_EQ(u.hp, u.maxHp);
  EXPECT_EQ(u.progress, 3);
}

// Magic points go 3, 2, 1, 0 at ticks 16, 32 and 48. Tick 24 costs nothing, and the cloak falls on
// the tick that reaches 0.
TEST_F(UnitTickTest, AnAbilityCloakEndsAtTheThirdMultipleOfSixteen) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.mp = 3;
  u.maxMp = 10;
  u.toggles = TOGGLE_CLOAKED;
  u.status = STATUS_CLOAK;
  for (uint32_t t : {16u, 24u, 32u}) {
    AtTick(t);
    UnitRegenerate(unit);
    EXPECT_TRUE(u.toggles & TOGGLE_CLOAKED) << t;
  }
  AtTick(48);
  UnitRegenerate(unit);
  EXPECT_EQ(u.mp, 0);
  EXPECT_EQ(u.toggles, 0u);
  EXPECT_EQ(u.status, 0u);
  // Uncloaked: one point every 16 ticks up to the maximum and the owner's bonus.
  u.owner = 1;
  // The first index is the table of mana bonuses and the second the owner, which raises the
  // ceiling from 10 to 12.
  gMapHeaderBlock.upgradeBonus[1][1][kWalker] = 2;
  u.mp = 11;
  AtTick(64);
  UnitRegenerate(unit);
  EXPECT_EQ(u.mp, 12);
  AtTick(80);
  UnitRegenerate(unit);
  EXPECT_EQ(u.mp, 12);
}

// For a summoned unit mp is the remaining lifetime, one point every 32 ticks. It stands still
// inside a transport, even on a tick that would count.
TEST_F(UnitTickTest, ASummonedUnitAgesOutsideTransportsAndEndsAtZeroOrBelow) {
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_SUMMONED;
  u.mp = 2;
  AtTick(32);
  EXPECT_FALSE(UnitRegenerate(unit));
  EXPECT_EQ(u.mp, 1);
  u.state = STATE_INSIDE;
  EXPECT_FALSE(UnitRegenerate(unit));
  EXPECT_EQ(u.mp, 1);
  u.state = STATE_IDLE;
  AtTick(40);
  EXPECT_FALSE(UnitRegenerate(unit));
  AtTick(64);
  EXPECT_TRUE(UnitRegenerate(unit));
  EXPECT_TRUE(u.state & STATE_KILL_REQUEST);
  // A lifetime that starts at 0 ends too.
  u.state = STATE_IDLE;
  // The tick is still 64, so the count goes to -1, which ends the unit just as 0 does.
  u.mp = 0;
  EXPECT_TRUE(UnitRegenerate(unit));
}

TEST_F(UnitTickTest, ToggleUpkeepPaysWithFoodAndTheManaToggleOnlyWhenNotFull) {
  gMagicTable[33].manaEffect = 4;
  const uint32_t unit = Spawn(kWalker, 100, 100);
  UnitRecord& u = UnitAt(unit);
  u.progress = 10;
  u.mp = u.maxMp = 20;
  u.status = STATUS_TOGGLE_MANA;
  UnitToggleUpkeep(unit);
  EXPECT_EQ(u.progress, 10);
  // One food buys 4 points, but only 2 fit below the maximum of 20.
  u.mp = 18;
  UnitToggleUpkeep(unit);
  EXPECT_EQ(u.progress, 9);
  EXPECT_EQ(u.mp, 20);
  u.status = 1u << 14;
  u.progress = 1;
  // The last food pays for tick 8 and the toggle stays on. Only the upkeep at tick 16 finds none
  // left and switches it off.
  AtTick(8);
  UnitTick(unit);
  EXPECT_EQ(u.progress, 0);
  EXPECT_EQ(u.status & STATUS_TOGGLES, 1u << 14);
  AtTick(16);
  UnitTick(unit);
  EXPECT_EQ(u.status & STATUS_TOGGLES, 0u);
}

TEST_F(UnitTickTest, PassengersActOnlyWhenToldToGetOutAndDieWithTheirTransport) {
  const uint32_t transport = Spawn(kWalker, 320, 320, STATE_KILL_REQUEST | STATE_IDLE);
  UnitAt(transport).abilities |= ABILITY_TRANSPORT;
  // With a carry of 0 the search for passengers would be skipped.
  UnitAt(transport).carry = 2;
  const uint32_t a = Spawn(kWalker, 0, 0, STATE_INSIDE), b = Spawn(kWalker, 0, 0, STATE_INSIDE);
  const uint32_t other = Spawn(kWalker, 0, 0, STATE_INSIDE);
  for (uint32_t p : {a, b, other}) {
    UnitAt(p).life |= LIFE_OUT_OF_WORLD;
    UnitAt(p).target = transport;
    UnitAt(p).flashTimer = 2;
  }
  // This unit is also inside, but its target names another transport, so it must survive.
  UnitAt(other).target = 464 * 40;
  UnbuiltStateCallsReset();
  UnitTick(a);  // inside: countdowns only
  EXPECT_EQ(UnitAt(a).flashTimer, 1u);
  EXPECT_EQ(UnbuiltStateCallsTotal(), 0u);
  UnitTick(transport);
  for (uint32_t p : {a, b}) {
    EXPECT_TRUE(UnitAt(p).state & STATE_KILL_REQUEST);
    EXPECT_EQ(UnitAt(p).x, 320);  // the transport's own cell is free for a passenger
    EXPECT_EQ(UnitAt(p).cellY, 320);
  }
  EXPECT_FALSE(UnitAt(other).state & STATE_KILL_REQUEST);
  // The transport's death only requests the kill; the passenger dies in its own tick, which also
  // clears the out-of-world mark.
  UnitTick(b);
  EXPECT_TRUE(UnitAt(b).life & LIFE_DEAD);
  EXPECT_FALSE(UnitAt(b).life & LIFE_OUT_OF_WORLD);
}

TEST_F(UnitTickTest, HeldAndBusyUnitsOnlyAnimate) {
  gUnitTypes[kWalker].aniLength[0] = 3;
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_HOLD_RUNS | STATE_IDLE);
  UnitRecord& u = UnitAt(unit);
  u.holdTicks = 5;
  // The next step makes 3, the idle length, so the counter wraps to 0.
  u.holdElapsed = 2;
  u.stateTimer = 1;
  UnitTick(unit);
  EXPECT_EQ(u.holdElapsed, 0u);
  // An unchanged timer shows that the state handler was not reached.
  EXPECT_EQ(u.stateTimer, 1u);
  u.state = STATE_IDLE;
  u.holdTicks = 0;
  u.busyTicks = 1;
  u.status = STATUS_BUSY;
  UnitTick(unit);
  EXPECT_EQ(u.busyTicks, 0u);
  EXPECT_EQ(u.status & STATUS_BUSY, 0u);
  EXPECT_EQ(u.holdElapsed, 1u);
}

}  // namespace
