#include "world/items/item_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/items/item_table.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

struct Dropped {
  uint32_t unit;
  int32_t item;
};
std::vector<Dropped> gDropped;
bool gPoolFull;

class ItemRulesTest : public ::testing::Test {
 protected:
  ItemRulesTest() {
    MapHeaderBlockReset();
    PlayerSlotsReset();
    ItemTableReset();
    UnitTypesReset();
    UnitPoolFresh();
    gItemHooks = {};
    gItemHooks.dropObject = [](uint32_t unit, int32_t item) -> uint32_t {
      if (gPoolFull) return 0;
      gDropped.push_back({unit, item});
      return 1;
    };
    gDropped.clear();
    gPoolFull = false;
    gItemCount = 20;
    gUnitTypes[3].unitKind = 0;
    gUnitTypes[3].hp = 50;
    gUnitTypes[4].unitKind = 0;
    gUnitTypes[4].hp = 80;
    gUnitTypes[4].abilityFlags = TYPE_INNATE_CLOAK;
    gUnitTypes[100].unitKind = 2;
  }
  ~ItemRulesTest() override {
    ItemTableReset();
    UnitTypesReset();
    MapHeaderBlockReset();
    gItemHooks = {};
  }
  static uint32_t Unit(uint32_t type, uint32_t owner = 0) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.abilities = ABILITY_ITEM_USABLE;
    r.maxHp = r.hp = 50;
    return u;
  }
  // A passive consumable any holder may carry.
  static ItemRecord& Item(int32_t n, int32_t purpose = ITEM_CONSUMABLE, int32_t useMethod = 0) {
    ItemRecord& r = gItemTable[n];
    r.purpose = purpose;
    r.useMethod = useMethod;
    r.holder = 2;
    r.changeUnit = -1;
    ItemSumRulesBuild();  // callers that change the type rule or a bonus afterwards build again
    return r;
  }
};

TEST_F(ItemRulesTest, PickUpByUseKind) {
  struct Case {
    int32_t useMethod;
    int32_t result;
    bool inBag;
    int32_t hp;  // the item restores 10 of 30 missing
  };
  const Case cases[] = {{0, 1, true, 30}, {1, 1, true, 20}, {2, 1, true, 20}, {3, 1, true, 20},
                        {4, 1, false, 30}, {5, 2, false, 30}, {6, 1, true, 20}};
  for (const auto& c : cases) {
    Item(5, ITEM_CONSUMABLE, c.useMethod).hp = 10;
    const uint32_t u = Unit(3);
    UnitAt(u).hp = 20;
    EXPECT_EQ(ItemPickUp(u, 5, 0), c.result) << c.useMethod;
    EXPECT_EQ(UnitAt(u).bag[0] == 5, c.inBag) << c.useMethod;
    EXPECT_EQ(UnitAt(u).hp, c.hp) << c.useMethod;
  }
}

TEST_F(ItemRulesTest, PickUpRefusals) {
  Item(5);
  const uint32_t u = Unit(3);
  EXPECT_EQ(ItemPickUp(u, 0, 0), 0);
  EXPECT_EQ(ItemPickUp(u, 20, 0), 0);   // beyond the table's count
  EXPECT_EQ(ItemPickUp(u, -3, 0), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemPickUp(u, 5, 0), 1);
  EXPECT_EQ(gLastBagSlot, 6);
  EXPECT_EQ(ItemPickUp(u, 5, 0), 0);  // the bag is full
  UnitAt(u).abilities = 0;
  UnitAt(u).bag[0] = 0;
  EXPECT_EQ(ItemPickUp(u, 5, 0), 0);  // may not carry items
}

