// The avatar window's shop actions and the barter swap, checked against the
// server's own catalogue and item table and applied to an account's avatar
// record as the game applies them locally. Each returns false, with the record
// as it was, for an action the game could not have made.
#pragma once

#include <cstdint>
#include <string_view>

#include "servers/lobbyd/lobby_catalogue.h"

inline constexpr int kLobbyAvatarRows = 8;
inline constexpr int kLobbyAvatarSlots = 6;
inline constexpr int kLobbyInventorySlots = 9;

bool LobbyShopBuyItem(LobbyAvatarInfo& a, const LobbyCatalogue& c, int32_t item);
bool LobbyShopSellItem(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t inventorySlot);
// Slot 0 takes a weapon, slot 1 armour, 2-5 any item the avatar's type may use;
// what the slot held goes to the inventory slot.
bool LobbyShopEquip(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t row, int32_t slot, uint32_t inventorySlot);
// Into the first free inventory slot.
bool LobbyShopUnequip(LobbyAvatarInfo& a, uint32_t row, uint32_t slot);
// Into the first empty row, with the catalogue's stats, level 0 and no items.
bool LobbyShopBuyAvatar(LobbyAvatarInfo& a, const LobbyCatalogue& c, int32_t unitType, std::string_view name);
bool LobbyShopDeleteAvatar(LobbyAvatarInfo& a, uint32_t row);

// A growth point spent: the experience rises by one; a level only where the
// experience reaches the unit type's threshold, each stat then rising by no
// more than the catalogue's bound.
struct LobbyGrowthClaim {
  uint32_t row = 0;
  int32_t level = 0, experience = 0, maxHitPoints = 0, maxMana = 0, attack = 0, defence = 0;
};
bool LobbyShopGrowth(LobbyAvatarInfo& a, const LobbyCatalogue& c, const LobbyGrowthClaim& claim);

// An avatar's six item slots after a game changed them: a rearrangement or a
// using up of the items it held and, while `inPlay` (its player's game has
// started), items the game may have dropped there (those the item table marks
// for random drops). A weapon goes only in the first slot, armour only in the
// second, and nothing the avatar's type may not use.
bool LobbyShopItemsChanged(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t row,
                           const int32_t (&items)[kLobbyAvatarSlots], bool inPlay);

// A barter offer: up to four inventory slots (-1 none) and gold.
struct LobbyBarterOffer {
  int32_t slots[4] = {-1, -1, -1, -1};
  int32_t gold = 0;
};
// Each named slot holds an item, none twice; gold 0 .. the balance.
bool LobbyBarterOfferValid(const LobbyAvatarInfo& a, const LobbyBarterOffer& o);
// The item numbers behind the offer's slots (-1 for none), as the partner sees them.
void LobbyBarterOfferItems(const LobbyAvatarInfo& a, const LobbyBarterOffer& o, int32_t (&items)[4]);
// Both offers change hands at once: each side's offered items go to the
// other's first free inventory slots, and the gold with them. False, with both
// records as they were, when an offer no longer holds or the items do not fit.
bool LobbyBarterSwap(LobbyAvatarInfo& a, const LobbyBarterOffer& oa, LobbyAvatarInfo& b, const LobbyBarterOffer& ob);
