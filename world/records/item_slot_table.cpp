/*
 * Treats the packed table as raw bytes, so any change to the record layout changes the file
 * format.
 */
#include "world/records/item_slot_table.h"

FixedTableRead ReadItemSlotFile(std::string_view bytes, ItemSlotTable& table) {
  return ReadFixedTable(bytes, {reinterpret_cast<uint8_t*>(&table), sizeof table}, sizeof(ItemSlotRecord));
}

std::string WriteItemSlotFile(const ItemSlotTable& table) { return std::string(plat::RecordBytes(table)); }