TEST_F(ItemRulesTest, FoodGivenKeepsFiftyWithTheGiver) {
  Item(1, ITEM_FOOD);
  struct Case {
    int32_t carried, handed;
  };
  for (const Case c : {Case{60, 10}, Case{30, 30}, Case{50, 50}, Case{0, 0}}) {
    const uint32_t giver = Unit(3), receiver = Unit(3);
    UnitAt(giver).progress = c.carried;
    EXPECT_EQ(UnitGiveItem(giver, receiver, 0), c.handed > 0) << c.carried;
    EXPECT_EQ(UnitAt(receiver).progress, c.handed) << c.carried;
    EXPECT_EQ(UnitAt(giver).progress, c.carried - c.handed) << c.carried;
  }
}

TEST_F(ItemRulesTest, ConvertingItemsCannotBeUndone) {
  Item(6, ITEM_WEAPON).changeUnit = 4;
  const uint32_t u = Unit(3, 1);
  gMapHeaderBlock.typeCount[1][3] = 1;
  ASSERT_EQ(ItemPickUp(u, 6, 0), 1);
  EXPECT_EQ(UnitAt(u).type, 4u);
  EXPECT_EQ(UnitAt(u).maxHp, 80);
  EXPECT_EQ(gMapHeaderBlock.typeCount[1][3], 0);
  EXPECT_EQ(gMapHeaderBlock.typeCount[1][4], 1);
  EXPECT_TRUE(UnitAt(u).status & STATUS_CLOAKED);  // the new type cloaks
  const uint32_t other = Unit(3);
  const UnitRecord before = UnitAt(u);
  EXPECT_FALSE(ItemRemove(u, 6));
  EXPECT_FALSE(UnitDropItem(u, 1));
  EXPECT_FALSE(UnitGiveItem(u, other, 1));
  EXPECT_EQ(plat::RecordBytes(UnitAt(u)), plat::RecordBytes(before));
  EXPECT_TRUE(gDropped.empty());
}

// The cloak stays only when what the unit still carries cloaks by more than
// 1, its type cloaks or an ability keeps it hidden; dropping and giving alike.
TEST_F(ItemRulesTest, DroppingOrGivingACloakKeepsTheCloakOnlyWhileSomethingElseCloaks) {
  Item(7).cloaking = 1;
  Item(8).cloaking = 2;
  ItemSumRulesBuild();
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<int32_t> bag;
    uint32_t extraStatus;
    bool cloaked;
  };
  const Case cases[] = {
      {"one cloak", 3, {7}, 0, false},
      {"two cloaks of 1: 1 remains", 3, {7, 7}, 0, false},
      {"the only cloak, of 2", 3, {8}, 0, false},
      {"two cloaks of 2: 2 remain", 3, {8, 8}, 0, true},
      {"the type cloaks", 4, {7}, 0, true},
      {"hiding kept", 3, {7}, STATUS_HIDING_KEPT, true},
  };
  for (const bool give : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (give ? ", given" : ", dropped"));
      const uint32_t u = Unit(c.type), other = Unit(3);
      for (int32_t item : c.bag) ASSERT_EQ(ItemPickUp(u, item, 0), 1);
      EXPECT_TRUE(UnitAt(u).status & STATUS_CLOAKED);
      UnitAt(u).status |= c.extraStatus;
      ASSERT_TRUE(give ? UnitGiveItem(u, other, 3) : UnitDropItem(u, 3));
      EXPECT_EQ((UnitAt(u).status & STATUS_CLOAKED) != 0, c.cloaked);
      EXPECT_EQ(UnitAt(u).bag[0], 0);
    }
  }
  gPoolFull = true;
  const uint32_t u = Unit(3);
  ASSERT_EQ(ItemPickUp(u, 7, 0), 1);
  EXPECT_FALSE(UnitDropItem(u, 3));
  EXPECT_EQ(UnitAt(u).bag[0], 7);
}

