/*
 * Creates and checks the fixed-size records of a packed archive and sums member bytes. The header
 * check comes first, because the entry check relies on the header's data start.
 */
#include "w95_lib/archive/archive_format.h"

#include <algorithm>

ArchiveHeader ArchiveNewHeader() {
  ArchiveHeader header{};
  header.magic = ARCHIVE_MAGIC;
  header.dataStart = ARCHIVE_HEADER_SIZE;
  return header;
}

uint16_t ArchiveChecksum(const void* bytes, size_t count, uint16_t sum) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint32_t total = sum;
  // If the 32-bit total wraps, its low 16 bits stay right, so summing in pieces equals summing
  // whole.
  for (size_t i = 0; i < count; ++i) total += p[i];
  return static_cast<uint16_t>(total);
}

void ArchiveSetEntryName(ArchiveEntry& entry, std::string_view name) {
  plat::SetFieldText(entry.name, name, /*terminate=*/false);
}

std::string_view ArchiveEntryNameOf(const ArchiveEntry& entry) { return plat::FieldText(entry.name); }

bool ArchiveHeaderValid(const ArchiveHeader& header, long long fileSize) {
  // Worked out in 64 bits so that a huge capacity cannot wrap; capacity 20 gives 32 + 20 x 32 =
  // 672.
  const uint64_t dataStart = ARCHIVE_HEADER_SIZE + uint64_t{header.capacity} * ARCHIVE_ENTRY_SIZE;
  return header.magic == ARCHIVE_MAGIC && header.dataStart == dataStart && fileSize >= 0 &&
         dataStart <= static_cast<uint64_t>(fileSize) && header.usedCount <= header.capacity;
}

bool ArchiveEntryValid(const ArchiveEntry& entry, const ArchiveHeader& header, long long fileSize) {
  if (fileSize < 0 || static_cast<uint64_t>(fileSize) < header.dataStart) return false;
  const uint64_t region = static_cast<uint64_t>(fileSize) - header.dataStart;
  // A member may end exactly at the end of the region.
  if (uint64_t{entry.offset} + entry.storedSize > region) return false;
  switch (entry.method) {
    case ARCHIVE_STORED:
      return entry.unpackedSize == entry.storedSize;
    case ARCHIVE_DBC:
      return entry.unpackedSize <= ARCHIVE_MAX_UNPACKED;
    case ARCHIVE_ZLIB: {
      // For example, 100 stored bytes may claim at most 103200 unpacked.
      const uint64_t inflatable = uint64_t{entry.storedSize} * ARCHIVE_MAX_ZLIB_RATIO;
      return entry.unpackedSize <= std::min<uint64_t>(ARCHIVE_MAX_UNPACKED, inflatable);
    }
    default:
      return false;
  }
}
