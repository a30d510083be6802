#include "game/shell/game_version.h"

#include <vector>

#include "w95_lib/archive/archive_reader.h"

std::atomic<uint32_t> gGameVersion{0};

namespace {
constexpr char kArchive[] = "VK7_01.QVC";
constexpr uint32_t kVersionMember = 9;
}  // namespace

uint32_t GameVersionRead() {
  uint32_t stored = 0, unpacked = 0;
  if (!ArchiveEntrySizes(kArchive, kVersionMember, &stored, &unpacked)) return 0;
  // The whole member is read into a buffer of its own size, so a longer member
  // than the 48 bytes the version uses is read safely.
  std::vector<uint8_t> member(unpacked);
  if (unpacked < 33 || !ArchiveReadEntry(kArchive, kVersionMember, member.data())) return 0;
  return static_cast<uint32_t>(member[14]) | (static_cast<uint32_t>(member[15]) << 8) |
         (static_cast<uint32_t>(member[31]) << 16) | (static_cast<uint32_t>(member[32]) << 24);
}
