/*
 * Exercises BmpParse on files made by BmpEncode, so the accepted baseline comes from the module's
 * own writer. EightBitFile builds a valid picture, Poke overwrites single header fields, and the
 * tests compare the resulting status or layout. Damage is done to an otherwise valid file, so a
 * refusal can be put down to what was changed.
 */
#include "w95_lib/bmp/bmp_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "w95_lib/bmp/bmp_writer.h"

namespace {

// The pixels all hold index 1 and the table entries are all alike, as the parser looks at sizes
// and not at contents. With 256 colours, 5 by 3 pixels give 54 + 1024 + 24 = 1102 bytes.
std::vector<uint8_t> EightBitFile(int32_t width, int32_t height, uint32_t colours = 256) {
  std::vector<BmpRgbQuad> table(colours, BmpRgbQuad{1, 2, 3, 0});
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 1);
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitCount = 8;
  picture.colours = table;
  picture.pixels = pixels;
  return BmpEncode(picture);
}

// Copies bytes because a field may sit unaligned: kWidth is 18, no multiple of 4. Nothing checks
// `at`, so the field must lie inside the file.
template <class T>
void Poke(std::vector<uint8_t>& file, size_t at, T value) {
  std::memcpy(file.data() + at, &value, sizeof(T));
}

// Offsets within the file of the fields the cases change.
constexpr size_t kOffBits = 10;
// The info header starts at byte 14, so its fields sit at 14 plus their offset in BmpInfoHeader:
// biBitCount at 14 + 14 = 28, biClrUsed at 14 + 32 = 46.
constexpr size_t kInfoSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;
constexpr size_t kBitCount = 28;
constexpr size_t kCompression = 30;
constexpr size_t kClrUsed = 46;

TEST(BmpParse, AcceptsAWrittenFileAndReportsItsLayout) {
  const std::vector<uint8_t> file = EightBitFile(5, 3);
  BmpLayout layout;
  ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
  EXPECT_EQ(layout.width, 5);
  EXPECT_EQ(layout.height, 3);
  EXPECT_FALSE(layout.topDown);
  EXPECT_EQ(layout.bitCount, 8);
  EXPECT_EQ(layout.colourCount, 256u);
  EXPECT_EQ(layout.colourTableOffset, 54u);
  EXPECT_EQ(layout.pixelOffset, 54u + 1024u);
  EXPECT_EQ(layout.rowBytes, 8u);  // 5 bytes and 3 of padding
  EXPECT_EQ(layout.pixelBytes, 24u);
}

TEST(BmpParse, ClrUsedZeroMeansTheFullTable) {
  std::vector<uint8_t> file = EightBitFile(4, 1);
  // The writer stored 256 here; the table itself stays in place, so the full 1024 bytes still fit.
  Poke<uint32_t>(file, kClrUsed, 0);
  BmpLayout layout;
  ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
  EXPECT_EQ(layout.colourCount, 256u);
}

TEST(BmpParse, NegativeHeightIsTopDown) {
  std::vector<uint8_t> file = EightBitFile(4, 2);
  // Only the sign changes, so the two stored rows still satisfy the length check.
  Poke<int32_t>(file, kHeight, -2);
  BmpLayout layout;
  ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
  EXPECT_TRUE(layout.topDown);
  EXPECT_EQ(layout.height, 2);
}

// One way to damage a valid file in place, with the status it must lead to; the name shows up in
// the failure message.
struct CraftedCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> craft;
  BmpStatus expected;
};

