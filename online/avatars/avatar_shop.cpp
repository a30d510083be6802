/*
 * Carries out the avatar window's commands on gMyAvatarInfo at once and sends the matching request
 * without waiting for an answer. An operation makes its checks before it touches the record, and
 * ends with an empty outcome, a popup line or done. The slots it works on come from the selections
 * in gAvatarShop. Replies come in through AvatarShopReceive, which replaces gold and growth
 * points, the offers or the record with what the server sent.
 */
#include "online/avatars/avatar_shop.h"

#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "world/items/item_table.h"

AvatarShopSelection gAvatarShop;

namespace {

constexpr size_t kAvatarNameMax = 19;
constexpr int32_t kFirstCarriedSlot = 2;

// The selection is used as an index with no check, so avatarSlot must be kept within 0-7.
AvatarItem& SelectedAvatar() { return gMyAvatarInfo.avatars[gAvatarShop.avatarSlot]; }

// A value below 1 marks an empty slot. The lowest free slot is returned, or -1 when the inventory
// is full.
int32_t FirstFreeInventorySlot() {
  for (int32_t i = 0; i < MAX_INVENTORY_SLOT; ++i)
    if (gMyAvatarInfo.inventory[i] < 1) return i;
  return -1;
}

// The values are popupLine, done and focusName. An outcome of {} means that nothing changed and
// there is nothing to show.
AvatarShopOutcome Popup(uint32_t line) { return {line, false, false}; }
AvatarShopOutcome Done() { return {0, true, false}; }

AvatarShopOutcome BuyAvatar(int32_t entry, std::string& name) {
  // The cut bounds both name copies below, into the avatar row and into the request.
  if (name.size() > kAvatarNameMax) name.resize(kAvatarNameMax);
  if (name.empty()) return {kShopNoName, false, true};
  const std::string chosen = name;
  // Emptied before the remaining checks, so a purchase refused for lack of gold or of a free row
  // also clears the name. The copy in chosen is used from here on.
  name.clear();
  const UnitOffer* offer = gAvatarCatalogue.Unit(entry);
  if (offer == nullptr || !AvatarUnitTypeKnown(offer->unitType)) return {};
  if (gMyAvatarInfo.gold < offer->price) return Popup(kShopNoGold);
  AvatarItem* row = nullptr;
  for (AvatarItem& a : gMyAvatarInfo.avatars)
    if (!AvatarExists(a)) {
      row = &a;
      break;
    }
  if (row == nullptr) return Popup(kShopNoFreeAvatar);
  *row = AvatarItem{};
  // No terminator is copied; the bytes after the name are those of the row just reset.
  std::memcpy(row->name, chosen.data(), chosen.size());
  row->unitType = offer->unitType;
  row->maxHitPoints = offer->maxHitPoints;
  row->maxMana = offer->maxMana;
  row->attack = offer->attack;
  row->defence = offer->defence;
  gMyAvatarInfo.gold -= offer->price;
  LobbyBuyAvatarRequest r{};
  r.unitType = offer->unitType;
  r.maxHitPoints = offer->maxHitPoints;
  r.maxMana = offer->maxMana;
  r.attack = offer->attack;
  r.defence = offer->defence;
  std::memcpy(r.name, chosen.data(), chosen.size());
  AvatarSendRecord(r, kLobbyBuyAvatar);
  return Done();
}

AvatarShopOutcome BuyItem(int32_t item) {
  // The entry is both the index in the catalogue and the item number, so the same value looks up
  // the offer and the item record.
  const ItemOffer* offer = gAvatarCatalogue.Item(item);
  if (offer == nullptr || offer->onSale == 0 || ItemFind(item) == nullptr) return {};
  if (gMyAvatarInfo.gold < offer->price) return Popup(kShopNoGold);
  const int32_t slot = FirstFreeInventorySlot();
  // Gold is checked first, so a player short of both gold and space sees the gold popup. Nothing
  // is paid until a slot is found.
  if (slot < 0) return Popup(kShopInventoryFull);
  gMyAvatarInfo.gold -= offer->price;
  gMyAvatarInfo.inventory[slot] = item;
  AvatarSendValue(kLobbyBuyItem, static_cast<uint32_t>(item));
  return Done();
}

// The item slot an equipped item of that kind goes to: the weapon or armour
// slot when empty, else the first free carried slot, else the selected
// carried slot (slot 2 when the selection is the weapon or armour slot).
int32_t EquipSlot(const AvatarItem& a, int32_t kind) {
  if (kind == ITEM_WEAPON && a.items[AVATAR_WEAPON_SLOT] < 1) return AVATAR_WEAPON_SLOT;
  if (kind == ITEM_ARMOUR && a.items[AVATAR_ARMOUR_SLOT] < 1) return AVATAR_ARMOUR_SLOT;
  for (int32_t s = kFirstCarriedSlot; s < MAX_AVATARITEM_SLOT; ++s)
    if (a.items[s] < 1) return s;
  // The selection itself is moved, not just the result, so a following unequip acts on the slot
  // that was filled here.
  if (gAvatarShop.itemSlot < kFirstCarriedSlot) gAvatarShop.itemSlot = kFirstCarriedSlot;
  return gAvatarShop.itemSlot;
}

}  // namespace

