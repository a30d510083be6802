/*
 * Plays through what happens to items on a small open map: where drops land, how food piles are
 * sized, how lifetimes and reservations end, what a unit may fetch or leaves behind, and how a
 * building delivers its item. Each test sets up units and item records directly, calls the code
 * and reads the pool, the item marks and the unit back. The state is global, so the fixture resets
 * it around every test. Tests that go through the item rules install the hooks first, because the
 * fixture clears them.
 */
#include "world/map_objects/map_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/fog/fog_grids.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/orders/state_numbers.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

constexpr int32_t kWalker = 3;
constexpr int32_t kDino = 4;
constexpr int32_t kWorkshop = 100;
constexpr int32_t kSword = 7;     // lifetime 5 periods
constexpr int32_t kForever = 8;   // lifetime 0

class MapObjectsTest : public ::testing::Test {
 protected:
  MapObjectsTest() {
    EmptyWorld(64, 64);
    ItemTableReset();
    gItemCount = 20;
    for (int32_t i = 1; i < 20; ++i) {
      gItemTable[i].holder = 2;
      gItemTable[i].changeUnit = -1;
      gItemTable[i].autoDeleteTime = 3;
    }
    for (int32_t i = 1; i <= 4; ++i) gItemTable[i].purpose = ITEM_FOOD;
    gItemTable[kSword].purpose = ITEM_WEAPON;
    gItemTable[kSword].autoDeleteTime = 5;
    gItemTable[kForever].autoDeleteTime = 0;
    ItemSumRulesBuild();
    for (int32_t t : {kWalker, kDino, kWorkshop}) gUnitTypes[t].version = 100;
    gUnitTypes[kDino].unitKind = 1;
    gUnitTypes[kDino].berryCost = 40;
    gUnitTypes[kWorkshop].unitKind = 2;
    gUnitTypes[kWorkshop].exitX = 64;
    gUnitTypes[kWorkshop].exitY = 32;
    // With all ground open, a drop lands on the requested cell unless a test blocks it or an
    // earlier item has marked it.
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE;
    MapObjectPoolFresh();
    gWorldGameHooks = {};
    gItemHooks = {};
  }
  ~MapObjectsTest() override {
    ItemTableReset();
    gWorldGameHooks = {};
    gItemHooks = {};
  }

  // The target point starts at the unit's own position, so items dropped at the target land beside
  // or under the unit.
  static uint32_t Unit(int32_t type, uint32_t owner, int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = static_cast<uint32_t>(type);
    r.owner = owner;
    r.x = r.targetX = x;
    r.y = r.targetY = y;
    return u;
  }
  static void Block(int32_t cx, int32_t cy) { gMapTerrain[MapCellIndex(cx, cy)] = 0; }
  static bool Marked(int32_t cx, int32_t cy) { return (gFogGrid1[MapCellIndex(cx, cy)] & FOG_ITEM_MARK) != 0; }
  // The update runs after every single tick, so 31 ticks can pass without effect while 32 in a row
  // meet exactly one multiple of 32.
  static void Tick(uint32_t ticks) {
    for (uint32_t i = 0; i < ticks; ++i) {
      gMapHeaderBlock.tick += 1;
      MapObjectsUpdate();
    }
  }
  static int ActiveCount() {
    int n = 0;
    for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0; at = MapObjectAt(at).next) ++n;
    return n;
  }
};