TEST(BmpParse, RefusesCraftedFiles) {
  // A case must pass the checks ahead of the one it aims at, or an earlier status comes back. Cut
  // to 154 bytes, the file also has its pixel offset of 1078 outside, but the colour table,
  // needing 1024 bytes with 100 left, is checked first. 16384 by 16384 meets both side limits and
  // fails on area alone, 2^28 pixels against 2^25. An offset of size - 4 lies inside the file, yet
  // leaves 4 bytes for 24 bytes of rows.
  const std::vector<CraftedCase> cases = {
      {"empty", [](auto& f) { f.clear(); }, BmpStatus::TooShort},
      {"nine bytes", [](auto& f) { f.resize(9); }, BmpStatus::TooShort},
      {"headers cut", [](auto& f) { f.resize(53); }, BmpStatus::TooShort},
      {"not BM", [](auto& f) { f[0] = 'M'; f[1] = 'B'; }, BmpStatus::NotBitmap},
      {"core header", [](auto& f) { Poke<uint32_t>(f, kInfoSize, 12); }, BmpStatus::UnsupportedHeader},
      {"info header past the end", [](auto& f) { Poke<uint32_t>(f, kInfoSize, 0x7FFFFFF0); },
       BmpStatus::UnsupportedHeader},
      {"zero width", [](auto& f) { Poke<int32_t>(f, kWidth, 0); }, BmpStatus::BadDimensions},
      {"negative width", [](auto& f) { Poke<int32_t>(f, kWidth, -5); }, BmpStatus::BadDimensions},
      {"zero height", [](auto& f) { Poke<int32_t>(f, kHeight, 0); }, BmpStatus::BadDimensions},
      {"most negative height", [](auto& f) { Poke<int32_t>(f, kHeight, INT32_MIN); }, BmpStatus::BadDimensions},
      {"giant width", [](auto& f) { Poke<int32_t>(f, kWidth, 0x7FFFFFFF); }, BmpStatus::TooLarge},
      {"giant height", [](auto& f) { Poke<int32_t>(f, kHeight, 1 << 30); }, BmpStatus::TooLarge},
      {"giant area", [](auto& f) { Poke<int32_t>(f, kWidth, 16384); Poke<int32_t>(f, kHeight, 16384); },
       BmpStatus::TooLarge},
      {"2 bits", [](auto& f) { Poke<uint16_t>(f, kBitCount, 2); }, BmpStatus::UnsupportedFormat},
      {"bit fields", [](auto& f) { Poke<uint32_t>(f, kCompression, 3); }, BmpStatus::UnsupportedFormat},
      {"RLE4 on 8 bits", [](auto& f) { Poke<uint32_t>(f, kCompression, BI_RLE4); }, BmpStatus::UnsupportedFormat},
      {"top-down RLE8",
       [](auto& f) { Poke<uint32_t>(f, kCompression, BI_RLE8); Poke<int32_t>(f, kHeight, -3); },
       BmpStatus::UnsupportedFormat},
      {"colour count too large", [](auto& f) { Poke<uint32_t>(f, kClrUsed, 257); }, BmpStatus::BadColourCount},
      {"colour count huge", [](auto& f) { Poke<uint32_t>(f, kClrUsed, 0xFFFFFFFF); }, BmpStatus::BadColourCount},
      {"colour table past the end", [](auto& f) { f.resize(54 + 100); }, BmpStatus::BadColourCount},
      {"offset past the end", [](auto& f) { Poke<uint32_t>(f, kOffBits, 0x7FFFFFFF); }, BmpStatus::BadPixelOffset},
      {"offset just past the end", [](auto& f) { Poke<uint32_t>(f, kOffBits, static_cast<uint32_t>(f.size() + 1)); },
       BmpStatus::BadPixelOffset},
      {"offset inside the headers", [](auto& f) { Poke<uint32_t>(f, kOffBits, 20); }, BmpStatus::BadPixelOffset},
      {"rows cut short", [](auto& f) { f.pop_back(); }, BmpStatus::PixelDataShort},
      {"rows past the end", [](auto& f) { Poke<uint32_t>(f, kOffBits, static_cast<uint32_t>(f.size() - 4)); },
       BmpStatus::PixelDataShort},
  };
  for (const CraftedCase& c : cases) {
    // Built anew for each case, so no damage carries over to the next.
    std::vector<uint8_t> file = EightBitFile(5, 3);
    c.craft(file);
    BmpLayout layout;
    EXPECT_EQ(BmpParse(file, layout), c.expected) << c.name;
  }
}

TEST(BmpParse, RunLengthDataNeedsOnlyToStartInsideTheFile) {
  std::vector<uint8_t> file = EightBitFile(5, 3);
  Poke<uint32_t>(file, kCompression, BI_RLE8);
  // Leaves 2 bytes after the colour table, where an uncompressed 5 by 3 picture would need 24.
  file.resize(54 + 1024 + 2);
  BmpLayout layout;
  ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
  EXPECT_EQ(layout.pixelBytes, 2u);
}

TEST(BmpParse, LimitsCanBeNarrowed) {
  const std::vector<uint8_t> file = EightBitFile(5, 3);
  BmpLayout layout;
  BmpLimits limits;
  // The picture has 5 x 3 = 15 pixels, one over this limit; a limit of exactly 15 accepts it,
  // since only a larger area is refused.
  limits.maxPixels = 14;
  EXPECT_EQ(BmpParse(file, layout, limits), BmpStatus::TooLarge);
  limits.maxPixels = 15;
  EXPECT_EQ(BmpParse(file, layout, limits), BmpStatus::Ok);
}

}  // namespace