int32_t AvatarTabItemKind(int32_t tab) {
  switch (tab) {
    case 1: return ITEM_WEAPON;
    case 2: return ITEM_ARMOUR;
    case 3: return ITEM_CONSUMABLE;
    default: return -1;
  }
}

std::vector<int32_t> AvatarListEntries(int32_t tab) {
  std::vector<int32_t> entries;
  if (tab == 0) {
    const auto units = gAvatarCatalogue.Units();
    // Offers of unknown types are skipped, so an entry is a catalogue index and not a list
    // position: if only offers 0 and 2 are known, the list is 0, 2. BuyAvatar expects that index.
    for (size_t i = 0; i < units.size(); ++i)
      if (AvatarUnitTypeKnown(units[i].unitType)) entries.push_back(static_cast<int32_t>(i));
    return entries;
  }
  const int32_t kind = AvatarTabItemKind(tab);
  const auto items = gAvatarCatalogue.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemRecord* r = ItemFind(static_cast<int32_t>(i));
    if (items[i].onSale != 0 && r != nullptr && r->purpose == kind) entries.push_back(static_cast<int32_t>(i));
  }
  return entries;
}

AvatarShopOutcome AvatarShopBuy(int32_t tab, int32_t entry, std::string& name) {
  if (entry < 0) return Popup(kShopNothingChosen);
  return tab == 0 ? BuyAvatar(entry, name) : BuyItem(entry);
}

AvatarShopOutcome AvatarShopSell() {
  const int32_t slot = gAvatarShop.inventorySlot;
  const int32_t item = gMyAvatarInfo.inventory[slot];
  if (item < 1) return {};
  // A price of 155 brings 155 * 70 / 100 = 108. An item the catalogue does not list has price 0
  // and brings nothing.
  gMyAvatarInfo.gold += ItemSellPrice(ItemOfferPrice(item));
  // The request names the inventory slot, not the item.
  AvatarSendValue(kLobbySellItem, static_cast<uint32_t>(slot));
  gMyAvatarInfo.inventory[slot] = 0;
  return Done();
}

