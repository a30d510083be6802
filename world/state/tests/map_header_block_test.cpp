/*
 * Checks byte by byte what starting a new map leaves in a header block, so a wrong start value is
 * reported by its offset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "world/state/map_header_block.h"

TEST(MapHeaderBlockTest, ANewMapHoldsZeroExceptMagicVersionFreeHeadAndLocalGenerator) {
  static MapHeaderBlock block;
  // Static storage already reads as zero, so without this fill a byte the call failed to write
  // would pass.
  std::memset(&block, 0xAB, sizeof block);
  MapHeaderBlockNewMap(block);
  uint8_t bytes[sizeof block];
  std::memcpy(bytes, &block, sizeof block);
  const std::map<size_t, uint8_t> expected = {
      {0, 'V'}, {1, 'O'}, {2, 'R'}, {3, 'N'}, {4, 151},  // magic, version
      {0x1440, 0xD0}, {0x1441, 0x01},                   // free unit list head 464
      {0x142C, 1},                                      // local generator seed
      {0x1430, 5},                                      // local generator bound
  };
  for (size_t i = 0; i < sizeof bytes; ++i) {
    const auto it = expected.find(i);
    ASSERT_EQ(bytes[i], it == expected.end() ? 0 : it->second) << "byte " << i;
  }
}