TEST_F(MapObjectsTest, ADropTakesTheFirstFreeCellOfTheSmallestSquare) {
  // The requested cell (10, 10) is blocked; of the 3 x 3 ring, the scan
  // from the top-left reaches (10, 9) first once (9, 9) is blocked too.
  Block(10, 10);
  Block(9, 9);
  // The point (337, 325) lies inside cell (10, 10); the offset within the cell does not matter to
  // the search.
  const uint32_t o = MapObjectDrop(kSword, 10 * 32 + 17, 10 * 32 + 5);
  ASSERT_NE(o, 0u);
  EXPECT_EQ(MapObjectAt(o).x, 320);
  EXPECT_EQ(MapObjectAt(o).y, 288);
  EXPECT_EQ(MapObjectAt(o).amount, 1);
  EXPECT_EQ(MapObjectAt(o).periods, 5);
  EXPECT_EQ(MapObjectAt(o).flags, 0u);
  EXPECT_TRUE(Marked(10, 9));
  // A building footprint, a map object or an item makes a cell taken.
  gFogGrid1[MapCellIndex(11, 9)] |= FOG_FOOTPRINT;
  gMapObjects[MapCellIndex(9, 10)] = 3u << 8;
  gFogGrid1[MapCellIndex(11, 10)] |= FOG_ITEM_MARK;
  // The ring around (10, 10) is now taken at (9, 9) by blocked ground, (10, 9) by the first sword,
  // (11, 9) by a footprint, (9, 10) by a map object and (11, 10) by an item mark.
  const uint32_t third = MapObjectDrop(kSword, 320, 320);
  EXPECT_EQ(MapObjectAt(third).x, 288);  // (9, 11): the first of the ring's last row
  EXPECT_EQ(MapObjectAt(third).y, 352);
  // With a height asked for, the first cell of that height wins.
  gMapTerrain[MapCellIndex(12, 10)] |= 2u << 26;
  // No cell of the two smaller squares has height 2, so the search goes on to the 5 x 5 ring and
  // finds (12, 10).
  const uint32_t high = MapObjectDropLevel(kSword, 320, 320, 2);
  EXPECT_EQ(MapObjectAt(high).x, 384);
  EXPECT_EQ(MapObjectAt(high).y, 320);
}

TEST_F(MapObjectsTest, AFullSearchAreaLeavesTheItemOnTheRequestedCellKeptOnTheMap) {
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = 0;
  // A free cell just outside the 29 x 29 square is never reached.
  gMapTerrain[MapCellIndex(30 + 15, 30)] = TERRAIN_GROUND_PASSABLE;
  // The search reaches column 44 at most, so the free cell in column 45 stays out of reach and the
  // item lies on (30, 30).
  const uint32_t o = MapObjectDrop(kSword, 30 * 32, 30 * 32);
  EXPECT_EQ(MapObjectAt(o).x, 960);
  EXPECT_EQ(MapObjectAt(o).y, 960);
  gMapTerrain[MapCellIndex(30 + 14, 30)] = TERRAIN_GROUND_PASSABLE;
  EXPECT_EQ(MapObjectAt(MapObjectDrop(kSword, 30 * 32, 30 * 32)).x, 44 * 32);
  // A point off the map falls back to the nearest cell of the map.
  const uint32_t off = MapObjectDrop(kSword, -500, 64 * 32 + 900);
  // -500 falls in column -16 and 2948 in row 92. The whole search square lies off the map, so both
  // are clamped, to column 0 and row 63.
  EXPECT_EQ(MapObjectAt(off).x, 0);
  EXPECT_EQ(MapObjectAt(off).y, 63 * 32);
  EXPECT_TRUE(Marked(0, 63));
}

TEST_F(MapObjectsTest, FoodPilesAreSizedByAmountAndTheDropperKeepsFifty) {
  struct Case {
    int32_t carried, item, amount, kept;
  };
  // The pairs sit on the limits: 550 leaves a pile of 500, still item 2, while 551 leaves 501 and
  // becomes item 3. 50 is not above the kept amount, so all of it is dropped.
  const Case cases[] = {{160, 2, 110, 50}, {120, 1, 70, 50}, {40, 1, 40, 0},  {50, 1, 50, 0},
                        {550, 2, 500, 50}, {551, 3, 501, 50}, {1051, 4, 1001, 50}};
  for (const Case& c : cases) {
    // This empties the pool but not the item marks, so later piles land on neighbouring cells.
    // Only item and amount are compared, which do not depend on the cell.
    MapObjectPoolFresh();
    const uint32_t u = Unit(kWalker, 0, 320, 320);
    UnitAt(u).progress = c.carried;
    // Item 1 is passed for every size; the pile's real item comes from the amount.
    const uint32_t o = UnitDropItemAt(u, 1);
    ASSERT_NE(o, 0u) << c.carried;
    EXPECT_EQ(MapObjectAt(o).item, c.item) << c.carried;
    EXPECT_EQ(MapObjectAt(o).amount, c.amount) << c.carried;
    EXPECT_EQ(UnitAt(u).progress, c.kept) << c.carried;
  }
  const uint32_t hungry = Unit(kWalker, 0, 320, 320);
  EXPECT_EQ(UnitDropItemAt(hungry, 1), 0u);
  EXPECT_EQ(UnitDropItemAt(hungry, 0), 0u);
}

