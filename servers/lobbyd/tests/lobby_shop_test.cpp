// The shop and barter rules on avatar records: what the game could have done
// is applied as the game applies it, anything else leaves the record alone.
#include "servers/lobbyd/lobby_shop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Item IDs double as indexes into the catalogue's lists, so a new ID needs an entry there; 0 in a
// slot means that it is empty.
constexpr int32_t kSword = 2, kMail = 3, kPotion = 4, kAxeForOthers = 5;
// Items the game drops at random in avatar games, to be picked up there.
constexpr int32_t kRelic = 6, kDroppedMail = 7;

// Builds the catalogue that the shop tests share. Avatar type 3 costs 100, exactly the gold in
// Record(), so taking away one gold coin is enough to make it too dear.
LobbyCatalogue Shop() {
  LobbyCatalogue c;
  c.units.push_back({3, 100, 50, 10, 7, 4});
  c.growth.push_back({3, 2, 3, 20, 10, 2, 2});   // threshold: level x 3 + 2
  // Both offer lists are indexed by item ID and end at 5. The axe is priced at 90, which Record()
  // could pay, so its refusal comes from the 0 in the on-sale list and not from the gold.
  c.itemOnSale = {0, 0, 1, 1, 1, 0};
  c.itemPrice = {0, 0, 40, 60, 11, 90};
  // The list must reach ID 7 before the entries below are written, as indexing does not grow a
  // vector.
  c.items.resize(8);
  c.items[kRelic].purpose = ITEM_CONSUMABLE;
  c.items[kRelic].flags = ITEM_RANDOM_DROP;
  c.items[kDroppedMail].purpose = ITEM_ARMOUR;
  c.items[kDroppedMail].flags = ITEM_RANDOM_DROP;
  c.items[kSword].purpose = ITEM_WEAPON;
  c.items[kMail].purpose = ITEM_ARMOUR;
  c.items[kPotion].purpose = ITEM_CONSUMABLE;
  c.items[kAxeForOthers].purpose = ITEM_WEAPON;
  c.items[kAxeForOthers].unitMode = 1;   // listed types only: type 9
  c.items[kAxeForOthers].unitCount = 1;
  c.items[kAxeForOthers].unitTypes[0] = 9;
  return c;
}

// Makes the starting record: one avatar of type 3 in row 0 and three items in the inventory.
// Zeroing comes first, so the avatar carries nothing and its attack is 0. A free row is marked by
// type -1, not 0, hence the loop over the rows.
LobbyAvatarInfo Record() {
  LobbyAvatarInfo a{};
  for (LobbyAvatarItem& v : a.avatars) v.unitType = -1;
  a.avatars[0].unitType = 3;
  a.avatars[0].maxHitPoints = 50;
  a.gold = 100;
  a.growthPoints = 2;
  a.inventory[0] = kSword;
  a.inventory[1] = kMail;
  a.inventory[2] = kAxeForOthers;
  return a;
}

// Leaves no slot at 0, so an action that has to put an item into the inventory finds no room.
void FillInventory(LobbyAvatarInfo& a) {
  for (int i = 0; i < kLobbyInventorySlots; ++i) a.inventory[i] = kPotion;
}

