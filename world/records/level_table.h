// The unit level table that tierwright edits: for each of the 170 unit and
// building types one row of 80 signed 32-bit values, the gains of a unit at
// levels 1 to 10. The file is the 170 rows one after the other, packed and
// little-endian, with no header (54,400 bytes). No part of the game reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/records/packed.h"
#include "world/records/fixed_table_file.h"

inline constexpr int32_t LEVEL_TABLE_ROWS = 170;
inline constexpr int32_t LEVEL_TABLE_LEVELS = 10;
// The six groups of ten values the tool shows, in row order.
inline constexpr int32_t LEVEL_TABLE_SHOWN_GROUPS = 6;
inline constexpr int32_t LEVEL_TABLE_SHOWN_VALUES = LEVEL_TABLE_SHOWN_GROUPS * LEVEL_TABLE_LEVELS;

struct FEN_PACKED LevelTableRow {
  int32_t fireRate[LEVEL_TABLE_LEVELS];         // fire-rate increase, percent
  int32_t range[LEVEL_TABLE_LEVELS];            // range increase, pixels
  int32_t magicPower[LEVEL_TABLE_LEVELS];       // magic OP and time increase, percent
  int32_t unused[LEVEL_TABLE_LEVELS];
  int32_t poisonTime[LEVEL_TABLE_LEVELS];       // poison time increase, percent
  int32_t alwaysVanishing[LEVEL_TABLE_LEVELS];
  int32_t kept[20];  // not shown; written back as they were read
};
FEN_RECORD_SIZE(LevelTableRow, 320);
FEN_RECORD_OFFSET(LevelTableRow, range, 40);
FEN_RECORD_OFFSET(LevelTableRow, magicPower, 80);
FEN_RECORD_OFFSET(LevelTableRow, unused, 120);
FEN_RECORD_OFFSET(LevelTableRow, poisonTime, 160);
FEN_RECORD_OFFSET(LevelTableRow, alwaysVanishing, 200);
FEN_RECORD_OFFSET(LevelTableRow, kept, 240);

struct FEN_PACKED LevelTable {
  LevelTableRow rows[LEVEL_TABLE_ROWS];
};
FEN_RECORD_SIZE(LevelTable, 54400);

// Value k (0..59) of the shown values of a row: group k / 10, level k % 10 + 1.
int32_t LevelTableShownValue(const LevelTableRow& row, int k);
void SetLevelTableShownValue(LevelTableRow& row, int k, int32_t value);

// Reads a level table file over `table`. The size is checked first: a file of
// no bytes, of a size that is no whole number of rows or longer than the
// table leaves the table as it was. A shorter file of whole rows replaces
// rows 0 .. rows - 1 and keeps the rest.
FixedTableRead ReadLevelTableFile(std::string_view bytes, LevelTable& table);
std::string WriteLevelTableFile(const LevelTable& table);