TEST_F(MapObjectsTest, DroppingIntoAFullPoolFailsAndTheUnitKeepsTheItem) {
  MapObjectsInstallItemHooks();
  const uint32_t u = Unit(kWalker, 0, 320, 320);
  UnitAt(u).abilities = ABILITY_ITEM_USABLE;
  UnitAt(u).bag[0] = 9;
  // Uses up every free record, so that the next drop finds none.
  while (MapObjectAlloc() != 0) {
  }
  EXPECT_FALSE(UnitDropItem(u, 3));
  EXPECT_EQ(UnitAt(u).bag[0], 9);
  // With room, the drop lands at the target point, reserved for the dropper.
  MapObjectPoolFresh();
  // The target is moved away from the unit at x = 320, so landing at 96 shows that the target
  // point is used.
  UnitAt(u).targetX = 96;
  ASSERT_TRUE(UnitDropItem(u, 3));
  EXPECT_EQ(UnitAt(u).bag[0], 0);
  const MapObject& o = MapObjectAt(gMapHeaderBlock.mapObjectActive);
  EXPECT_EQ(o.x, 96);
  EXPECT_EQ(o.flags, MAP_OBJECT_RESERVED);
  EXPECT_EQ(o.reservedUnit, u);
}

TEST_F(MapObjectsTest, PickingUpThroughTheItemRulesFreesTheObjectAndItsMark) {
  MapObjectsInstallItemHooks();
  const uint32_t u = Unit(kWalker, 0, 320, 320);
  UnitAt(u).abilities = ABILITY_ITEM_USABLE;
  const uint32_t pile = MapObjectDrop(1, 320, 320);
  MapObjectAt(pile).amount = 70;
  // The pile has marked cell (10, 10), so this drop lands on a neighbouring cell and has to be
  // moved by hand below.
  const uint32_t under = MapObjectDrop(9, 320, 320);
  // Both lie on one cell only when nothing else was free.
  MapObjectAt(under).x = 320;
  MapObjectAt(under).y = 320;
  ASSERT_TRUE(UnitPickUpAt(u, 330, 340));
  // The newest object on the cell is taken first; the mark stays for the other.
  EXPECT_EQ(UnitAt(u).bag[0], 9);
  // MapObjectTake found the pile still lying on this cell and left the mark set.
  EXPECT_TRUE(Marked(10, 10));
  ASSERT_TRUE(UnitPickUpAt(u, 320, 320));
  EXPECT_EQ(UnitAt(u).progress, 70);
  EXPECT_FALSE(Marked(10, 10));
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(MapObjectsTest, ItemsExpireAfterTheirLifetimeAndPilesAfterAmountTimesLifetime) {
  const uint32_t sword = MapObjectDrop(kSword, 64, 64);    // 5 periods
  const uint32_t pile = MapObjectDrop(1, 128, 64);         // 3 periods x 2
  MapObjectAt(pile).amount = 2;
  const uint32_t forever = MapObjectDrop(kForever, 192, 64);
  // 159 ticks hold four multiples of 32, which bring the sword's count from 5 to 1; tick 160 is
  // the fifth.
  Tick(5 * 32 - 1);
  EXPECT_TRUE(MapObjectIsActive(sword));
  Tick(1);
  EXPECT_FALSE(MapObjectIsActive(sword));
  EXPECT_FALSE(Marked(2, 2));
  EXPECT_TRUE(MapObjectIsActive(pile));
  EXPECT_EQ(MapObjectAt(pile).amount, 1);
  // The pile lost its first unit at tick 96 and started a new count of 3, which runs out here at
  // tick 192.
  Tick(32);
  EXPECT_FALSE(MapObjectIsActive(pile));
  Tick(32 * 100);
  EXPECT_TRUE(MapObjectIsActive(forever));
  EXPECT_EQ(ActiveCount(), 1);
}

// The counts end exactly at 0: an object loaded with a count at 0 or below
// counts on past it and stays.
TEST_F(MapObjectsTest, CountsLoadedAtZeroOrBelowRunOnWithoutEndingTheObject) {
  const uint32_t spent = MapObjectDrop(kSword, 64, 64), empty = MapObjectDrop(kSword, 128, 64);
  MapObjectAt(spent).periods = 0;
  MapObjectAt(empty).periods = 1;
  // The period count reaches 0 at tick 32 and starts again at 5, but the amount goes from -2 to -3
  // and so misses the 0 that would end the object.
  MapObjectAt(empty).amount = -2;
  Tick(32);
  EXPECT_TRUE(MapObjectIsActive(spent));
  EXPECT_EQ(MapObjectAt(spent).periods, -1);
  EXPECT_TRUE(MapObjectIsActive(empty));
  EXPECT_EQ(MapObjectAt(empty).amount, -3);
  EXPECT_EQ(MapObjectAt(empty).periods, 5);
}

TEST_F(MapObjectsTest, AReservationEndsWhenItsUnitDiesOrLeavesThePickUpStates) {
  const uint32_t u = Unit(kWalker, 0, 320, 320);
  UnitAt(u).state = STATE_PICKUP_WALK;
  const uint32_t o = MapObjectDrop(kForever, 320, 320);
  MapObjectReserve(o, u);
  Tick(32);
  EXPECT_EQ(MapObjectAt(o).flags, MAP_OBJECT_RESERVED);
  UnitAt(u).state = STATE_IDLE;
  // Runs from tick 33 to 63, so the changed state goes unnoticed until tick 64.
  Tick(31);
  EXPECT_EQ(MapObjectAt(o).flags, MAP_OBJECT_RESERVED);  // only on multiples of 32
  Tick(1);
  EXPECT_EQ(MapObjectAt(o).flags, 0u);
  EXPECT_EQ(MapObjectAt(o).reservedUnit, 0u);

  UnitAt(u).state = STATE_PICKUP_START;
  MapObjectReserve(o, u);
  // The state is still a pick-up state, so it is the death alone that ends the reservation.
  UnitAt(u).life |= LIFE_DEAD;
  Tick(32);
  EXPECT_EQ(MapObjectAt(o).flags, 0u);
  // A reserving unit that names no record (a spoiled file) ends it too.
  MapObjectReserve(o, 12345);
  Tick(32);
  EXPECT_EQ(MapObjectAt(o).flags, 0u);
}

TEST_F(MapObjectsTest, AnIdleUnitFetchesTheFirstFreeItemWithin192PixelsOnBothAxes) {
  // The unit stands off its cell's corner at (340, 323); distances are measured from (320, 320).
  const uint32_t u = Unit(kWalker, 0, 10 * 32 + 20, 10 * 32 + 3);
  uint32_t object = 0;
  int32_t x = 0, y = 0;
  EXPECT_FALSE(FindItemToPickUp(u, object, x, y));
  const uint32_t far = MapObjectDrop(9, 17 * 32, 10 * 32);   // 224 pixels right
  const uint32_t edge = MapObjectDrop(9, 4 * 32, 16 * 32);   // 192 left and 192 down
  ASSERT_TRUE(FindItemToPickUp(u, object, x, y));
  EXPECT_EQ(object, edge);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 512);
  // The edge item is the newer one and was met first. Once it is reserved the walk goes on to the
  // far item, which is out of reach.
  MapObjectReserve(edge, u);
  EXPECT_FALSE(FindItemToPickUp(u, object, x, y));
  (void)far;
  // A full bag still fetches food; a type the item refuses is skipped.
  for (int i = 0; i < 4; ++i) UnitAt(u).bag[i] = 9;
  const uint32_t refused = MapObjectDrop(10, 10 * 32, 11 * 32);
  gItemTable[10].unitMode = 4;  // buildings only
  const uint32_t item = MapObjectDrop(9, 11 * 32, 10 * 32);
  // Nothing qualifies: the edge item is reserved, the far one too distant, item 10 refused for
  // this unit, and item 9 needs a bag slot.
  EXPECT_FALSE(FindItemToPickUp(u, object, x, y));
  const uint32_t food = MapObjectDrop(2, 12 * 32, 10 * 32);
  ASSERT_TRUE(FindItemToPickUp(u, object, x, y));
  EXPECT_EQ(object, food);
  (void)refused;
  (void)item;
}

