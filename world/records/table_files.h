// The item and upgrade table files: a u32 version, a u32 record count and
// the records one after the other. One reader and one writer serve the game's
// loaders, the unit editor and the content build.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/records/item_record.h"
#include "world/records/upgrade_record.h"

enum class TableFileStatus {
  Ok,
  Short,       // the header or a record is cut off
  BadVersion,  // the version word is not the one required
  TooMany,     // more records than the table holds
  Oversized,   // bytes follow the last record
};

struct TableFileRead {
  TableFileStatus status;
  uint32_t version;  // as stored (0 when the file is shorter than its header)
  uint32_t count;    // records stored in the file
};

// Checks a whole file and, only when it passes, copies its records over
// table[0 .. count - 1]; the rest of the table keeps its contents. A required
// version of TABLE_ANY_VERSION accepts every version word. The game reads the
// records the count names and lets bytes after them be (`trailingAllowed`);
// the editor refuses such a file.
inline constexpr uint32_t TABLE_ANY_VERSION = 0xFFFFFFFFu;
TableFileRead ReadItemTableFile(std::string_view bytes, uint32_t requiredVersion, std::span<ItemRecord> table,
                                bool trailingAllowed = false);
TableFileRead ReadUpgradeTableFile(std::string_view bytes, uint32_t requiredVersion, std::span<UpgradeRecord> table,
                                   bool trailingAllowed = false);

// The file of `records` with the given version word.
std::string WriteItemTableFile(uint32_t version, std::span<const ItemRecord> records);
std::string WriteUpgradeTableFile(uint32_t version, std::span<const UpgradeRecord> records);
