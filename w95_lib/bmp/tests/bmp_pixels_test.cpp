#include "w95_lib/bmp/bmp_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "w95_lib/bmp/bmp_writer.h"

namespace {

// Headers for a hand-made file: `table` colours, then `data` as pixel bytes.
std::vector<uint8_t> HandMade(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                              uint32_t colours, const std::vector<uint8_t>& data) {
  BmpFileHeader file{};
  file.bfType = BMP_MAGIC;
  file.bfOffBits = static_cast<uint32_t>(54 + colours * 4);
  BmpInfoHeader info{};
  info.biSize = 40;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = bits;
  info.biCompression = compression;
  info.biClrUsed = colours;
  std::vector<uint8_t> out(file.bfOffBits, 0);
  plat::StoreRecord(out.data(), file);
  plat::StoreRecord(out.data() + 14, info);
  for (uint32_t i = 0; i < colours; ++i) {
    out[54 + 4 * i] = static_cast<uint8_t>(i);       // blue
    out[54 + 4 * i + 1] = static_cast<uint8_t>(2 * i);  // green
    out[54 + 4 * i + 2] = static_cast<uint8_t>(3 * i);  // red
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& file) {
  BmpLayout layout;
  EXPECT_EQ(BmpParse(file, layout), BmpStatus::Ok);
  std::vector<uint8_t> out;
  BmpUnpackPixels(file, layout, out);
  return out;
}

TEST(BmpPixels, TwentyFourBitsThreeWideSkipsThreeBytesAfterEveryRow) {
  // Two rows of 9 pixel bytes and 3 padding bytes, bottom row first.
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
  const std::vector<uint8_t> expected = {11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(Unpack(HandMade(3, 2, 24, BI_RGB, 0, data)), expected);
}

TEST(BmpPixels, OneBitTenWideReadsTwoBytesAndSkipsTwo) {
  const std::vector<uint8_t> data = {0b10110000, 0b11000000, 0xFF, 0xFF};
  const std::vector<uint8_t> expected = {1, 0, 1, 1, 0, 0, 0, 0, 1, 1};
  EXPECT_EQ(Unpack(HandMade(10, 1, 1, BI_RGB, 2, data)), expected);
}

TEST(BmpPixels, FourBitOddWidthTakesTheLastPixelFromAHighHalf) {
  const std::vector<uint8_t> data = {0x12, 0x3F, 0, 0};
  const std::vector<uint8_t> expected = {1, 2, 3};
  EXPECT_EQ(Unpack(HandMade(3, 1, 4, BI_RGB, 16, data)), expected);
}

TEST(BmpPixels, EveryDepthRoundTripsBottomUpAndTopDown) {
  const std::vector<uint16_t> depths = {1, 4, 8, 16, 24, 32};
  for (uint16_t bits : depths) {
    for (bool topDown : {false, true}) {
      const int32_t width = 7, height = 5;
      const int bytes = BmpUnpackedPixelBytes(bits);
      std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytes);
      for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(bits <= 8 ? (i * 7 + i / width) % (1u << bits) : i * 37 + 5);
      }
      std::vector<BmpRgbQuad> table(bits <= 8 ? (1u << bits) : 0, BmpRgbQuad{});
      BmpPicture picture{width, height, bits, table, pixels, topDown};
      const std::vector<uint8_t> file = BmpEncode(picture);
      BmpLayout layout;
      ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok) << bits;
      EXPECT_EQ(layout.topDown, topDown);
      std::vector<uint8_t> out;
      BmpUnpackPixels(file, layout, out);
      EXPECT_EQ(out, pixels) << bits << " bits, top-down " << topDown;
    }
  }
}