TEST_F(MapObjectsTest, ADyingNeutralLeavesAPileWithARandomBonusThenItsItems) {
  const uint32_t dino = Unit(kDino, 8, 320, 320);
  UnitAt(dino).weaponItem = kSword;
  UnitAt(dino).armourItem = 200;  // names no item: stays
  UnitAt(dino).bag[2] = 9;
  // The lambda below captures nothing, so the list it fills has to be static.
  static std::vector<uint32_t> avatarDrops;
  avatarDrops.clear();
  gWorldGameHooks.avatarPickDropItem = [](uint32_t unit, int32_t, int32_t) { avatarDrops.push_back(unit); };
  // The random state is saved, one draw is made to learn the bonus, and the state is put back so
  // that the drop repeats the same draw.
  const GameRandomState before = gMapHeaderBlock.gameRandom;
  const uint32_t expected = GameRandom(10);  // berry cost 40 / 4
  gMapHeaderBlock.gameRandom = before;
  UnitDropAllItems(dino);
  EXPECT_EQ(avatarDrops, std::vector<uint32_t>{dino});
  EXPECT_EQ(UnitAt(dino).progress, 0);
  EXPECT_EQ(UnitAt(dino).weaponItem, 0);
  EXPECT_EQ(UnitAt(dino).armourItem, 200);
  EXPECT_EQ(UnitAt(dino).bag[2], 0);
  // Newest first: the bag item, the weapon, the pile.
  uint32_t at = gMapHeaderBlock.mapObjectActive;
  // Objects are pushed at the head of the active list, so they are read here in the reverse of the
  // order they were dropped.
  EXPECT_EQ(MapObjectAt(at).item, 9);
  at = MapObjectAt(at).next;
  EXPECT_EQ(MapObjectAt(at).item, kSword);
  at = MapObjectAt(at).next;
  EXPECT_EQ(MapObjectAt(at).item, 1);
  EXPECT_EQ(MapObjectAt(at).amount, 40 + static_cast<int32_t>(expected));
}

