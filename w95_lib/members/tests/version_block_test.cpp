// The version block as the builder writes it and the game reads it.
#include <gtest/gtest.h>

#include <vector>

#include "w95_lib/members/version_block.h"

namespace {

using content::VersionBlockEncode;
using content::VersionBlockRead;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(VersionBlock, TheVersionGoesToBytes14And15And31And32AndReadsBack) {
  const std::vector<uint8_t> block = Bytes(VersionBlockEncode(0x01020097));
  // An assertion that ends the test, since the indexing below needs all 48 bytes.
  ASSERT_EQ(block.size(), 48u);
  // The low word 0x0097 is stored little-endian, so 0x97 comes first.
  EXPECT_EQ(block[14], 0x97);
  EXPECT_EQ(block[15], 0x00);
  EXPECT_EQ(block[31], 0x02);
  EXPECT_EQ(block[32], 0x01);
  // The values cover all bits set, the lowest alone and the highest alone, where a signed shift
  // would go wrong.
  for (uint32_t version : {0x01020097u, 0xFFFFFFFFu, 0x00000001u, 0x80000000u}) {
    EXPECT_EQ(VersionBlockRead(Bytes(VersionBlockEncode(version))), version) << std::hex << version;
  }
}

}  // namespace
