#include "world/records/level_table.h"

#include <cstring>

// The shown values are the first 60 of the row, group after group; they are
// moved as bytes, never through a reference into the packed row.
int32_t LevelTableShownValue(const LevelTableRow& row, int k) {
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&row) + size_t(k) * 4, 4);
  return value;
}

void SetLevelTableShownValue(LevelTableRow& row, int k, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&row) + size_t(k) * 4, &value, 4);
}

FixedTableRead ReadLevelTableFile(std::string_view bytes, LevelTable& table) {
  return ReadFixedTable(bytes, {reinterpret_cast<uint8_t*>(&table), sizeof table}, sizeof(LevelTableRow));
}

std::string WriteLevelTableFile(const LevelTable& table) { return std::string(plat::RecordBytes(table)); }
