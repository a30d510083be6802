/*
 * Drives single buildings tick by tick through self-defence, attack orders, research and item
 * making, and checks the state they end in. Hooks record announced lines and names in two global
 * lists, cleared before each test, so a test can tell which messages reached the local player.
 * Only the building under test is ticked; a research or item start takes one tick of its own
 * before the product's time counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "world/buildings/building_tick.h"
#include "world/combat/tests/combat_world.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_object_pool.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

std::vector<int32_t> gLines;
std::vector<std::pair<std::string, int32_t>> gNamed;

// Buildings that defend themselves, attack on order, research and make
// items, on the combat battlefield. Player 0 is the local player.
class BuildingStatesTest : public CombatWorld {
 protected:
  static constexpr int32_t kUpgrade = 11, kSword = 7;

  void SetUp() override {
    CombatWorld::SetUp();
    gLines.clear();
    gNamed.clear();
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gLines.push_back(line); };
    gWorldGameHooks.announceNameLine = [](const char* name, int32_t line) { gNamed.emplace_back(name, line); };
    gPlayerSlots.userPlayer = 0;
    UnitTypeRecord& hut = gUnitTypes[kHut];
    hut.groundWeapon = hut.airWeapon = kMeleeWeapon;
    hut.aniLength[2] = 5;
    for (int i = 0; i < 8; ++i) hut.attackPoints[i] = -1;
    // The other hit points stay at -1, so a swing strikes once, on frame 2 of 5.
    hut.attackPoints[0] = 2;
    hut.detection = 300;
    UpgradeTableReset();
    MapObjectPoolFresh();
  }
  void TearDown() override {
    UpgradeTableReset();
    CombatWorld::TearDown();
  }

  // A finished building of player 0 that may attack.
  static uint32_t Tower(uint32_t state = STATE_IDLE) {
    const uint32_t b = Spawn(kHut, 320, 320, state, 0);
    UnitRecord& r = UnitAt(b);
    r.rallyUnit = b;
    r.abilities = ABILITY_ATTACKS;
    r.op = 20;
    r.hp = r.maxHp = 200;
    return b;
  }
  // Advances the clock and the unit lists but ticks only this building, so enemies stand still and
  // do not strike back.
  static void Ticks(uint32_t b, int n) {
    for (int i = 0; i < n; ++i) {
      gMapHeaderBlock.tick += 1;
      UnitListsRebuild();
      BuildingTick(b);
    }
  }
};

TEST_F(BuildingStatesTest, AnIdleBuildingDefendsItselfUntilItsTargetIsGone) {
  const uint32_t b = Tower();
  const uint32_t enemy = Fighter(kWalker, 360, 320, 1);
  const uint32_t unarmed = Tower();
  UnitAt(unarmed).abilities = 0;
  Ticks(b, 1);
  ASSERT_EQ(State(b), STATE_ATTACK);
  EXPECT_EQ(UnitAt(b).target, enemy);
  EXPECT_NE(UnitAt(b).status & STATUS_BUSY, 0u);  // the swing started at once
  Ticks(b, 3);
  EXPECT_EQ(UnitAt(enemy).hp, 30);  // struck on the swing's hit frame
  Ticks(unarmed, 3);
  EXPECT_EQ(State(unarmed), STATE_IDLE);  // without the attack ability it never looks

  UnitAt(enemy).life |= LIFE_DEAD;
  // With no busy ticks left, the tick itself no longer clears the busy bit, so finding it clear
  // below shows that ending the attack did it.
  UnitAt(b).busyTicks = 0;
  Ticks(b, 3);
  EXPECT_EQ(State(b), STATE_IDLE);
  EXPECT_EQ(UnitAt(b).status & STATUS_BUSY, 0u);
}

TEST_F(BuildingStatesTest, AnAttackOrderIsRefusedWithTheRangeTestsReason) {
  struct Case {
    const char* what;
    int32_t enemyX;
    bool dead;
    uint32_t state;
    std::vector<int32_t> lines;
  };
  const Case cases[] = {
      {"in reach: the attack goes on", 360, false, STATE_ATTACK_ORDERED, {}},
      {"out of reach", 700, false, STATE_IDLE, {TARGET_REFUSED_LINE}},
      {"not a valid target", 360, true, STATE_IDLE, {TARGET_REFUSED_LINE + 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gLines.clear();
    const uint32_t enemy = Fighter(kWalker, c.enemyX, 320, 1);
    if (c.dead) UnitAt(enemy).life |= LIFE_DEAD;
    const uint32_t b = Tower(STATE_ATTACK_ORDER);
    UnitAt(b).target = enemy;
    // The order's tick tests the range and, if it passes, starts the swing at once, so one tick
    // settles each case.
    Ticks(b, 1);
    EXPECT_EQ(State(b), c.state);
    EXPECT_EQ(gLines, c.lines);
    if (c.state == STATE_ATTACK_ORDERED) {
      Ticks(b, 3);
      EXPECT_EQ(UnitAt(enemy).hp, 30);
    }
    // Both units go, so that the next case has only its own on the field.
    UnitFreeLive(b);
    UnitFreeLive(enemy);
  }
  // The refusal is told to the local player only.
  gLines.clear();
  const uint32_t far = Fighter(kWalker, 700, 320, 1);
  const uint32_t foreign = Tower(STATE_ATTACK_ORDER);
  // The enemy is out of reach as before, but owner 2 is not the local player 0, so the same
  // refusal stays unannounced.
  UnitAt(foreign).owner = 2;
  UnitAt(foreign).target = far;
  Ticks(foreign, 1);
  EXPECT_EQ(State(foreign), STATE_IDLE);
  EXPECT_TRUE(gLines.empty());
}

TEST_F(BuildingStatesTest, ResearchStartsThenRunsItsTimeAndTakesTheNextRequest) {
  UpgradeRecord& u = gUpgradeTable[kUpgrade];
  u.maxLevel = 2;
  // Time 3: one tick starts the research and three more complete it, so it is still running after
  // the third.
  u.formulas[UPGRADE_FORMULA_TIME] = {3, 0, 0, 0, {}};
  std::strcpy(u.name, "Sharp");
  gMapHeaderBlock.upgradeState[0][kUpgrade * 4 + 1] = UPGRADE_QUEUED;
  const uint32_t b = Tower(STATE_RESEARCH_START);
  UnitAt(b).target = kUpgrade;
  Ticks(b, 1);
  EXPECT_EQ(State(b), STATE_RESEARCH);
  EXPECT_EQ(UpgradeFlags(0, kUpgrade), UPGRADE_RESEARCHING);
  Ticks(b, 2);
  EXPECT_EQ(State(b), STATE_RESEARCH);
  EXPECT_EQ(UpgradeLevel(0, kUpgrade), 0);
  Ticks(b, 1);
  EXPECT_EQ(UpgradeLevel(0, kUpgrade), 1);
  EXPECT_EQ(State(b), STATE_IDLE);
  EXPECT_EQ(gNamed, (std::vector<std::pair<std::string, int32_t>>{{"Sharp", RESEARCH_DONE_LINE}}));
  EXPECT_EQ(ActivePings(), 1);

  // A research the owner cannot start is dropped for the next request.
  const uint32_t refused = Tower(STATE_RESEARCH_START);
  UnitAt(refused).target = kUpgrade;
  // The owner already holds level 1, so lowering the maximum to 1 leaves nothing to research and
  // the start is refused.
  u.maxLevel = 1;
  Ticks(refused, 1);
  EXPECT_EQ(State(refused), STATE_IDLE);
}

TEST_F(BuildingStatesTest, ItemProductionStartsThenDropsTheItemAtTheExit) {
  ItemRecord& sword = gItemTable[kSword];
  sword.purpose = ITEM_WEAPON;
  sword.buildTime = 2;
  std::strcpy(sword.name, "Sword");
  // Item numbers must be below the count, so 8 makes item 7 the last valid one.
  gItemCount = kSword + 1;
  const uint32_t b = Tower(STATE_ITEM_MAKE_START);
  UnitAt(b).target = kSword;
  // Stands for leftovers of earlier production: the start must clear both this and the shortage
  // mark.
  UnitAt(b).progress = 50;
  UnitAt(b).bag[2] = 1;
  Ticks(b, 1);
  EXPECT_EQ(State(b), STATE_ITEM_MAKING);
  EXPECT_EQ(UnitAt(b).progress, 0);
  EXPECT_EQ(UnitAt(b).bag[2], 0);
  // Build time 2 counts from the tick after the start: nothing is dropped here, and the next tick
  // completes it.
  Ticks(b, 1);
  EXPECT_EQ(State(b), STATE_ITEM_MAKING);
  EXPECT_EQ(gMapHeaderBlock.mapObjectActive, 0u);
  Ticks(b, 1);
  EXPECT_EQ(State(b), STATE_IDLE);
  ASSERT_NE(gMapHeaderBlock.mapObjectActive, 0u);
  EXPECT_EQ(MapObjectAt(gMapHeaderBlock.mapObjectActive).item, kSword);
  EXPECT_EQ(gNamed, (std::vector<std::pair<std::string, int32_t>>{{"Sword", ITEM_DONE_LINE}}));
}

}  // namespace