AvatarShopOutcome AvatarShopEquip() {
  const int32_t carried = gMyAvatarInfo.inventory[gAvatarShop.inventorySlot];
  if (carried < 1) return {};
  AvatarItem& a = SelectedAvatar();
  if (!AvatarExists(a)) return Popup(kShopNoAvatar);
  const ItemRecord* r = ItemFind(carried);
  if (r == nullptr) return {};
  if (!AvatarCanUseItem(gAvatarShop.avatarSlot, carried)) return Popup(kShopCannotUse);
  // EquipSlot can move the selected item slot, so it is called only once no check can refuse the
  // item.
  const int32_t slot = EquipSlot(a, r->purpose);
  // The slot's previous item goes back into the inventory slot.
  const int32_t previous = a.items[slot];
  a.items[slot] = carried;
  // With no free slot this is a swap: if item 30 replaces item 12, then 12 lands in the inventory
  // slot 30 came from. An empty previous slot is stored as 0.
  gMyAvatarInfo.inventory[gAvatarShop.inventorySlot] = previous < 1 ? 0 : previous;
  LobbyEquipRequest q{};
  q.row = static_cast<uint32_t>(gAvatarShop.avatarSlot);
  q.itemSlot = slot;
  q.inventorySlot = static_cast<uint32_t>(gAvatarShop.inventorySlot);
  AvatarSendRecord(q, kLobbyEquip);
  return Done();
}

AvatarShopOutcome AvatarShopUnequip() {
  AvatarItem& a = SelectedAvatar();
  if (!AvatarExists(a)) return {};
  const int32_t held = a.items[gAvatarShop.itemSlot];
  if (held < 1) return {};
  const int32_t slot = FirstFreeInventorySlot();
  // Checked before either side changes, so a full inventory leaves the item on the avatar.
  if (slot < 0) return Popup(kShopInventoryFull);
  gMyAvatarInfo.inventory[slot] = held;
  a.items[gAvatarShop.itemSlot] = 0;
  LobbyUnequipRequest q{};
  q.row = static_cast<uint32_t>(gAvatarShop.avatarSlot);
  q.itemSlot = static_cast<uint32_t>(gAvatarShop.itemSlot);
  AvatarSendRecord(q, kLobbyUnequip);
  return Done();
}

bool AvatarShopAvatarSelected() { return AvatarExists(SelectedAvatar()); }

AvatarShopOutcome AvatarShopDelete() {
  AvatarItem& a = SelectedAvatar();
  if (!AvatarExists(a)) return {};
  a.unitType = -1;
  // The avatar's items go with it and are not returned to the inventory. Its name and stats stay
  // in the row until BuyAvatar resets it.
  for (int32_t s = 0; s < MAX_AVATARITEM_SLOT; ++s) a.items[s] = 0;
  AvatarSendValue(kLobbyDeleteAvatar, static_cast<uint32_t>(gAvatarShop.avatarSlot));
  return Done();
}

AvatarShopReply AvatarShopReceive(std::span<const uint8_t> packet) {
  // The packet type is read from byte 4, so the header must be there in full.
  if (packet.size() < kLobbyHeaderBytes) return AvatarShopReply::None;
  switch (plat::ReadLE<uint32_t>(packet.data() + 4)) {
    case kLobbyGrowthGold: {
      LobbyGrowthGoldReply r{};
      if (!LobbyPacketLoad(packet, r)) return AvatarShopReply::None;
      // Both values are totals that overwrite the local ones, including what earlier commands
      // added or took.
      gMyAvatarInfo.growthPoints = r.growthPoints;
      gMyAvatarInfo.gold = r.gold;
      return AvatarShopReply::GoldGrowth;
    }
    case kLobbyUnitCatalogue:
      if (!gAvatarCatalogue.ReadUnitOffers(packet)) return AvatarShopReply::None;
      // Must follow the read, which brings in the packet's own stats; BuyAvatar later copies the
      // offer's stats into the new avatar and its request.
      gAvatarCatalogue.TakeUnitStatsFromTypes();
      return AvatarShopReply::UnitOffers;
    case kLobbyItemCatalogue:
      return gAvatarCatalogue.ReadItemOffers(packet) ? AvatarShopReply::ItemOffers : AvatarShopReply::None;
    case kLobbyAvatarRecord:
      return AvatarInfoReceive(packet) ? AvatarShopReply::Record : AvatarShopReply::None;
    default:
      return AvatarShopReply::None;
  }
}
