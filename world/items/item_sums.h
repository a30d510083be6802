// The bonuses carried items add: seven sums of item fields over a unit's six
// slots (weapon, armour, bag 1-4), counting the active items only (passive
// consumables whose type rule admits the unit; buildings count none).
//
// The rules ask for them for every unit many times a tick, often several of
// them for one unit in a row. So they are inline, and read tables built
// beside the item table (ItemSumRulesBuild): whether each item counts for
// each unit type and kind, and the items' bonuses side by side. A caller
// asking for several sums of one unit works out once which of its slots
// count, and each sum adds a slot's bonus with one read. Debug builds check
// every answer against the records.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "world/items/item_table.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

// Units of the types below this carry bonuses; buildings do not.
inline constexpr uint32_t ITEM_SUM_TYPES = 96;
static_assert(ITEM_SUM_TYPES < static_cast<uint32_t>(UNIT_TYPE_COUNT),
              "every unit below the buildings, and one more, has a type record");

// The seven bonuses, as the sums' tables hold them.
enum ItemBonus : int32_t {
  ITEM_BONUS_ATTACK_DELAY,  // attack-delay reduction
  ITEM_BONUS_RANGE,
  ITEM_BONUS_SPEED,
  ITEM_BONUS_SIGHT,
  ITEM_BONUS_SPECIAL,
  ITEM_BONUS_DETECT,
  ITEM_BONUS_CLOAK,
  ITEM_BONUS_COUNT
};

static_assert(ITEM_TABLE_CAPACITY <= 256, "item numbers fit the sums' byte tables");

struct ItemSumTables {
  // For a unit of each type below the buildings, and of each kind (rows for
  // kinds 0 and 2, and one for the others), the item's own number (its row
  // of bonuses) where the item counts, else 0: by its type list or because
  // it admits any type, or by its rule by kind. A last type of 0s serves
  // buildings.
  uint8_t rows[ITEM_SUM_TYPES + 1][3][ITEM_TABLE_CAPACITY];
  bool byKindUsed;  // whether any item has a rule by kind
  // Each item's bonuses, widened so that six of them add up without
  // wrapping; the row of item 0 (no item) is all 0.
  int64_t bonus[ITEM_TABLE_CAPACITY][8];
  // Whether six bonuses of one kind might add up past the 32-bit range, so
  // that the sums need cutting to it.
  bool wide;
};
extern ItemSumTables gItemSumTables;

// Whether the tables agree with the record on whether the item counts for
// the type, and when it does, on its bonuses.
bool ItemSumTablesAgree(int32_t item, uint32_t type, bool counts);

// Builds the tables the sums read from the item table: whether each item
// counts for each unit type and kind, which depends on its record and the
// unit's type only, and the items' bonuses. The table's loader and reset
// build them; whoever changes a record in place calls this after.
void ItemSumRulesBuild();

namespace item_sums {

// The row of a unit's type and kind; buildings get a row of 0s. (Chosen
// without a branch, so that several sums of one unit share what comes
// after.)
struct TypeRow {
  uint32_t type;
  const uint8_t* row;

  explicit TypeRow(uint32_t t) : type(t) {
    const bool unit = type < ITEM_SUM_TYPES;
    const uint32_t row = unit ? type : ITEM_SUM_TYPES;
    // The type records lie far apart: read the kind only when some item
    // has a rule by kind (else every kind's row is the same and any will do).
    const int32_t kind = gUnitTypes[gItemSumTables.byKindUsed ? row : ITEM_SUM_TYPES].unitKind;
    this->row = gItemSumTables.rows[row][2 - unit * (2 * (kind == 0) + (kind == 2))];
  }
};

// The row of bonuses the slot holding `item` adds: the item's own when it
// counts, else row 0. Read from the table rather than decided by a branch,
// which the mix of items in the slots would make guess wrong.
inline uint32_t BonusRow(int32_t item, const TypeRow& t) {
  const uint32_t row = t.row[static_cast<uint32_t>(item) < ITEM_TABLE_CAPACITY ? static_cast<uint32_t>(item) : 0];
  assert(ItemSumTablesAgree(item, t.type, row != 0));
  return row;
}

// Always inline, so that a caller asking for several sums of one unit has
// its slots' rows worked out once.
template <ItemBonus kBonus>
[[gnu::always_inline]] inline int32_t Sum(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const TypeRow row(u.type);
  const auto bonus = [&](int32_t item) { return gItemSumTables.bonus[BonusRow(item, row)][kBonus]; };
  const int64_t sum = bonus(u.weaponItem) + bonus(u.armourItem) + bonus(u.bag[0]) + bonus(u.bag[1]) +
                      bonus(u.bag[2]) + bonus(u.bag[3]);
  if (gItemSumTables.wide) [[unlikely]]
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  return static_cast<int32_t>(sum);
}

}  // namespace item_sums

inline int32_t UnitItemAttackDelay(uint32_t unit) { return item_sums::Sum<ITEM_BONUS_ATTACK_DELAY>(unit); }
inline int32_t UnitItemRange(uint32_t unit) { return item_sums::Sum<ITEM_BONUS_RANGE>(unit); }
inline int32_t UnitItemSpeed(uint32_t unit) { return item_sums::Sum<ITEM_BONUS_SPEED>(unit); }
inline int32_t UnitItemSight(uint32_t unit) { return item_sums::Sum<ITEM_BONUS_SIGHT>(unit); }
inline int32_t UnitItemSpecial(uint32_t unit) { return item_sums::Sum<ITEM_BONUS_SPECIAL>(unit); }
// Detection and cloaking count for owners 0-7 only.
inline int32_t UnitItemDetect(uint32_t unit) {
  return UnitAt(unit).owner < static_cast<uint32_t>(PLAYER_COUNT) ? item_sums::Sum<ITEM_BONUS_DETECT>(unit) : 0;
}
inline int32_t UnitItemCloak(uint32_t unit) {
  return UnitAt(unit).owner < static_cast<uint32_t>(PLAYER_COUNT) ? item_sums::Sum<ITEM_BONUS_CLOAK>(unit) : 0;
}