// Compares whole records byte by byte, so a change to a field that no test names still shows up.
bool Same(const LobbyAvatarInfo& a, const LobbyAvatarInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs each refusal against its own record and checks both the result and the record. The rows
// change as little as they can from something the shop would accept, so that one rule is the
// reason for the refusal.
TEST(LobbyShop, RefusedActionsLeaveTheRecordAlone) {
  const LobbyCatalogue c = Shop();
  auto none = [](LobbyAvatarInfo&) {};
  auto fullInventory = [](LobbyAvatarInfo& a) { FillInventory(a); };
  // These arrays are the six item slots a game reports for an avatar, with the weapon in slot 0
  // and the armour in slot 1. The sword counts as made up although the inventory holds one,
  // because the avatar itself carries none.
  const int32_t madeUp[6] = {kSword, 0, 0, 0, 0, 0};
  // The avatar holds one potion in slot 2 and reports two, so the count matters as well as the
  // kind of item.
  const int32_t doubled[6] = {0, 0, kPotion, kPotion, 0, 0};
  const int32_t mailAsWeapon[6] = {kMail, 0, 0, 0, 0, 0};
  const int32_t swordAsArmour[6] = {0, kSword, 0, 0, 0, 0};
  // The axe only moves from slot 2 to slot 3, yet it is refused, because its list names type 9 and
  // the avatar is type 3.
  const int32_t axeCarried[6] = {0, 0, 0, kAxeForOthers, 0, 0};
  // Being a random drop lets an item appear from nowhere, but does not free it from the rule on
  // what slot 0 takes.
  const int32_t droppedMailAsWeapon[6] = {kDroppedMail, 0, 0, 0, 0, 0};
  // In the rows below, the numbers given to LobbyShopEquip are the avatar's row, its item slot and
  // the inventory slot, in that order. The ones given to LobbyShopUnequip are the row and the item
  // slot.
  struct Case {
    const char* what;
    std::function<void(LobbyAvatarInfo&)> setUp;
    std::function<bool(LobbyAvatarInfo&)> action;
  } cases[] = {
      {"item not on sale", none, [&](LobbyAvatarInfo& a) { return LobbyShopBuyItem(a, c, kAxeForOthers); }},
      {"item past the offers", none, [&](LobbyAvatarInfo& a) { return LobbyShopBuyItem(a, c, 149); }},
      {"too little gold", [](LobbyAvatarInfo& a) { a.gold = 39; }, [&](LobbyAvatarInfo& a) { return LobbyShopBuyItem(a, c, kSword); }},
      {"inventory full", fullInventory, [&](LobbyAvatarInfo& a) { return LobbyShopBuyItem(a, c, kSword); }},
      {"sell an empty slot", none, [&](LobbyAvatarInfo& a) { return LobbyShopSellItem(a, c, 5); }},
      {"sell past the slots", none, [&](LobbyAvatarInfo& a) { return LobbyShopSellItem(a, c, 9); }},
      {"armour as weapon", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 0, 0, 1); }},
      {"weapon as armour", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 0, 1, 0); }},
      {"item the type may not use", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 0, 2, 2); }},
      {"equip an empty row", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 1, 0, 0); }},
      {"equip slot 6", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 0, 6, 0); }},
      {"equip from an empty slot", none, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, 0, 3, 8); }},
      {"unequip nothing", none, [&](LobbyAvatarInfo& a) { return LobbyShopUnequip(a, 0, 0); }},
      {"unequip into a full inventory", [&](LobbyAvatarInfo& a) { fullInventory(a); a.avatars[0].items[2] = kPotion; },
       [&](LobbyAvatarInfo& a) { return LobbyShopUnequip(a, 0, 2); }},
      {"avatar not on offer", none, [&](LobbyAvatarInfo& a) { return LobbyShopBuyAvatar(a, c, 4, "x"); }},
      {"avatar too dear", [](LobbyAvatarInfo& a) { a.gold = 99; }, [&](LobbyAvatarInfo& a) { return LobbyShopBuyAvatar(a, c, 3, "x"); }},
      {"no free row", [](LobbyAvatarInfo& a) { for (LobbyAvatarItem& v : a.avatars) v.unitType = 3; },
       [&](LobbyAvatarInfo& a) { return LobbyShopBuyAvatar(a, c, 3, "x"); }},
      {"delete an empty row", none, [&](LobbyAvatarInfo& a) { return LobbyShopDeleteAvatar(a, 5); }},
      {"delete row 8", none, [&](LobbyAvatarInfo& a) { return LobbyShopDeleteAvatar(a, 8); }},
      {"items made up in a game", none, [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, madeUp, true); }},
      {"an item doubled in a game", [](LobbyAvatarInfo& a) { a.avatars[0].items[2] = kPotion; },
       [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, doubled, true); }},
      {"armour moved into the weapon slot in a game", [](LobbyAvatarInfo& a) { a.avatars[0].items[2] = kMail; },
       [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, mailAsWeapon, true); }},
      {"a weapon moved into the armour slot in a game", [](LobbyAvatarInfo& a) { a.avatars[0].items[2] = kSword; },
       [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, swordAsArmour, true); }},
      {"an item the type may not use carried in a game",
       [](LobbyAvatarInfo& a) { a.avatars[0].items[2] = kAxeForOthers; },
       [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, axeCarried, true); }},
      {"a dropped item reported outside play", none, [&](LobbyAvatarInfo& a) {
         // The same relic in the same slot is accepted further down when the last argument is
         // true; here it is false, so a new item has no source.
         const int32_t relic[6] = {0, 0, kRelic, 0, 0, 0};
         return LobbyShopItemsChanged(a, c, 0, relic, false);
       }},
      {"dropped armour picked up into the weapon slot", none,
       [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, 0, droppedMailAsWeapon, true); }},
  };
  for (const Case& k : cases) {
    LobbyAvatarInfo a = Record();
    k.setUp(a);
    // The copy is taken after setUp, so the comparison covers the action's changes and not those
    // of the preparation.
    const LobbyAvatarInfo before = a;
    EXPECT_FALSE(k.action(a)) << k.what;
    // A false result is not enough: an action that takes the gold and then fails would pass the
    // check above and be caught here.
    EXPECT_TRUE(Same(a, before)) << k.what;
  }
}