TEST_F(ItemRulesTest, CarriedSums) {
  ItemRecord& fast = Item(9);
  fast.attackSpeed = 3, fast.attackRange = 4, fast.moveSpeed = 5, fast.sight = 6, fast.special = 7;
  fast.detection = 8, fast.cloaking = 1;
  Item(10, ITEM_CONSUMABLE, 2).attackSpeed = 100;  // used when used: never counts
  Item(11, ITEM_WEAPON).attackSpeed = 100;          // weapons do not count
  ItemRecord& other = Item(12);
  other.attackSpeed = 100, other.unitMode = 1, other.unitCount = 1, other.unitTypes[0] = 5;  // not for type 3
  const uint32_t u = Unit(3);
  UnitAt(u).bag[0] = 9, UnitAt(u).bag[1] = 9, UnitAt(u).bag[2] = 10, UnitAt(u).bag[3] = 12;
  UnitAt(u).weaponItem = 11, UnitAt(u).armourItem = 149;  // beyond the table: counts nothing
  ItemSumRulesBuild();
  EXPECT_EQ(UnitItemAttackDelay(u), 6);
  EXPECT_EQ(UnitItemRange(u), 8);
  EXPECT_EQ(UnitItemSpeed(u), 10);
  EXPECT_EQ(UnitItemSight(u), 12);
  EXPECT_EQ(UnitItemSpecial(u), 14);
  EXPECT_EQ(UnitItemDetect(u), 16);
  EXPECT_EQ(UnitItemCloak(u), 2);
  EXPECT_EQ(UnitItemCount(u, 9), 2);
  UnitAt(u).owner = 8;
  EXPECT_EQ(UnitItemDetect(u), 0);
  EXPECT_EQ(UnitItemCloak(u), 0);
  EXPECT_EQ(UnitItemRange(u), 8);
  UnitAt(u).type = 100;  // buildings sum nothing
  EXPECT_EQ(UnitItemAttackDelay(u), 0);
  EXPECT_EQ(UnitItemRange(u), 0);
  // With no table at all (a world without items) any slot value is none.
  ItemTableReset();
  ItemSumRulesBuild();
  UnitAt(u).type = 3, UnitAt(u).owner = 0;
  UnitAt(u).bag[0] = 535822336, UnitAt(u).weaponItem = -7;
  EXPECT_EQ(UnitItemSpeed(u), 0);
  EXPECT_EQ(UnitItemCloak(u), 0);
}

// Six large bonuses add up past 32 bits: the sums stop at its ends, and
// small ones beside a large one still count in full.
TEST_F(ItemRulesTest, CarriedSumsStopAtThe32BitRange) {
  Item(10).sight = INT32_MAX;
  Item(11).sight = INT32_MIN;
  Item(12).sight = -5;
  Item(13).sight = 7;
  ItemSumRulesBuild();
  struct Case {
    int32_t slots[6];
    int32_t sight;
  };
  const Case cases[] = {
      {{10, 10, 10, 10, 10, 10}, INT32_MAX},
      {{11, 11, 0, 0, 0, 11}, INT32_MIN},
      {{10, 12, 0, 0, 0, 0}, INT32_MAX - 5},
      {{11, 13, 13, 0, 0, 0}, INT32_MIN + 14},
      {{10, 11, 13, 0, 0, 0}, 6},
  };
  const uint32_t u = Unit(3);
  for (const Case& c : cases) {
    UnitRecord& r = UnitAt(u);
    r.weaponItem = c.slots[0], r.armourItem = c.slots[1];
    for (int k = 0; k < 4; ++k) r.bag[k] = c.slots[2 + k];
    EXPECT_EQ(UnitItemSight(u), c.sight) << c.slots[0] << " " << c.slots[1] << " " << c.slots[2];
  }
}

// Whether an item counts for a unit of `type`, as its record says: its
// purpose, use kind and type rule, the list scanned.
bool Expected(uint32_t type, int32_t item) {
  if (item < 1 || item >= gItemCount || type >= 96) return false;
  const ItemRecord& r = gItemTable[item];
  const int32_t n = std::clamp(r.unitCount, 0, ITEM_UNIT_TYPE_CAPACITY);
  const bool listed = std::find(r.unitTypes, r.unitTypes + n, type) != r.unitTypes + n;
  const int32_t kind = gUnitTypes[type].unitKind;
  const bool admitted = r.unitMode == 0 || (r.unitMode == 1 && listed) || (r.unitMode == 2 && !listed) ||
                        (r.unitMode == 3 && kind == 0) || (r.unitMode == 4 && kind == 2);
  return admitted && r.purpose == ITEM_CONSUMABLE && (r.useMethod == 0 || r.useMethod == 1);
}

