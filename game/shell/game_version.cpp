#include "game/shell/game_version.h"

#include <vector>

#include "w95_lib/members/content_members.h"
#include "w95_lib/members/version_block.h"
#include "w95_lib/archive/archive_reader.h"

std::atomic<uint32_t> gGameVersion{0};

uint32_t GameVersionRead() {
  uint32_t stored = 0, unpacked = 0;
  if (!ArchiveEntrySizes(content::kSystemArchive, content::kVersionMember, &stored, &unpacked)) return 0;
  // The whole member is read into a buffer of its own size, so a longer member
  // than the 48 bytes the version uses is read safely.
  std::vector<uint8_t> member(unpacked);
  if (unpacked < content::VERSION_BLOCK_MIN_BYTES ||
      !ArchiveReadEntry(content::kSystemArchive, content::kVersionMember, member.data()))
    return 0;
  return content::VersionBlockRead(member);
}