// Carries one record through a chain of accepted actions. Each step starts from what the one
// before left, so reordering or adding steps changes the slots and gold expected later.
TEST(LobbyShop, AcceptedActionsMirrorTheGame) {
  const LobbyCatalogue c = Shop();
  LobbyAvatarInfo a = Record();
  ASSERT_TRUE(LobbyShopBuyItem(a, c, kPotion));
  EXPECT_EQ(a.inventory[3], kPotion);   // the first slot holding below 1
  EXPECT_EQ(a.gold, 89);
  ASSERT_TRUE(LobbyShopSellItem(a, c, 3));
  EXPECT_EQ(a.inventory[3], 0);
  EXPECT_EQ(a.gold, 89 + 7);   // 11 x 70 / 100, truncated
  // Equipping moves the item: it leaves inventory slot 0 and lands in the avatar's weapon slot.
  ASSERT_TRUE(LobbyShopEquip(a, c, 0, 0, 0));
  EXPECT_EQ(a.avatars[0].items[0], kSword);
  EXPECT_EQ(a.inventory[0], 0);
  a.inventory[4] = kSword;   // a second sword swaps with the first
  ASSERT_TRUE(LobbyShopEquip(a, c, 0, 0, 4));
  EXPECT_EQ(a.inventory[4], kSword);
  // The sword returns to inventory slot 0, the first free one, since the first equip emptied it.
  ASSERT_TRUE(LobbyShopUnequip(a, 0, 0));
  EXPECT_EQ(a.inventory[0], kSword);
  EXPECT_EQ(a.avatars[0].items[0], 0);
  a.gold = 150;
  // Row 1 is the first free row, and the price of 100 leaves 50 of the 150 gold. The name is cut
  // to its first 19 bytes, which here end in a space.
  ASSERT_TRUE(LobbyShopBuyAvatar(a, c, 3, "a name longer than nineteen bytes"));
  EXPECT_EQ(a.avatars[1].unitType, 3);
  EXPECT_EQ(a.avatars[1].attack, 7);   // the catalogue's stats
  EXPECT_EQ(std::string(a.avatars[1].name), "a name longer than ");
  EXPECT_EQ(a.gold, 50);
  a.avatars[1].items[3] = kPotion;
  ASSERT_TRUE(LobbyShopDeleteAvatar(a, 1));
  EXPECT_EQ(a.avatars[1].unitType, -1);
  EXPECT_EQ(a.avatars[1].items[3], 0);   // its items are lost
  a.avatars[0].items[2] = kPotion;
  a.avatars[0].items[3] = kSword;
  // The sword moves from slot 3 to slot 0 and the potion is gone, both allowed outside play
  // because nothing is gained. The -5 is stored as 0, an empty slot.
  const int32_t used[6] = {kSword, 0, 0, -5, 0, 0};   // moved, one used up
  ASSERT_TRUE(LobbyShopItemsChanged(a, c, 0, used, false));
  EXPECT_EQ(a.avatars[0].items[0], kSword);
  EXPECT_EQ(a.avatars[0].items[3], 0);
  // Items the game dropped, picked up in play beside those held.
  const int32_t pickedUp[6] = {kSword, kDroppedMail, kRelic, kRelic, 0, 0};
  // The sword was held already, while the mail and both relics are new. Two relics pass where a
  // second potion did not, because relics are flagged as random drops.
  ASSERT_TRUE(LobbyShopItemsChanged(a, c, 0, pickedUp, true));
  EXPECT_EQ(a.avatars[0].items[1], kDroppedMail);
  EXPECT_EQ(a.avatars[0].items[3], kRelic);
}

