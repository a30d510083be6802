// Seeds of the bitmap parser's fuzzer: files of every bit count the parser
// takes, bottom-up and top-down, written by the module's own writer, and
// both run-length kinds made from a written file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"
#include "w95_lib/bmp/bmp_writer.h"

namespace {

std::string File(int32_t width, int32_t height, uint16_t bits, bool topDown = false) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  std::vector<BmpRgbQuad> table(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    table[i] = BmpRgbQuad{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 7), 0};
  }
  const size_t perPixel = bits <= 8 ? 1 : bits / 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * perPixel);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(bits <= 8 ? i % colours : i * 13);
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitCount = bits;
  picture.colours = table;
  picture.pixels = pixels;
  picture.topDown = topDown;
  const std::vector<uint8_t> file = BmpEncode(picture);
  return {file.begin(), file.end()};
}

// A written file whose pixel data is replaced by run-length codes.
std::string RunLength(uint16_t bits, uint32_t compression, const std::vector<uint8_t>& codes) {
  std::string file = File(5, 3, bits);
  uint32_t offset = 0;
  std::memcpy(&offset, file.data() + 10, 4);
  file.resize(offset);
  file.append(codes.begin(), codes.end());
  const uint32_t fileSize = static_cast<uint32_t>(file.size()), imageSize = static_cast<uint32_t>(codes.size());
  std::memcpy(file.data() + 2, &fileSize, 4);
  std::memcpy(file.data() + 30, &compression, 4);
  std::memcpy(file.data() + 34, &imageSize, 4);
  return file;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  constexpr uint32_t kRle8 = 1, kRle4 = 2;
  return {
      {"bits1.bmp", File(9, 3, 1)},
      {"bits4.bmp", File(5, 3, 4)},
      {"bits8.bmp", File(5, 3, 8)},
      {"bits8_topdown.bmp", File(5, 3, 8, true)},
      {"bits16.bmp", File(3, 2, 16)},
      {"bits24.bmp", File(3, 2, 24, true)},
      {"bits32.bmp", File(3, 2, 32)},
      // A run, a literal, the end of a line, a jump, the end of the picture.
      {"rle8.bmp", RunLength(8, kRle8, {3, 7, 0, 2, 1, 2, 0, 0, 0, 2, 1, 1, 2, 9, 0, 1})},
      {"rle4.bmp", RunLength(4, kRle4, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 4, 0x66, 0, 1})},
  };
}
