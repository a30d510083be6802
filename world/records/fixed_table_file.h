// Files that hold a fixed table of records with no header: the level table
// and the item slot table of the table tools. Their size tells how many
// records they hold, so a reader checks it before it copies anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class FixedTableStatus {
  Ok,       // every record of the table read
  Partial,  // fewer whole records than the table holds: those read, the rest kept
  Empty,    // no bytes at all
  Ragged,   // not a whole number of records
  TooLong,  // more bytes than the table holds
};

struct FixedTableRead {
  FixedTableStatus status;
  int32_t records;  // records copied into the table (0 unless Ok or Partial)
};

// Copies the whole records of `bytes` over the start of `table` (records of
// `recordSize` bytes) when the size passes; a refused file changes nothing.
FixedTableRead ReadFixedTable(std::string_view bytes, std::span<uint8_t> table, size_t recordSize);

// What a refused or partial read means, for a message that names the file:
// "11,000 bytes are not a whole number of 372-byte records", "holds 1 of 170
// rows; the others were kept". Empty for a whole read.
std::string FixedTableReadText(const FixedTableRead& read, size_t fileSize, size_t recordSize, size_t capacity,
                               std::string_view recordWord);