TEST_F(MapObjectsTest, PileDrawsFollowTheFoodAndTheTypesExactFlag) {
  struct Case {
    uint32_t owner;
    int32_t food, healUsesFood;
    uint32_t life;
    bool draws, pile;
  };
  // The bonus is drawn from a quarter of the food in whole numbers: 3 gives 0 and makes no draw, 4
  // gives 1 and makes one that adds nothing.
  const Case cases[] = {
      {8, 3, 0, 0, false, true},                 // below 4: no draw
      {8, 4, 0, 0, true, true},                  // GameRandom(1)
      {8, 100, 2, 0, false, true},               // exact pile
      {8, 100, 0, LIFE_TRANSFORMED, false, false},
      {0, 100, 0, 0, false, false},              // players keep their food
  };
  for (const Case& c : cases) {
    MapObjectPoolFresh();
    gUnitTypes[kWalker].healUsesFood = c.healUsesFood;
    const uint32_t u = Unit(kWalker, c.owner, 320, 320);
    UnitAt(u).progress = c.food;
    UnitAt(u).life = c.life;
    // The number of draws shows that a draw took place even when its result is 0.
    const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
    UnitDropAllItems(u);
    EXPECT_EQ(gMapHeaderBlock.gameRandom.draws != draws, c.draws) << c.food;
    EXPECT_EQ(ActiveCount(), c.pile ? 1 : 0) << c.food;
    if (c.pile) {
      EXPECT_EQ(MapObjectAt(gMapHeaderBlock.mapObjectActive).amount, c.food);
    }
  }
}

TEST_F(MapObjectsTest, ABuildingFinishesItsItemAtTheExitAndRetriesWhileThePoolIsFull) {
  gItemTable[kSword].buildTime = 3;
  const uint32_t b = Unit(kWorkshop, 0, 10 * 32, 10 * 32);
  UnitAt(b).target = kSword;
  // The exit at (64, 32) from the building leads to cell (12, 11), and only cells of the
  // building's own height are searched. Without height 1 there too, the item would land on the
  // building's cell, the only other one at that height.
  gMapTerrain[MapCellIndex(10, 10)] |= 1u << 26;
  gMapTerrain[MapCellIndex(12, 11)] |= 1u << 26;
  EXPECT_FALSE(BuildingMakeItemTick(b));
  EXPECT_FALSE(BuildingMakeItemTick(b));
  while (MapObjectAlloc() != 0) {
  }
  EXPECT_FALSE(BuildingMakeItemTick(b));  // finished, but no room: not done
  MapObjectPoolFresh();
  // The fourth call raises progress to 4, past the build time of 3, so the item comes out as soon
  // as there is room.
  EXPECT_TRUE(BuildingMakeItemTick(b));
  const MapObject& o = MapObjectAt(gMapHeaderBlock.mapObjectActive);
  EXPECT_EQ(o.item, kSword);
  EXPECT_EQ(o.x, 12 * 32);  // the exit cell has the building's height
  EXPECT_EQ(o.y, 11 * 32);
}

}  // namespace
