// The item slot table that goodsmith edits: 32 slots of 372 bytes, each a
// name, production prices and time, the unit types that may use the item,
// the unit types it changes, five effect values, four special values and a
// shortcut key. The file is the 32 records one after the other, packed and
// little-endian, with no header (11,904 bytes). It is not the unit editor's
// item table (which carries a version and a count) and no part of the game
// reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/records/packed.h"
#include "world/records/fixed_table_file.h"

inline constexpr int32_t ITEM_SLOT_COUNT = 32;
inline constexpr int32_t ITEM_SLOT_UNIT_CAPACITY = 16;
inline constexpr int32_t ITEM_SLOT_NAME_SIZE = 64;

struct FEN_PACKED ItemSlotRecord {
  char name[ITEM_SLOT_NAME_SIZE];  // zero-terminated, at most 63 bytes
  int32_t price;
  int32_t price2;
  int32_t buildTime;
  int32_t usableCount;  // entries of usableTypes in use
  int32_t usableTypes[ITEM_SLOT_UNIT_CAPACITY];
  int32_t changingTypes[ITEM_SLOT_UNIT_CAPACITY];  // -1 where none
  int32_t hp;
  int32_t op;
  int32_t dp;
  int32_t mp;
  int32_t vp;
  int32_t special[4];
  uint8_t shortcut;  // the key's character, 0 none
  uint8_t kept[127];  // not touched; written back as they were read
};
FEN_RECORD_SIZE(ItemSlotRecord, 372);
FEN_RECORD_OFFSET(ItemSlotRecord, price, 64);
FEN_RECORD_OFFSET(ItemSlotRecord, price2, 68);
FEN_RECORD_OFFSET(ItemSlotRecord, buildTime, 72);
FEN_RECORD_OFFSET(ItemSlotRecord, usableCount, 76);
FEN_RECORD_OFFSET(ItemSlotRecord, usableTypes, 80);
FEN_RECORD_OFFSET(ItemSlotRecord, changingTypes, 144);
FEN_RECORD_OFFSET(ItemSlotRecord, hp, 208);
FEN_RECORD_OFFSET(ItemSlotRecord, op, 212);
FEN_RECORD_OFFSET(ItemSlotRecord, dp, 216);
FEN_RECORD_OFFSET(ItemSlotRecord, mp, 220);
FEN_RECORD_OFFSET(ItemSlotRecord, vp, 224);
FEN_RECORD_OFFSET(ItemSlotRecord, special, 228);
FEN_RECORD_OFFSET(ItemSlotRecord, shortcut, 244);
FEN_RECORD_OFFSET(ItemSlotRecord, kept, 245);

struct FEN_PACKED ItemSlotTable {
  ItemSlotRecord records[ITEM_SLOT_COUNT];
};
FEN_RECORD_SIZE(ItemSlotTable, 11904);

// Reads an item slot file over `table`, checking its size first as
// ReadFixedTable does.
FixedTableRead ReadItemSlotFile(std::string_view bytes, ItemSlotTable& table);
std::string WriteItemSlotFile(const ItemSlotTable& table);
