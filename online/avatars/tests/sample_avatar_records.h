// The records the avatar window tests show: a sword and a mail among ten
// items, the unit type "Raider" (7), and an empty avatar block; and the
// block with an avatar "Rex" of that type holding the sword, the mail in the
// inventory, each item with an icon frame of its own.
#pragma once

#include <cstring>

#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_shop.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

namespace avatartest {

inline void UseSampleRecords() {
  ItemTableReset();
  gItemCount = 10;
  std::strcpy(gItemTable[3].name, "Sword");
  gItemTable[3].purpose = ITEM_WEAPON;
  gItemTable[3].op = 5;
  std::strcpy(gItemTable[4].name, "Mail");
  gItemTable[4].purpose = ITEM_ARMOUR;
  gUnitTypes[7].version = 100;
  std::strcpy(gUnitTypes[7].name, "Raider");
  gUnitTypes[7].hp = 120;
  gMyAvatarInfo = {};
  for (int r = 0; r < MAX_AVATAR_SLOT; ++r) gMyAvatarInfo.avatars[r].unitType = -1;
  gAvatarShop = {};
}

inline void UseSampleAvatar() {
  std::strcpy(gMyAvatarInfo.avatars[0].name, "Rex");
  gMyAvatarInfo.avatars[0].unitType = 7;
  gMyAvatarInfo.avatars[0].maxHitPoints = 120;
  gMyAvatarInfo.avatars[0].items[0] = 3;
  gMyAvatarInfo.inventory[1] = 4;
  gItemTable[3].icon = 2;
  gItemTable[4].icon = 5;
}

}  // namespace avatartest
