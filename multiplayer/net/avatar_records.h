// The avatar records the lobby server keeps and the game carries (reply 89
// and the lobby server's store hold them byte for byte): one avatar
// (a named hero unit with its stats and six item slots), one player's eight
// avatars with the inventory, gold and growth points, and the block of every
// owner's records that a map or saved game stores as member "AVATAR". All
// are packed and travel and are stored exactly as they lie in memory.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int32_t MAX_AVATAR_SLOT = 8;
inline constexpr int32_t MAX_AVATARITEM_SLOT = 6;
inline constexpr int32_t MAX_INVENTORY_SLOT = 9;
inline constexpr int32_t MAX_ITEM = 150;  // items 1-149; 0 none
inline constexpr int32_t AVATAR_BLOCK_RECORDS = 20;
// Item slots of an avatar: 0 the weapon, 1 the armour, 2-5 carried items.
inline constexpr int32_t AVATAR_WEAPON_SLOT = 0;
inline constexpr int32_t AVATAR_ARMOUR_SLOT = 1;

struct FEN_PACKED AvatarItem {
  char name[20];      // NUL-terminated, at most 19 characters
  int32_t unitType;   // -1: an empty avatar slot
  int32_t maxHitPoints;
  int32_t maxMana;
  int32_t attack;
  int32_t defence;
  int32_t level;            // from 0, shown as level + 1
  int32_t experience;       // toward the next level
  int32_t experienceTotal;  // growth points ever spent on it
  int32_t items[MAX_AVATARITEM_SLOT];  // below 1: empty
  uint8_t spare[40];
};
FEN_RECORD_SIZE(AvatarItem, 116);
FEN_RECORD_OFFSET(AvatarItem, unitType, 20);
FEN_RECORD_OFFSET(AvatarItem, level, 40);
FEN_RECORD_OFFSET(AvatarItem, experienceTotal, 48);
FEN_RECORD_OFFSET(AvatarItem, items, 52);
FEN_RECORD_OFFSET(AvatarItem, spare, 76);

struct FEN_PACKED AvatarInfo {
  AvatarItem avatars[MAX_AVATAR_SLOT];
  int32_t inventory[MAX_INVENTORY_SLOT];  // below 1: empty
  int32_t gold;
  int32_t growthPoints;
  uint8_t spare[40];
};
FEN_RECORD_SIZE(AvatarInfo, 1012);
FEN_RECORD_OFFSET(AvatarInfo, inventory, 928);
FEN_RECORD_OFFSET(AvatarInfo, gold, 964);
FEN_RECORD_OFFSET(AvatarInfo, growthPoints, 968);
FEN_RECORD_OFFSET(AvatarInfo, spare, 972);

// Indexed by owner; records 0-7 are the eight player slots of a game.
struct FEN_PACKED AvatarBlock {
  AvatarInfo records[AVATAR_BLOCK_RECORDS];
};
FEN_RECORD_SIZE(AvatarBlock, 20240);

// An avatar slot holds an avatar when its unit type is not below 0.
inline bool AvatarExists(const AvatarItem& a) { return a.unitType >= 0; }
