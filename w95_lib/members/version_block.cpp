/*
 * Converts between the version number and the 48-byte block that carries it in three separate
 * fields. The reader undoes the encoder's split, so the two must change together.
 */
#include "w95_lib/members/version_block.h"

#include <algorithm>
#include <cstring>

namespace content {

uint32_t VersionBlockRead(std::span<const uint8_t> bytes) {
  if (bytes.size() < VERSION_BLOCK_MIN_BYTES) return 0;
  uint8_t whole[sizeof(VersionBlock)] = {};
  // A member of 33 to 47 bytes is loaded from this zeroed copy, so nothing past its end is read.
  std::memcpy(whole, bytes.data(), std::min(bytes.size(), sizeof whole));
  const auto block = plat::LoadRecordAt<VersionBlock>(whole);
  // Widened before shifting, because a byte promotes to signed int, where 0x80 << 24 does not fit.
  return block.versionLow | uint32_t{block.versionByte2} << 16 | uint32_t{block.versionByte3} << 24;
}

std::string VersionBlockEncode(uint32_t version) {
  VersionBlock block{};
  plat::SetFieldText(block.tag, "FENHOLD VER");
  block.versionLow = static_cast<uint16_t>(version & 0xFFFF);
  block.versionByte2 = static_cast<uint8_t>(version >> 16);
  block.versionByte3 = static_cast<uint8_t>(version >> 24);
  return std::string(plat::RecordBytes(block));
}

}  // namespace content
