// The version block, member 9 of the system archive: 48 bytes of which the
// game's version takes three places. The game reads the version from it at
// start-up (maps, saved games, replays and hosted sessions carry it); the
// content builder writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/records/packed.h"

namespace content {

struct FEN_PACKED VersionBlock {
  char tag[14];           // a readable tag, read by nothing
  uint16_t versionLow;    // the version's bits 0-15
  uint8_t reserved1[15];
  uint8_t versionByte2;   // bits 16-23
  uint8_t versionByte3;   // bits 24-31
  uint8_t reserved2[15];
};
FEN_RECORD_SIZE(VersionBlock, 48);
FEN_RECORD_OFFSET(VersionBlock, versionLow, 14);
FEN_RECORD_OFFSET(VersionBlock, versionByte2, 31);
FEN_RECORD_OFFSET(VersionBlock, versionByte3, 32);

// The fewest bytes that hold every place the version uses.
constexpr size_t VERSION_BLOCK_MIN_BYTES = offsetof(VersionBlock, versionByte3) + 1;

// The version of a member's bytes; 0 when they are too short to hold byte 32.
// A shorter block than 48 bytes reads as if zero-filled; bytes past 48 are
// not used.
uint32_t VersionBlockRead(std::span<const uint8_t> bytes);

// The 48 bytes of a block that holds `version`.
std::string VersionBlockEncode(uint32_t version);

}  // namespace content