// The sums keep per-item rules beside the table; they must answer as the
// records' own fields and type lists do, for every rule, purpose and use
// kind, odd counts and lists, and item numbers off the table.
TEST_F(ItemRulesTest, SumRulesAnswerAsTheTypeLists) {
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) gUnitTypes[t].unitKind = t % 3;
  struct List {
    int32_t count;
    std::vector<uint8_t> types;
  };
  std::vector<uint8_t> full(ITEM_UNIT_TYPE_CAPACITY);
  for (int32_t k = 0; k < ITEM_UNIT_TYPE_CAPACITY; ++k) full[k] = static_cast<uint8_t>(255 - k);
  std::vector<uint8_t> lastOnly(ITEM_UNIT_TYPE_CAPACITY, 200);
  lastOnly.back() = 7;
  const List lists[] = {
      {0, {3}},           // nothing listed, whatever the bytes
      {-4, {3}},          // a negative count lists nothing
      {3, {0, 95, 255}},  // the first and last unit types, a byte past every type
      {2, {3, 3, 8}},     // repeats; 8 lies past the count
      {1000, full},       // a count past the list's capacity: the whole list
      {256, lastOnly},    // a type in the list's last byte only
      {1, {96}},          // a building listed
  };
  const int32_t modes[] = {0, 1, 2, 3, 4, 5, -1};
  const int32_t uses[][2] = {{ITEM_CONSUMABLE, 0}, {ITEM_CONSUMABLE, 1}, {ITEM_CONSUMABLE, 2},
                             {ITEM_CONSUMABLE, 5}, {ITEM_CONSUMABLE, -1}, {ITEM_WEAPON, 0},
                             {ITEM_ARMOUR, 1},     {ITEM_FOOD, 0},        {7, 0}};
  const uint32_t u = Unit(0);
  int32_t active = 0;
  for (const List& list : lists) {
    ItemTableReset();
    gItemCount = 1;
    for (int32_t mode : modes) {
      for (const auto& use : uses) {
        ItemRecord& r = Item(gItemCount, use[0], use[1]);
        r.unitMode = mode;
        r.unitCount = list.count;
        std::copy(list.types.begin(), list.types.end(), r.unitTypes);
        r.attackSpeed = gItemCount++;
      }
    }
    ItemSumRulesBuild();
    for (uint32_t type : {0u, 1u, 2u, 3u, 7u, 8u, 94u, 95u, 96u, 169u}) {
      UnitAt(u).type = type;
      for (int32_t item = -2; item <= gItemCount + 1; ++item) {
        SCOPED_TRACE(testing::Message() << "list of " << list.count << ", type " << type << ", item " << item);
        const bool counts = Expected(type, item);
        ASSERT_EQ(ItemIsActive(u, item), counts);
        UnitAt(u).weaponItem = item;
        ASSERT_EQ(UnitItemAttackDelay(u), counts ? gItemTable[item].attackSpeed : 0);
        active += counts;
      }
    }
  }
  EXPECT_GT(active, 100);  // the cases reach the counting side often
  ItemTableReset();  // no table: nothing counts, whatever the slots hold
  UnitAt(u).type = 3;
  for (int32_t item : {-1, 0, 1, 5, ITEM_TABLE_CAPACITY - 1, ITEM_TABLE_CAPACITY, 1000}) {
    EXPECT_FALSE(ItemIsActive(u, item)) << item;
    UnitAt(u).weaponItem = item;
    EXPECT_EQ(UnitItemAttackDelay(u), 0) << item;
  }
}

