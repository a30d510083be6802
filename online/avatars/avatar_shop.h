// What the avatar window's commands do to the local player's record before
// the lobby server hears of them: buying avatars and items, selling,
// equipping and unequipping, deleting an avatar; and the lobby replies the
// window takes itself. Window-free: the window shows the popup line an
// operation names and redraws after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The window's selections and tab, kept between openings.
struct AvatarShopSelection {
  int32_t avatarSlot = 0;     // 0-7
  int32_t itemSlot = 0;       // 0-5 of the selected avatar
  int32_t inventorySlot = 0;  // 0-8
  int32_t tab = 0;            // 0 avatars, 1 weapons, 2 armour, 3 other items
  int32_t shownItem = -1;     // item of the item panel, -1 none
};
extern AvatarShopSelection gAvatarShop;

// What an operation ends with: the menu line of its popup (0 none), and
// whether it changed the record and sent its request.
struct AvatarShopOutcome {
  uint32_t popupLine = 0;
  bool done = false;
  bool focusName = false;  // the new-name edit takes the focus
};

// Menu lines of the shop's popups.
inline constexpr uint32_t kShopNothingChosen = 196;
inline constexpr uint32_t kShopNoGold = 197;
// The lobby server refused a change and sent the record as it stands.
inline constexpr uint32_t kShopRefused = 198;
inline constexpr uint32_t kShopNoAvatar = 199;
inline constexpr uint32_t kShopInventoryFull = 200;
inline constexpr uint32_t kShopNoName = 201;
inline constexpr uint32_t kShopNoFreeAvatar = 202;
inline constexpr uint32_t kShopDeleteQuestion = 221;
inline constexpr uint32_t kShopCannotUse = 252;

// The item kind a tab lists: 1 weapons, 2 armour, 0 the rest; -1 for tab 0.
int32_t AvatarTabItemKind(int32_t tab);
// The entries of a tab's list: offer numbers on tab 0 (those of real unit
// types), item numbers on sale of the tab's kind on the others.
std::vector<int32_t> AvatarListEntries(int32_t tab);

// Buy (entry = the list's item data, -1 none). On tab 0 the name is read
// from `name` (at most 19 characters), which is emptied once it is not.
AvatarShopOutcome AvatarShopBuy(int32_t tab, int32_t entry, std::string& name);
// Sells the selected inventory slot's item for 70 per cent of its price.
AvatarShopOutcome AvatarShopSell();
AvatarShopOutcome AvatarShopEquip();
AvatarShopOutcome AvatarShopUnequip();
// Deletes the selected avatar (after the question of line 221).
AvatarShopOutcome AvatarShopDelete();
// Whether the selected avatar exists (Delete and Growth act on it).
bool AvatarShopAvatarSelected();

// A reply the avatar window takes itself.
enum class AvatarShopReply {
  None,         // short or not the window's: handed on to the lobby window
  GoldGrowth,   // 94: show gold and growth points
  UnitOffers,   // 75: refill tab 0
  ItemOffers,   // 74
  Record,       // 89: the whole record again, after a refusal
};
AvatarShopReply AvatarShopReceive(std::span<const uint8_t> packet);
