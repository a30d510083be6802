// What training an avatar unit reads of its owner's avatar entry. The avatar
// block belongs to the online windows, which fill the hook at start-up;
// until then no avatar exists and avatar training ends without a unit.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

inline constexpr int32_t AVATAR_SLOT_COUNT = 8;
inline constexpr int32_t AVATAR_BAG_ITEMS = 4;

// One avatar slot of a player's entry; item values below 1 mean none.
struct AvatarUnit {
  char name[20];
  int32_t type;
  int32_t maxHp, maxMp, op, dp, level, exp;
  int32_t weaponItem, armourItem;
  int32_t bag[AVATAR_BAG_ITEMS];
};

struct AvatarHooks {
  // Player p's avatar slot s (0-7); false when there is none.
  bool (*entry)(int32_t p, int32_t s, AvatarUnit& out) = nullptr;
};
TABLE_ENTRIES(AvatarHooks, entry)
extern AvatarHooks gAvatarHooks;

// Player p's avatar slot s when it exists and names a unit type (0-95).
bool AvatarUnitOf(int32_t p, int32_t s, AvatarUnit& out);
// The unit's cost in resource A: its type's cost A + 10 x level.
int32_t AvatarItemLinearStat(const AvatarUnit& a);
// Its training time: its type's build time b (tripled for types 35, 38, 43
// and 45) + level x b / 10, the product unsigned and b never tripled.
uint32_t AvatarItemScaledStat(const AvatarUnit& a);
// The supply of its type.
int32_t AvatarItemTypeValue(const AvatarUnit& a);
