/*
 * Checks that a palette survives encoding and parsing, and that input of the wrong length leaves
 * the output alone.
 */
#include "w95_lib/sprite_format/palette_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PaletteFile, EncodesAndParsesExactlyOnePalette) {
  PaletteFile palette{};
  for (int i = 0; i < 256; ++i)
    palette.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2),
                          static_cast<uint8_t>(i & 1)};
  const std::string bytes = PaletteFileEncode(palette);
  ASSERT_EQ(bytes.size(), 1024u);
  // Entry 200 begins at byte 800 and holds 200, 255 - 200 = 55 and 200 / 2 = 100. The flag is read
  // from entry 201, whose odd index makes it 1.
  EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 200 + 0]), 200);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 200 + 1]), 55);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 200 + 2]), 100);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 201 + 3]), 1);

  PaletteFile back{};
  ASSERT_TRUE(PaletteFileParse({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, back));
  EXPECT_EQ(PaletteFileEncode(back), bytes);
}

TEST(PaletteFile, RefusesAnyOtherSize) {
  PaletteFile out{};
  // Differs from the filler value 7, so even a partial copy would show.
  out.entries[0].red = 42;
  for (size_t size : {0u, 1023u, 1025u, 2048u}) {
    std::vector<uint8_t> bytes(size, 7);
    EXPECT_FALSE(PaletteFileParse(bytes, out)) << size;
  }
  EXPECT_EQ(out.entries[0].red, 42);
}

}  // namespace