TEST_F(ItemRulesTest, ApplyAndRemoveAreInverseForPassiveStats) {
  ItemRecord& r = Item(13);
  r.maxHp = 20, r.op = 5, r.dp = 3, r.berry = 40, r.food = 7;
  const uint32_t u = Unit(3, 2);
  gPlayerSlots.resourceA[2] = 10;
  ASSERT_EQ(ItemPickUp(u, 13, 0), 1);
  EXPECT_EQ(UnitAt(u).maxHp, 70);
  EXPECT_EQ(UnitAt(u).op, 5);
  EXPECT_EQ(gPlayerSlots.resourceA[2], 50u);
  EXPECT_EQ(gMapHeaderBlock.resourcesGathered[2], 40);
  EXPECT_EQ(UnitAt(u).progress, 7);
  ASSERT_TRUE(UnitDropItem(u, 3));
  EXPECT_EQ(UnitAt(u).maxHp, 50);
  EXPECT_EQ(UnitAt(u).op, 0);
  EXPECT_EQ(UnitAt(u).dp, 0);
  EXPECT_EQ(gPlayerSlots.resourceA[2], 10u);
  EXPECT_EQ(gMapHeaderBlock.resourcesGathered[2], 0);
  EXPECT_EQ(UnitAt(u).progress, 0);
}

TEST_F(ItemRulesTest, EquippingFromTheBagSwapsWithTheEquippedItem) {
  Item(14, ITEM_WEAPON).op = 5;
  Item(15, ITEM_WEAPON).op = 9;
  const uint32_t u = Unit(3);
  ASSERT_EQ(ItemPickUp(u, 14, 0), 1);
  ASSERT_EQ(ItemPickUp(u, 15, 0), 1);  // the weapon slot is taken: into the bag
  EXPECT_EQ(UnitAt(u).weaponItem, 14);
  EXPECT_EQ(UnitAt(u).bag[0], 15);
  EXPECT_EQ(UnitAt(u).op, 5);
  EXPECT_EQ(ItemUseSlot(u, 3), 1);
  EXPECT_EQ(UnitAt(u).weaponItem, 15);
  EXPECT_EQ(UnitAt(u).bag[0], 14);
  EXPECT_EQ(UnitAt(u).op, 9);
  EXPECT_EQ(ItemUseSlot(u, 1), 1);  // unequip into the bag
  EXPECT_EQ(UnitAt(u).weaponItem, 0);
  EXPECT_EQ(UnitAt(u).bag[1], 15);
  EXPECT_EQ(UnitAt(u).op, 0);
  EXPECT_EQ(ItemUseSlot(u, 1), 0);
  EXPECT_EQ(ItemUseSlot(u, 7), 0);
}

TEST_F(ItemRulesTest, PaymentIsAllOrNothing) {
  ItemRecord& r = Item(16);
  r.berryCost = 30, r.waterCost = 20;
  struct Case {
    uint32_t a, b;
    int32_t afford;
  };
  for (const Case c : {Case{29, 100, 0}, Case{100, 19, 1}, Case{30, 20, ITEM_AFFORDABLE}}) {
    gPlayerSlots.resourceA[3] = c.a;
    gPlayerSlots.resourceB[3] = c.b;
    EXPECT_EQ(PlayerCanAffordItem(16, 3), c.afford);
    EXPECT_EQ(PlayerPayItem(16, 3), c.afford == ITEM_AFFORDABLE);
    const bool paid = c.afford == ITEM_AFFORDABLE;
    EXPECT_EQ(gPlayerSlots.resourceA[3], paid ? 0u : c.a);
    EXPECT_EQ(gPlayerSlots.resourceB[3], paid ? 0u : c.b);
  }
  PlayerRefundItem(16, 3);
  EXPECT_EQ(gPlayerSlots.resourceA[3], 30u);
  EXPECT_EQ(gPlayerSlots.resourceB[3], 20u);
  EXPECT_EQ(PlayerCanAffordItem(16, 8), 0);
  EXPECT_FALSE(PlayerPayItem(150, 3));
}

}  // namespace
