// The game's item table (archive 10 member 2, loaded at boot). Item 0 means
// no item; items 1 .. count - 1 are the file's records of those numbers.
#pragma once

#include <cstdint>

#include "world/records/item_record.h"

inline constexpr char ITEM_ARCHIVE[] = "VK7_10.QVC";
inline constexpr uint32_t ITEM_TABLE_MEMBER = 2;

extern ItemRecord gItemTable[ITEM_TABLE_CAPACITY];
extern int32_t gItemOffsets[ITEM_TABLE_CAPACITY];  // item x 652
extern int32_t gItemCount;

// Reads the table file: version 101, at most 150 records. Names and
// descriptions come from the item text tables where they have a line. False,
// with the table as it was, when the member cannot be read, its version is
// wrong, it holds too many records or is cut short.
bool LoadItemTable();
void ItemTableReset();  // all zero (boot, tests)

// The record of a real item (1 .. count - 1), else nullptr: every item
// number that comes from a unit, a map or a command is checked here.
const ItemRecord* ItemFind(int32_t item);

// Whether the item's type rule admits a unit of `type` (its list holds type
// numbers as bytes) and `kind`.
bool ItemTypeAdmits(const ItemRecord& r, uint32_t type, int32_t kind);
