// What items do to the units that carry them: who may hold an item, picking
// up, using, equipping, giving and dropping, applying an item's effects and
// undoing a passive item's, the bonuses carried items add, and the prices.
// Units are named by their pool offset; slot 1 is the weapon, 2 the armour,
// 3 .. 6 the bag.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

#include "world/items/item_sums.h"  // the bonuses carried items add

// What the item rules need of the unit rules and of the items lying on the
// map, which live elsewhere. Every hook is called only when set.
struct ItemHooks {
  void (*levelUp)(uint32_t unit) = nullptr;    // stat growth of one level (the caller counts the level)
  void (*levelDown)(uint32_t unit) = nullptr;  // its reversal
  bool (*gainExperience)(uint32_t unit) = nullptr;
  int32_t (*expForNextLevel)(uint32_t unit) = nullptr;
  // The next item object after `after` (0: from the first) lying on the cell
  // whose corner is (x, y), with its item and amount; 0 when none is left.
  uint32_t (*itemOnCell)(int32_t x, int32_t y, uint32_t after, int32_t& item, int32_t& amount) = nullptr;
  void (*takeObject)(uint32_t object) = nullptr;  // clears the cell's item mark and frees the object
  // Lays the item down by the unit, reserved for it; 0 when the pool is full.
  uint32_t (*dropObject)(uint32_t unit, int32_t item) = nullptr;
  // Lays the unit's carried food down as a food pile (taking it from the unit).
  bool (*dropFood)(uint32_t unit) = nullptr;
};
TABLE_ENTRIES(ItemHooks, levelUp, levelDown, gainExperience, expForNextLevel, itemOnCell, takeObject, dropObject, dropFood)
extern ItemHooks gItemHooks;

// The bag slot (3 .. 6) the last bag insertion used.
extern int32_t gLastBagSlot;

inline constexpr uint32_t ABILITY_ITEM_USABLE = 2;
inline constexpr uint32_t STATUS_CLOAKED = 0x40;
inline constexpr uint32_t STATUS_HIDING_KEPT = 0x800;
inline constexpr uint32_t TYPE_INNATE_CLOAK = 2;
inline constexpr int32_t FOOD_KEPT_BY_GIVER = 50;

bool ItemAllowsType(uint32_t unit, int32_t item);
bool ItemUsableBy(uint32_t unit, int32_t item);
bool ItemIsActive(uint32_t unit, int32_t item);

bool ItemApply(uint32_t unit, int32_t item);
bool ItemRemove(uint32_t unit, int32_t item);

// 0 refused, 1 taken, 2 used and left lying.
int32_t ItemPickUp(uint32_t unit, int32_t item, int32_t amount);
bool UnitBagInsert(uint32_t unit, int32_t item);
bool UnitPickUpAt(uint32_t unit, int32_t x, int32_t y);
// 0 refused, 1 done, 2 a target is needed.
int32_t ItemUseSlot(uint32_t unit, int32_t slot);
bool UnitDropItem(uint32_t unit, int32_t slot);
bool UnitGiveItem(uint32_t giver, uint32_t receiver, int32_t slot);
int32_t UnitItemCount(uint32_t unit, int32_t item);

inline constexpr int32_t ITEM_AFFORDABLE = -1;
// ITEM_AFFORDABLE, 0 (short of resource A; also for numbers outside the
// tables) or 1 (short of resource B).
int32_t PlayerCanAffordItem(int32_t item, int32_t player);
// Takes both costs, or nothing when either falls short; true when paid.
bool PlayerPayItem(int32_t item, int32_t player);
void PlayerRefundItem(int32_t item, int32_t player);