// Follows one avatar from level 0 to level 1. An accepted claim costs one growth point and either
// adds one experience or, at the threshold, raises the level and sets experience back to 0.
TEST(LobbyShop, GrowthLevelsOnlyAtTheThresholdWithinTheBounds) {
  const LobbyCatalogue c = Shop();
  // Level 0 needs 2 experience: the first point only adds experience.
  auto claim = [](int32_t level, int32_t experience, int32_t hp, int32_t attack) {
    return LobbyGrowthClaim{0, level, experience, hp, 0, attack, 0};
  };
  struct Case {
    const char* what;
    LobbyGrowthClaim claim;
  } refused[] = {
      {"a level before the threshold", claim(1, 0, 50, 0)},
      {"stats raised without a level", claim(0, 1, 60, 0)},
      {"experience skipped", claim(0, 2, 50, 0)},
  };
  for (const Case& k : refused) {
    LobbyAvatarInfo a = Record();
    EXPECT_FALSE(LobbyShopGrowth(a, c, k.claim)) << k.what;
    EXPECT_EQ(a.growthPoints, 2) << k.what;
  }
  LobbyAvatarInfo a = Record();
  ASSERT_TRUE(LobbyShopGrowth(a, c, claim(0, 1, 50, 0)));
  EXPECT_EQ(a.growthPoints, 1);
  EXPECT_EQ(a.avatars[0].experienceTotal, 1);
  // The refusals below are tried on a copy, so the claim that follows them still starts from one
  // experience and one growth point.
  LobbyAvatarInfo b = a;
  EXPECT_FALSE(LobbyShopGrowth(b, c, claim(0, 2, 50, 0))) << "at the threshold the level must rise";
  EXPECT_FALSE(LobbyShopGrowth(b, c, claim(1, 0, 71, 0))) << "hit points past the bound";
  EXPECT_FALSE(LobbyShopGrowth(b, c, claim(1, 0, 49, 0))) << "a stat lowered";
  // The next point would reach the threshold of 0 x 3 + 2 = 2, so the level rises instead. Hit
  // points may grow by 20, from 50 to 70, and attack goes from 0 to 2.
  ASSERT_TRUE(LobbyShopGrowth(a, c, claim(1, 0, 70, 2)));
  EXPECT_EQ(a.avatars[0].level, 1);
  EXPECT_EQ(a.avatars[0].maxHitPoints, 70);
  EXPECT_EQ(a.growthPoints, 0);
  // At level 1 the threshold is 5, so one more experience would be a fair claim; the lack of
  // points is what refuses it.
  EXPECT_FALSE(LobbyShopGrowth(a, c, claim(1, 1, 70, 2))) << "no growth points left";
}

// An offer names up to four inventory slots, with -1 for an unused place, and an amount of gold.
// The test covers which offers are valid, how they are shown and how two of them are exchanged.
TEST(LobbyBarter, OffersAndTheSwap) {
  LobbyAvatarInfo a = Record(), b = Record();
  b.inventory[0] = kPotion;
  LobbyBarterOffer oa{{0, 1, -1, -1}, 30}, ob{{0, -1, -1, -1}, 0};
  struct Case {
    const char* what;
    LobbyBarterOffer offer;
  } refused[] = {
      {"a slot twice", {{0, 0, -1, -1}, 0}},
      {"an empty slot", {{5, -1, -1, -1}, 0}},
      {"slot 9", {{9, -1, -1, -1}, 0}},
      {"slot -2", {{-2, -1, -1, -1}, 0}},
      {"more gold than held", {{-1, -1, -1, -1}, 101}},
      {"negative gold", {{-1, -1, -1, -1}, -1}},
  };
  for (const Case& k : refused) EXPECT_FALSE(LobbyBarterOfferValid(a, k.offer)) << k.what;
  int32_t shown[4];
  // Turns slot numbers into the items they hold, slots 0 and 1 giving sword and mail, and keeps -1
  // for the unused places.
  LobbyBarterOfferItems(a, oa, shown);
  EXPECT_EQ(std::vector<int32_t>(shown, shown + 4), (std::vector<int32_t>{kSword, kMail, -1, -1}));

  // Given items leave before the others arrive, so their slots can be used again. For b, slot 0 is
  // freed for the sword, slots 1 and 2 are still taken, and the mail goes to slot 3. The 30 gold
  // moves from a to b.
  ASSERT_TRUE(LobbyBarterSwap(a, oa, b, ob));
  EXPECT_EQ(a.inventory[0], kPotion);   // b's potion in a's first free slot
  EXPECT_EQ(a.inventory[1], 0);
  EXPECT_EQ(a.gold, 70);
  EXPECT_EQ(b.gold, 130);
  EXPECT_EQ(b.inventory[0], kSword);    // b's first free slot after giving
  EXPECT_EQ(b.inventory[3], kMail);

  // Items that do not fit leave both records as they were.
  LobbyAvatarInfo full = Record(), c = Record();
  FillInventory(full);
  LobbyAvatarInfo fullBefore = full, cBefore = c;
  // The sword offered by c finds no free slot in the full inventory. Both records are compared,
  // since taking the item from one side before failing on the other would lose it.
  EXPECT_FALSE(LobbyBarterSwap(full, LobbyBarterOffer{}, c, LobbyBarterOffer{{0, -1, -1, -1}, 0}));
  EXPECT_TRUE(Same(full, fullBefore));
  EXPECT_TRUE(Same(c, cBefore));
}

}  // namespace
