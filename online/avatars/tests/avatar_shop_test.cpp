/*
 * Tests the avatar shop's rules without a window or a server. The fixture feeds two catalogue
 * replies through AvatarShopReceive, and the shop calls then work on the global player record, the
 * selection in gAvatarShop and the item table. What the shop would send to the lobby is caught in
 * gShopSent, so a test can check the packet's fields, or that a refused action sent nothing.
 * Results come back as an outcome with a done flag and the menu line for a popup, 0 meaning no
 * popup. The later tests cover replies that correct the local record and the texts that describe
 * offers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_shop.h"
#include "platform/records/packed.h"
#include "world/items/item_table.h"
#include "world/testing/empty_world.h"
#include "world/types/unit_types.h"

namespace {

// Packets the shop passed to lobbySend, oldest first; SetUp empties it.
std::vector<std::string> gShopSent;

// A catalogue reply: header, version, count, then the records as given.
template <typename T>
std::string CatalogueReply(uint32_t type, uint32_t version, int32_t count, const std::vector<T>& records) {
  // The count is written as given and not taken from the records, so a test can claim more records
  // than it sends.
  LobbyPacketWriter w(type);
  w.U32(version).I32(count);
  for (const T& r : records) w.Bytes(std::string_view(reinterpret_cast<const char*>(&r), sizeof r));
  return w.Finish();
}

// A view, not a copy: the string must outlive its use. A temporary lasts until the end of the full
// expression, which is enough for a direct call.
std::span<const uint8_t> ShopBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
// The tests read the packet type at offset 4 and the first value after the header at 13; later
// 32-bit values follow at 17 and 21.
uint32_t U32At(const std::string& p, size_t at) { return plat::ReadLE<uint32_t>(p.data() + at); }

// Shared state is rebuilt by SetUp, which the table-driven tests also call by hand before each
// case so that gold, rows and sent packets do not carry over.
class AvatarShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    ItemTableReset();
    // Items 0 to 19 exist, which puts item 25 in the text test outside the table.
    gItemCount = 20;
    gItemTable[3].purpose = ITEM_WEAPON;
    gItemTable[4].purpose = ITEM_WEAPON;
    gItemTable[5].purpose = ITEM_ARMOUR;
    gItemTable[6].purpose = ITEM_CONSUMABLE;
    gMyAvatarInfo = {};
    // Free rows are marked with -1, because 0 is a valid unit type and a zeroed record would look
    // full of avatars.
    for (AvatarItem& a : gMyAvatarInfo.avatars) a.unitType = -1;
    gAvatarShop = {};
    gAvatarCatalogue.Reset();
    gShopSent.clear();
    gAvatarCalls = {};
    // Reports success, so the shop goes on to change the local record as it would with a working
    // connection.
    gAvatarCalls.lobbySend = [](std::string_view p) {
      gShopSent.emplace_back(p);
      return true;
    };
    gUnitTypes[7].version = 100;
    gUnitTypes[7].hp = 120;
    gUnitTypes[7].mp = 30;
    gUnitTypes[7].op = 11;
    gUnitTypes[7].dp = 4;
    // Type 7 costs 300 and carries stats of 1 that differ from the unit type's 120, 30, 11 and 4,
    // so a test can tell which source was used. Type 169 is given no version here and serves as
    // the type that is not loaded.
    std::vector<UnitOffer> units = {{7, 300, 1, 1, 1, 1}, {169, 50, 0, 0, 0, 0}};
    ASSERT_EQ(AvatarShopReceive(ShopBytes(CatalogueReply(kLobbyUnitCatalogue, 9, 2, units))), AvatarShopReply::UnitOffers);
    // The index is the item number: items 0 to 6 are covered, at 10 gold unless changed below.
    // Item 6 has a price but is not on sale.
    std::vector<ItemOffer> items(7, ItemOffer{1, 10});
    items[4] = {1, 99};
    items[5] = {1, 1};
    items[6] = {0, 5};
    ASSERT_EQ(AvatarShopReceive(ShopBytes(CatalogueReply(kLobbyItemCatalogue, 4, 7, items))), AvatarShopReply::ItemOffers);
  }
  void TearDown() override {
    gMenuTextTable.Free();
    ItemTableReset();
  }
};

TEST_F(AvatarShopTest, CatalogueRepliesKeepVersionsAndTakeNoMoreRecordsThanArrived) {
  EXPECT_EQ(gAvatarCatalogue.UnitVersion(), 9u);
  EXPECT_EQ(gAvatarCatalogue.ItemVersion(), 4u);
  // The stats come from the unit type, not the reply.
  const UnitOffer* o = gAvatarCatalogue.Unit(0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->maxHitPoints, 120);
  EXPECT_EQ(o->defence, 4);
  // A type that is not loaded is not listed.
  EXPECT_EQ(AvatarListEntries(0), std::vector<int32_t>{0});

  // A count of 0 changes only the version; a count beyond the packet takes
  // what the packet holds; a packet cut before its count changes nothing.
  EXPECT_EQ(AvatarShopReceive(ShopBytes(CatalogueReply<UnitOffer>(kLobbyUnitCatalogue, 10, 0, {}))),
            AvatarShopReply::UnitOffers);
  EXPECT_EQ(gAvatarCatalogue.UnitVersion(), 10u);
  EXPECT_EQ(gAvatarCatalogue.Units().size(), 2u);
  EXPECT_EQ(AvatarShopReceive(ShopBytes(CatalogueReply<ItemOffer>(kLobbyItemCatalogue, 5, 1000, {{1, 2}, {1, 3}}))),
            AvatarShopReply::ItemOffers);
  EXPECT_EQ(gAvatarCatalogue.Items().size(), 2u);
  // Fifteen bytes end two bytes into the version, which starts at 13, so neither version nor count
  // is complete.
  std::string cut = CatalogueReply<ItemOffer>(kLobbyItemCatalogue, 6, 1, {{1, 2}}).substr(0, 15);
  EXPECT_EQ(AvatarShopReceive(ShopBytes(cut)), AvatarShopReply::None);
  EXPECT_EQ(gAvatarCatalogue.ItemVersion(), 5u);
}

TEST_F(AvatarShopTest, TabsListItemsOnSaleOfTheirKind) {
  EXPECT_EQ(AvatarListEntries(1), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(AvatarListEntries(2), std::vector<int32_t>{5});
  // Item 6 is not on sale; items 1, 2 are consumables (kind 0) of the table.
  EXPECT_EQ(AvatarListEntries(3), (std::vector<int32_t>{1, 2}));
}

TEST_F(AvatarShopTest, BuyingAvatars) {
  struct Case {
    const char* what;
    // freeRows counts the empty avatar rows left at the end of the record; goldAfter and nameAfter
    // are what the call must leave behind.
    int32_t entry, gold, freeRows;
    std::string name;
    uint32_t line;
    bool done;
    std::string nameAfter;
    int32_t goldAfter;
  };
  const Case cases[] = {
      {"nothing chosen", -1, 500, 8, "Rex", kShopNothingChosen, false, "Rex", 500},
      {"empty name", 0, 500, 8, "", kShopNoName, false, "", 500},
      {"little gold empties the name", 0, 299, 8, "Rex", kShopNoGold, false, "", 299},
      {"no free row", 0, 500, 0, "Rex", kShopNoFreeAvatar, false, "", 500},
      {"bought", 0, 500, 3, "Rex", 0, true, "", 200},
      {"long name cut", 0, 300, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gMyAvatarInfo.gold = c.gold;
    // Fills the rows from the front, so the first free one is MAX_AVATAR_SLOT - freeRows, where
    // the bought avatar is looked for below.
    for (int r = 0; r < MAX_AVATAR_SLOT - c.freeRows; ++r) gMyAvatarInfo.avatars[r].unitType = 2;
    std::string name = c.name;
    // On tab 0 the entry is an index into the unit offers, not a unit type: entry 0 is type 7. The
    // name is passed by reference because the shop may empty it.
    const AvatarShopOutcome out = AvatarShopBuy(0, c.entry, name);
    EXPECT_EQ(out.popupLine, c.line);
    EXPECT_EQ(out.done, c.done);
    EXPECT_EQ(out.focusName, c.line == kShopNoName);
    EXPECT_EQ(name, c.nameAfter);
    EXPECT_EQ(gMyAvatarInfo.gold, c.goldAfter);
    ASSERT_EQ(gShopSent.size(), c.done ? 1u : 0u);
    if (!c.done) continue;
    const AvatarItem& a = gMyAvatarInfo.avatars[MAX_AVATAR_SLOT - c.freeRows];
    EXPECT_EQ(a.unitType, 7);
    EXPECT_EQ(a.maxHitPoints, 120);
    // The name keeps 19 characters, so the 26 letters are cut after S.
    EXPECT_EQ(std::string(a.name), std::string(c.name.substr(0, 19)));
    const std::string& p = gShopSent[0];
    // The name field starts at 33 and takes 20 bytes, 19 characters and a terminator, giving 53.
    ASSERT_EQ(p.size(), 53u);
    EXPECT_EQ(U32At(p, 4), kLobbyBuyAvatar);
    EXPECT_EQ(U32At(p, 13), 7u);
    EXPECT_EQ(U32At(p, 17), 120u);
    EXPECT_EQ(std::string(p.data() + 33), c.name.substr(0, 19));
  }
}

TEST_F(AvatarShopTest, BuyingAndSellingItems) {
  gMyAvatarInfo.gold = 15;
  std::string name;
  // Bought into the first free slot; then too little gold; then a full bag.
  gMyAvatarInfo.inventory[0] = 2;
  // On the item tabs the entry is the item number. At 10 gold the first purchase leaves 5 of 15,
  // too little for a second.
  EXPECT_TRUE(AvatarShopBuy(1, 3, name).done);
  EXPECT_EQ(gMyAvatarInfo.inventory[1], 3);
  EXPECT_EQ(gMyAvatarInfo.gold, 5);
  EXPECT_EQ(AvatarShopBuy(1, 3, name).popupLine, kShopNoGold);
  gMyAvatarInfo.gold = 100;
  // Gold is ample by now, so the full inventory is the reason left for a refusal.
  for (int i = 0; i < MAX_INVENTORY_SLOT; ++i) gMyAvatarInfo.inventory[i] = 1;
  EXPECT_EQ(AvatarShopBuy(1, 3, name).popupLine, kShopInventoryFull);
  EXPECT_EQ(gMyAvatarInfo.gold, 100);
  ASSERT_EQ(gShopSent.size(), 1u);
  EXPECT_EQ(U32At(gShopSent[0], 4), kLobbyBuyItem);
  EXPECT_EQ(U32At(gShopSent[0], 13), 3u);

  // Sale at 70 per cent truncated; an item the catalogue does not list
  // brings nothing; an empty slot sells nothing.
  struct Sale {
    // Gains follow the catalogue price: 99 * 70 / 100 = 69, 1 * 70 / 100 = 0 and 10 * 70 / 100 =
    // 7. Item 12 lies beyond the seven offers.
    int32_t item, gain;
  } sales[] = {{4, 69}, {5, 0}, {3, 7}, {12, 0}};
  for (const Sale& s : sales) {
    gShopSent.clear();
    gMyAvatarInfo.gold = 0;
    gAvatarShop.inventorySlot = 6;
    gMyAvatarInfo.inventory[6] = s.item;
    EXPECT_TRUE(AvatarShopSell().done);
    EXPECT_EQ(gMyAvatarInfo.gold, s.gain) << s.item;
    EXPECT_EQ(gMyAvatarInfo.inventory[6], 0);
    ASSERT_EQ(gShopSent.size(), 1u);
    // The packet names the inventory slot, not the item.
    EXPECT_EQ(U32At(gShopSent[0], 13), 6u);
  }
  // Slot 6 is still selected but was emptied by the last sale.
  EXPECT_FALSE(AvatarShopSell().done);
}

TEST_F(AvatarShopTest, EquipPlacesByKindAndSwapsWithTheInventory) {
  // Slot 0 takes the weapon, slot 1 the armour, and slots 2 to 5 hold carried items.
  // backInInventory is what the equipped item displaced, 0 if its slot was free.
  struct Case {
    const char* what;
    int32_t items[6];
    int32_t selectedSlot;
    int32_t carried;
    int32_t slotUsed;
    int32_t backInInventory;
    int32_t selectedAfter;
  };
  // In the second case slots 0 and 2 are taken, so weapon 3 lands in slot 3 and the selection
  // stays. In the fourth no carried slot is free and slot 0 is not one to swap with, so slot 2 is
  // used and its item 1 returns to the inventory.
  const Case cases[] = {
      {"weapon into an empty weapon slot", {0, 0, 0, 0, 0, 0}, 0, 3, 0, 0, 0},
      {"weapon slot taken: first free carried", {4, 0, 1, 0, 0, 0}, 0, 3, 3, 0, 0},
      {"armour into the armour slot", {4, 0, 0, 0, 0, 0}, 1, 5, 1, 0, 1},
      {"all carried taken, selection on the weapon slot moves to 2", {4, 5, 1, 2, 6, 1}, 0, 3, 2, 1, 2},
      {"all carried taken, swaps with the selected carried slot", {4, 5, 1, 2, 6, 1}, 4, 3, 4, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AvatarItem& a = gMyAvatarInfo.avatars[2];
    a.unitType = 7;
    std::memcpy(a.items, c.items, sizeof a.items);
    gAvatarShop.avatarSlot = 2;
    gAvatarShop.itemSlot = c.selectedSlot;
    gAvatarShop.inventorySlot = 5;
    gMyAvatarInfo.inventory[5] = c.carried;
    ASSERT_TRUE(AvatarShopEquip().done);
    EXPECT_EQ(a.items[c.slotUsed], c.carried);
    EXPECT_EQ(gMyAvatarInfo.inventory[5], c.backInInventory);
    EXPECT_EQ(gAvatarShop.itemSlot, c.selectedAfter);
    ASSERT_EQ(gShopSent.size(), 1u);
    const std::string& p = gShopSent[0];
    // Three values follow the 13-byte header: avatar row, item slot and inventory slot.
    EXPECT_EQ(p.size(), 25u);
    EXPECT_EQ(U32At(p, 13), 2u);
    EXPECT_EQ(U32At(p, 17), static_cast<uint32_t>(c.slotUsed));
    EXPECT_EQ(U32At(p, 21), 5u);
  }
}

TEST_F(AvatarShopTest, EquipAndUnequipRefusals) {
  gAvatarShop.avatarSlot = 1;
  gAvatarShop.inventorySlot = 0;
  EXPECT_FALSE(AvatarShopEquip().done);  // nothing carried: no popup either
  EXPECT_EQ(AvatarShopEquip().popupLine, 0u);
  gMyAvatarInfo.inventory[0] = 3;
  EXPECT_EQ(AvatarShopEquip().popupLine, kShopNoAvatar);
  gMyAvatarInfo.avatars[1].unitType = 7;
  gItemTable[3].unitMode = 1;  // listed types only, none listed
  EXPECT_EQ(AvatarShopEquip().popupLine, kShopCannotUse);
  EXPECT_EQ(gMyAvatarInfo.inventory[0], 3);

  // Unequip into a full inventory keeps the item equipped.
  gMyAvatarInfo.avatars[1].items[0] = 4;
  for (int i = 0; i < MAX_INVENTORY_SLOT; ++i) gMyAvatarInfo.inventory[i] = 1;
  EXPECT_EQ(AvatarShopUnequip().popupLine, kShopInventoryFull);
  EXPECT_EQ(gMyAvatarInfo.avatars[1].items[0], 4);
  // One hole in the full inventory, so the item can land nowhere else.
  gMyAvatarInfo.inventory[7] = 0;
  EXPECT_TRUE(AvatarShopUnequip().done);
  EXPECT_EQ(gMyAvatarInfo.inventory[7], 4);
  EXPECT_EQ(gMyAvatarInfo.avatars[1].items[0], 0);
  // One packet in total: the refusals before it sent nothing.
  ASSERT_EQ(gShopSent.size(), 1u);
  EXPECT_EQ(U32At(gShopSent[0], 4), kLobbyUnequip);
  EXPECT_EQ(gShopSent[0].size(), 21u);
  EXPECT_FALSE(AvatarShopUnequip().done);  // the slot is empty now
}

TEST_F(AvatarShopTest, DeleteEmptiesTheRowAndRepliesResynchronise) {
  AvatarItem& a = gMyAvatarInfo.avatars[0];
  a.unitType = 0;  // type 0 is an avatar too
  a.items[3] = 9;
  EXPECT_TRUE(AvatarShopAvatarSelected());
  EXPECT_TRUE(AvatarShopDelete().done);
  EXPECT_EQ(a.unitType, -1);
  EXPECT_EQ(a.items[3], 0);
  // The row already holds -1, so a second delete does nothing and sends nothing.
  EXPECT_FALSE(AvatarShopDelete().done);
  ASSERT_EQ(gShopSent.size(), 1u);
  EXPECT_EQ(U32At(gShopSent[0], 4), kLobbyDeleteAvatar);

  LobbyGrowthGoldReply g{};
  g.growthPoints = 3;
  g.gold = 777;
  const std::string reply = LobbyPacketBytes(g, kLobbyGrowthGold);
  // A reply cut short is ignored as a whole, leaving the gold at 0.
  EXPECT_EQ(AvatarShopReceive(ShopBytes(reply.substr(0, 20))), AvatarShopReply::None);
  EXPECT_EQ(gMyAvatarInfo.gold, 0);
  EXPECT_EQ(AvatarShopReceive(ShopBytes(reply)), AvatarShopReply::GoldGrowth);
  EXPECT_EQ(gMyAvatarInfo.gold, 777);
  EXPECT_EQ(gMyAvatarInfo.growthPoints, 3);

  // A refusal is followed by the whole record, which puts the row back.
  AvatarInfo server = gMyAvatarInfo;
  server.avatars[0].unitType = 7;
  server.gold = 1000;
  LobbyAvatarRecordReply r{};
  std::memcpy(r.avatarInfo, &server, sizeof server);
  EXPECT_EQ(AvatarShopReceive(ShopBytes(LobbyPacketBytes(r, kLobbyAvatarRecord))), AvatarShopReply::Record);
  EXPECT_EQ(gMyAvatarInfo.avatars[0].unitType, 7);
  EXPECT_EQ(gMyAvatarInfo.gold, 1000);
  // Other replies belong to the lobby window.
  EXPECT_EQ(AvatarShopReceive(ShopBytes(LobbyPacketBytes(LobbyValuePacket{}, kLobbyBarterReady))), AvatarShopReply::None);
}

TEST_F(AvatarShopTest, OfferTexts) {
  std::string table;
  // Line i reads "Li=%d", so the expected texts show which table line was chosen and whether a
  // value was filled in.
  for (int i = 0; i < 300; ++i) table += "L" + std::to_string(i) + "=%d\r\n";
  ASSERT_TRUE(gMenuTextTable.LoadText(table));
  ItemRecord& r = gItemTable[6];
  r.level = 1;
  r.op = 5;
  r.dp = -2;
  r.sight = 3;
  r.detection = 1;
  // The dp of -2 adds nothing, as bonuses of zero or less are left out. Detection is a yes or no
  // property: its line is used as it stands, with the %d unfilled.
  EXPECT_EQ(ItemBonusText(6), "L269=1,L273=5,L278=3,L279=%d");
  r.cloaking = 1;
  // dp stays at -2, so cloaking alone supplies the text.
  r.level = r.op = r.sight = r.detection = 0;
  EXPECT_EQ(ItemBonusText(6), "L280=%d");
  r.cloaking = 0;
  EXPECT_EQ(ItemBonusText(6), "");
  EXPECT_EQ(ItemBonusText(25), "");

  // Zero and negative stats are skipped along with their comma, so no separator is left over.
  EXPECT_EQ(UnitOfferStatsText(120, 0, 11, 4), "HP:120,OP:11,DP:4");
  EXPECT_EQ(UnitOfferStatsText(0, 30, 0, 0), "MP:30");
  EXPECT_EQ(UnitOfferStatsText(0, -1, 0, 0), "");
}

}  // namespace
