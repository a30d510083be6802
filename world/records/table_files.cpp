/*
 * Converts between a table file's bytes and an array of fixed-size records by plain memory copies,
 * so the struct layout is the file layout. Two templates do the work, and the public functions
 * pick the record type. Reading finishes its checks before the single copy into the table, and a
 * refusal after the header still reports the stored version and count.
 */
#include "world/records/table_files.h"

#include <cstring>

namespace {

template <class T>
TableFileRead ReadTable(std::string_view bytes, uint32_t requiredVersion, std::span<T> table, bool trailingAllowed) {
  TableFileRead r{TableFileStatus::Short, 0, 0};
  if (bytes.size() < 8) return r;
  std::memcpy(&r.version, bytes.data(), 4);
  std::memcpy(&r.count, bytes.data() + 4, 4);
  if (requiredVersion != TABLE_ANY_VERSION && r.version != requiredVersion) {
    r.status = TableFileStatus::BadVersion;
    return r;
  }
  // Checked before the size, so a header claiming 0x7FFFFFFF records gives TooMany even when no
  // record bytes follow.
  if (r.count > table.size()) {
    r.status = TableFileStatus::TooMany;
    return r;
  }
  // Computed in 64 bits, because a 32-bit product of count and record size could wrap and pass the
  // length check.
  const uint64_t need = 8 + uint64_t{r.count} * sizeof(T);
  if (bytes.size() < need) return r;
  if (bytes.size() > need && !trailingAllowed) {
    r.status = TableFileStatus::Oversized;
    return r;
  }
  if (r.count != 0) std::memcpy(table.data(), bytes.data() + 8, size_t{r.count} * sizeof(T));
  r.status = TableFileStatus::Ok;
  return r;
}

template <class T>
std::string WriteTable(uint32_t version, std::span<const T> records) {
  std::string out(8 + records.size() * sizeof(T), '\0');
  const auto count = static_cast<uint32_t>(records.size());
  std::memcpy(out.data(), &version, 4);
  std::memcpy(out.data() + 4, &count, 4);
  if (!records.empty()) std::memcpy(out.data() + 8, records.data(), records.size() * sizeof(T));
  return out;
}

}  // namespace

TableFileRead ReadItemTableFile(std::string_view bytes, uint32_t requiredVersion, std::span<ItemRecord> table,
                                bool trailingAllowed) {
  return ReadTable(bytes, requiredVersion, table, trailingAllowed);
}
TableFileRead ReadUpgradeTableFile(std::string_view bytes, uint32_t requiredVersion, std::span<UpgradeRecord> table,
                                   bool trailingAllowed) {
  return ReadTable(bytes, requiredVersion, table, trailingAllowed);
}
std::string WriteItemTableFile(uint32_t version, std::span<const ItemRecord> records) {
  return WriteTable(version, records);
}
std::string WriteUpgradeTableFile(uint32_t version, std::span<const UpgradeRecord> records) {
  return WriteTable(version, records);
}
