/*
 * Holds the item records and, beside them, lookup tables derived from them that tell which carried
 * items add bonuses to which unit types. Loading fills a staging copy, commits it only on success,
 * lays the text tables' names over it and then rebuilds the derived tables. Those do not follow
 * later edits to a record or to gItemCount, so ItemSumRulesBuild has to run again after such a
 * change.
 */
#include "world/items/item_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "w95_lib/text/text_tables.h"
#include "world/items/item_sums.h"
#include "world/records/table_files.h"
#include "world/types/bundle_registry.h"
#include "world/types/unit_types.h"

ItemRecord gItemTable[ITEM_TABLE_CAPACITY];
int32_t gItemOffsets[ITEM_TABLE_CAPACITY];
int32_t gItemCount;
ItemSumTables gItemSumTables;

void ItemTableReset() {
  std::memset(gItemTable, 0, sizeof gItemTable);
  for (int32_t i = 0; i < ITEM_TABLE_CAPACITY; ++i) gItemOffsets[i] = i * static_cast<int32_t>(sizeof(ItemRecord));
  gItemCount = 0;
  ItemSumRulesBuild();
}

bool LoadItemTable() {
  MemberBytes member;
  if (!ReadWholeMember(ITEM_ARCHIVE, ITEM_TABLE_MEMBER, member)) return false;
  std::string_view bytes(reinterpret_cast<const char*>(member.data.get()), member.size);
  // Static because 150 records of 652 bytes, 97,800 in all, are a lot for the stack; the shared
  // buffer rules out concurrent calls.
  static ItemRecord staged[ITEM_TABLE_CAPACITY];
  std::memcpy(staged, gItemTable, sizeof staged);
  const TableFileRead r = ReadItemTableFile(bytes, ITEM_TABLE_VERSION, staged, true);
  if (r.status != TableFileStatus::Ok) return false;
  std::memcpy(gItemTable, staged, sizeof staged);
  gItemCount = static_cast<int32_t>(r.count);
  for (int32_t i = 0; i < ITEM_TABLE_CAPACITY; ++i) {
    gItemOffsets[i] = i * static_cast<int32_t>(sizeof(ItemRecord));
    const auto line = static_cast<uint32_t>(i);
    if (line < gItemNames.Count()) SetRecordName(gItemTable[i].name, gItemNames.GetItem(line));
    if (line < gItemDescriptions.Count()) SetRecordName(gItemTable[i].description, gItemDescriptions.GetItem(line));
  }
  // Comes after the new records and count are in place, since the build reads both.
  ItemSumRulesBuild();
  return true;
}

const ItemRecord* ItemFind(int32_t item) {
  if (item < 1 || item >= gItemCount) return nullptr;
  return &gItemTable[item];
}

bool ItemTypeAdmits(const ItemRecord& r, uint32_t type, int32_t kind) {
  const auto listed = [&] {
    // The bound matters because memchr compares a single byte: without it type 259 would match a
    // listed 3.
    return type < 256 && std::memchr(r.unitTypes, static_cast<int>(type), static_cast<size_t>(ItemUnitTypeCount(r))) != nullptr;
  };
  switch (r.unitMode) {
    case 0: return true;
    case 1: return listed();
    case 2: return !listed();
    case 3: return kind == 0;
    case 4: return kind == 2;
    default: return false;
  }
}

namespace {

// A consumable that works while carried.
bool Passive(const ItemRecord& r) { return r.purpose == ITEM_CONSUMABLE && (r.useMethod == 0 || r.useMethod == 1); }

// The bonuses of an item in the order of ItemBonus.
void Bonuses(const ItemRecord& r, int64_t* bonus) {
  bonus[ITEM_BONUS_ATTACK_DELAY] = r.attackSpeed;
  bonus[ITEM_BONUS_RANGE] = r.attackRange;
  bonus[ITEM_BONUS_SPEED] = r.moveSpeed;
  bonus[ITEM_BONUS_SIGHT] = r.sight;
  bonus[ITEM_BONUS_SPECIAL] = r.special;
  bonus[ITEM_BONUS_DETECT] = r.detection;
  bonus[ITEM_BONUS_CLOAK] = r.cloaking;
}

}  // namespace

bool ItemSumTablesAgree(int32_t item, uint32_t type, bool counts) {
  const bool real = item > 0 && item < gItemCount && item < ITEM_TABLE_CAPACITY && type < ITEM_SUM_TYPES;
  // `real` is tested first, so an item or type out of range never reaches the array lookups.
  if (counts != (real && Passive(gItemTable[item]) && ItemTypeAdmits(gItemTable[item], type, gUnitTypes[type].unitKind)))
    return false;
  if (!counts) return true;
  int64_t bonus[ITEM_BONUS_COUNT];
  Bonuses(gItemTable[item], bonus);
  return std::equal(bonus, bonus + ITEM_BONUS_COUNT, gItemSumTables.bonus[item]);
}

void ItemSumRulesBuild() {
  gItemSumTables = {};
  for (int32_t i = 0; i < ITEM_TABLE_CAPACITY; ++i) {
    const ItemRecord& r = gItemTable[i];
    // Item 0 is no item; an item past the table's count is not a real one.
    if (i == 0 || i >= gItemCount || !Passive(r)) continue;
    Bonuses(r, gItemSumTables.bonus[i]);
    // A unit has six item slots, so bonuses of up to 357,913,941 either way sum to at most
    // 2,147,483,646 and fit 32 bits; a single larger one sets `wide` for the whole table.
    for (int32_t b = 0; b < ITEM_BONUS_COUNT; ++b)
      gItemSumTables.wide |= std::abs(gItemSumTables.bonus[i][b]) > INT32_MAX / 6;
    // As TypeAdmitted decides, for every type and kind at once.
    bool listed[ITEM_SUM_TYPES] = {};
    for (int32_t k = 0; k < ItemUnitTypeCount(r); ++k)
      if (r.unitTypes[k] < ITEM_SUM_TYPES) listed[r.unitTypes[k]] = true;
    const bool byKind[3] = {r.unitMode == 3, r.unitMode == 4, false};
    gItemSumTables.byKindUsed |= r.unitMode == 3 || r.unitMode == 4;
    for (uint32_t t = 0; t < ITEM_SUM_TYPES; ++t) {
      const bool byType = r.unitMode == 0 || (r.unitMode == 1 && listed[t]) || (r.unitMode == 2 && !listed[t]);
      // A type rule fills all three kinds, a kind rule just its own: item 5 with mode 3 stores 5
      // in rows[t][0][5] for every t. Refused pairs keep the 0 from the clearing above, which is
      // no item's number.
      for (int32_t kind = 0; kind < 3; ++kind)
        if (byType || byKind[kind]) gItemSumTables.rows[t][kind][i] = static_cast<uint8_t>(i);
    }
  }
}
