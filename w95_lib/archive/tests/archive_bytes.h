// Archives built byte by byte in memory, for tests that need exact or broken
// files without going through the writer.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "w95_lib/archive/archive_format.h"

namespace archive_test {

struct Member {
  std::string name;
  uint8_t method;
  std::string bytes;  // the unpacked bytes (method 1: the stored bytes)
};

// Tests build many archives that differ from one another in one member, so
// the packed form of the last members seen is kept (a few, to bound memory).
inline std::string Deflate(std::string_view bytes) {
  struct Packed {
    std::string bytes, packed;
  };
  static std::vector<Packed> recent;
  for (const Packed& p : recent)
    if (p.bytes == bytes) return p.packed;
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  if (recent.size() >= 64) recent.erase(recent.begin());
  recent.push_back({std::string(bytes), out});
  return out;
}

inline ArchiveHeader HeaderOf(const std::string& archive) { return plat::LoadRecordAt<ArchiveHeader>(archive.data()); }
inline void PutHeader(std::string& archive, const ArchiveHeader& header) { plat::StoreRecord(archive.data(), header); }
inline ArchiveEntry SlotOf(const std::string& archive, uint32_t i) {
  return plat::LoadRecordAt<ArchiveEntry>(archive.data() + 32 + i * 32);
}
inline void PutSlot(std::string& archive, uint32_t i, const ArchiveEntry& entry) {
  plat::StoreRecord(archive.data() + 32 + i * 32, entry);
}

// An archive with `capacity` slots holding `members` in order.
inline std::string BuildArchive(uint32_t capacity, const std::vector<Member>& members) {
  ArchiveHeader header = ArchiveNewHeader();
  header.capacity = capacity;
  header.usedCount = static_cast<uint32_t>(members.size());
  header.dataStart = 32 + capacity * 32;
  std::string archive(header.dataStart, '\0');
  PutHeader(archive, header);
  for (uint32_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    const std::string stored = m.method == ARCHIVE_ZLIB ? Deflate(m.bytes) : m.bytes;
    ArchiveEntry entry{};
    ArchiveSetEntryName(entry, m.name);
    entry.offset = static_cast<uint32_t>(archive.size() - header.dataStart);
    entry.unpackedSize = static_cast<uint32_t>(m.bytes.size());
    entry.storedSize = static_cast<uint32_t>(stored.size());
    entry.checksum = ArchiveChecksum(m.bytes.data(), m.bytes.size());
    entry.method = m.method;
    PutSlot(archive, i, entry);
    archive += stored;
  }
  return archive;
}

// Bytes that do not compress.
inline std::string NoiseBytes(size_t count, uint32_t seed = 1) {
  std::string out(count, '\0');
  for (auto& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

}  // namespace archive_test
