/*
 * Loads a headerless table by its size alone and words the outcome for a message. The sizes given
 * to the text function must be those of the read, as the result carries only a status and a record
 * count.
 */
#include "world/records/fixed_table_file.h"

#include <cstring>

namespace {

// 54400 -> "54,400".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567, then
  // 1,234,567. The signed position ends the loop at once for three digits or fewer.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

}  // namespace

FixedTableRead ReadFixedTable(std::string_view bytes, std::span<uint8_t> table, size_t recordSize) {
  // Tested first because 0 divides evenly and would otherwise pass as a partial read of no
  // records.
  if (bytes.empty()) return {FixedTableStatus::Empty, 0};
  // recordSize must not be 0. A file both ragged and too long is reported as ragged.
  if (bytes.size() % recordSize != 0) return {FixedTableStatus::Ragged, 0};
  if (bytes.size() > table.size()) return {FixedTableStatus::TooLong, 0};
  std::memcpy(table.data(), bytes.data(), bytes.size());
  const auto records = static_cast<int32_t>(bytes.size() / recordSize);
  return {bytes.size() == table.size() ? FixedTableStatus::Ok : FixedTableStatus::Partial, records};
}

std::string FixedTableReadText(const FixedTableRead& read, size_t fileSize, size_t recordSize, size_t capacity,
                               std::string_view recordWord) {
  const std::string size = Grouped(fileSize) + (fileSize == 1 ? " byte" : " bytes");
  const std::string word(recordWord);
  switch (read.status) {
    case FixedTableStatus::Ok:
      return {};
    case FixedTableStatus::Partial:
      return "holds " + std::to_string(read.records) + " of " + std::to_string(capacity) + " " + word +
             "s; the others were kept";
    case FixedTableStatus::Empty:
      return "the file is empty";
    case FixedTableStatus::Ragged:
      return size + " are not a whole number of " + std::to_string(recordSize) + "-byte " + word + "s";
    case FixedTableStatus::TooLong:
      return size + " are more than the table's " + Grouped(recordSize * capacity) + " bytes";
  }
  return {};
}