TEST(BmpPixels, DecodesColoursThroughTheTableAndFromTheStoredForms) {
  // 8 bits: index 5 of the hand-made table is blue 5, green 10, red 15.
  {
    const std::vector<uint8_t> file = HandMade(1, 1, 8, BI_RGB, 8, {5, 0, 0, 0});
    BmpLayout layout;
    ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
    std::vector<uint32_t> rgb;
    BmpDecodeRgb(file, layout, rgb);
    EXPECT_EQ(rgb, std::vector<uint32_t>{0x0F0A05});
  }
  // An index past a short table is black.
  {
    const std::vector<uint8_t> file = HandMade(1, 1, 8, BI_RGB, 4, {9, 0, 0, 0});
    BmpLayout layout;
    ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
    std::vector<uint32_t> rgb;
    BmpDecodeRgb(file, layout, rgb);
    EXPECT_EQ(rgb, std::vector<uint32_t>{0});
  }
  // 16 bits are 5-5-5; 24 bits blue, green, red.
  {
    const std::vector<uint8_t> file = HandMade(2, 1, 16, BI_RGB, 0, {0x00, 0x7C, 0x1F, 0x00});
    BmpLayout layout;
    ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
    std::vector<uint32_t> rgb;
    BmpDecodeRgb(file, layout, rgb);
    EXPECT_EQ(rgb, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
  }
  {
    const std::vector<uint8_t> file = HandMade(1, 1, 24, BI_RGB, 0, {0x10, 0x20, 0x30, 0});
    BmpLayout layout;
    ASSERT_EQ(BmpParse(file, layout), BmpStatus::Ok);
    std::vector<uint32_t> rgb;
    BmpDecodeRgb(file, layout, rgb);
    EXPECT_EQ(rgb, std::vector<uint32_t>{0x302010});
  }
}

TEST(BmpPixels, RunLength8DecodesRunsEscapesAndStopsAtTheEnd) {
  // 4 x 3 picture, file rows from the bottom: row 0 an encoded run of 3 and an
  // end of row; row 1 an absolute run of 3 (odd: one pad byte) and an end of
  // row; then end of picture before the top row.
  const std::vector<uint8_t> data = {3, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1, 9, 9};
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 1, 2, 3, 0, 7, 7, 7, 0};
  EXPECT_EQ(Unpack(HandMade(4, 3, 8, BI_RLE8, 16, data)), expected);
}

TEST(BmpPixels, RunLength8LongRunsDecodeWhole) {
  std::vector<uint8_t> data = {200, 4, 0, 0, 0, 200};
  for (int i = 0; i < 200; ++i) data.push_back(static_cast<uint8_t>(i));
  data.insert(data.end(), {0, 1});
  const std::vector<uint8_t> out = Unpack(HandMade(200, 2, 8, BI_RLE8, 16, data));
  ASSERT_EQ(out.size(), 400u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(out[i], i);          // top row: the absolute run
    EXPECT_EQ(out[200 + i], 4);    // bottom row: the encoded run
  }
}

TEST(BmpPixels, RunLength8DeltaMovesThePosition) {
  // Delta (2, 1) from (0, 0), then a run of 1.
  const std::vector<uint8_t> data = {0, 2, 2, 1, 1, 5, 0, 1};
  const std::vector<uint8_t> expected = {0, 0, 5, 0, 0, 0};
  EXPECT_EQ(Unpack(HandMade(3, 2, 8, BI_RLE8, 16, data)), expected);
}

TEST(BmpPixels, RunLengthPixelsOutsideThePictureAreDropped) {
  // A run of 10 in a 4-wide row, then a delta far below the picture.
  const std::vector<uint8_t> data = {10, 3, 0, 0, 0, 2, 200, 200, 4, 4, 0, 5, 1};
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 3, 3, 3, 3};
  EXPECT_EQ(Unpack(HandMade(4, 2, 8, BI_RLE8, 16, data)), expected);
  // Data that ends inside an absolute run keeps the pixels it has.
  EXPECT_EQ(Unpack(HandMade(4, 1, 8, BI_RLE8, 16, {0, 5, 1, 2})), (std::vector<uint8_t>{1, 2, 0, 0}));
}

TEST(BmpPixels, RunLength4TakesHighThenLowHalves) {
  // Row 0: encoded run of 5 pixels from 0x12 (1 2 1 2 1); end of row.
  // Row 1: absolute run of 3 pixels in 2 bytes (0x34 0x50), no pad (2 is even).
  const std::vector<uint8_t> data = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
  const std::vector<uint8_t> expected = {3, 4, 5, 0, 0, 1, 2, 1, 2, 1};
  EXPECT_EQ(Unpack(HandMade(5, 2, 4, BI_RLE4, 16, data)), expected);
}

TEST(BmpPixels, FlipRowsSwapsRowsByBitCount) {
  std::vector<uint8_t> buffer = {1, 2, 3, 4, 5, 6};
  BmpFlipRows(2, 3, 8, buffer.data());
  EXPECT_EQ(buffer, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
  BmpFlipRows(1, 3, 16, buffer.data());
  EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  BmpFlipRows(1, 2, 24, buffer.data());
  EXPECT_EQ(buffer, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
  BmpFlipRows(1, 2, 12, buffer.data());  // not a bit count: unchanged
  EXPECT_EQ(buffer, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
}

}  // namespace
