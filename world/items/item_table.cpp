#include "world/items/item_table.h"

#include <cstring>
#include <string_view>

#include "w95_lib/text/text_tables.h"
#include "world/items/item_rules.h"
#include "world/records/table_files.h"
#include "world/types/bundle_registry.h"

ItemRecord gItemTable[ITEM_TABLE_CAPACITY];
int32_t gItemOffsets[ITEM_TABLE_CAPACITY];
int32_t gItemCount;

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
  ItemSumRulesBuild();
  return true;
}

const ItemRecord* ItemFind(int32_t item) {
  if (item < 1 || item >= gItemCount) return nullptr;
  return &gItemTable[item];
}
