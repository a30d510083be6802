/*
 * Checks BmpImage against small bitmap files assembled in memory, where the expected pixels can be
 * worked out by hand from the bytes in the test. The reading tests hand the built string to
 * LoadBytes and compare pixels, palette and headers. Tests that touch the disk first put a
 * temporary folder in force as the game folder, because they use bare file names.
 */
#include "tools/framewright/picture/bmp_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Small bitmap files built byte by byte: file header, an info header of
// `infoSize` bytes, `colours` grey entries (entry i = i, i, i) and the data.
std::string Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, std::string_view data,
                uint32_t colours, uint32_t infoSize = 40) {
  std::string out;
  auto put = [&](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The pixel data follows the 14-byte file header, the info header and four bytes for each
  // colour: 14 + 40 + 256 * 4 = 1078 for a full 8-bit table.
  const uint32_t offset = 14 + infoSize + colours * 4;
  put(0x4D42, 2);
  put(offset + data.size(), 4);
  put(0, 4);
  put(offset, 4);
  put(infoSize, 4);
  put(static_cast<uint32_t>(width), 4);
  // A negative height keeps its two's complement bits: -2 is stored as FE FF FF FF.
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(bits, 2);
  put(compression, 4);
  put(data.size(), 4);
  put(0, 8);
  put(colours, 4);
  put(0, 4);
  // The fields above fill 40 bytes and a longer header is padded with zeros. infoSize must be at
  // least 40, or the unsigned subtraction wraps to a huge count.
  out.append(infoSize - 40, '\0');
  for (uint32_t i = 0; i < colours; ++i) put(i | i << 8 | i << 16, 4);
  out += data;
  return out;
}

std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

std::span<const uint8_t> Span(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Stored rows and the pixels they give, one case per row layout.
TEST(BmpImage, RowLayoutsUnpackTopDown) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<uint8_t> pixels;
  };
  // Stored rows are padded to four bytes; 0xEE filler would show among the pixels if the reader
  // kept it. A positive height means the bottom row is stored first, so the early-ended RLE8 file
  // puts its two sevens in the last row. The delta case moves 1 right and 5 up in a picture of 2
  // rows, so its run of 9s lands nowhere.
  const std::vector<Case> cases = {
      {"24-bit, 3 wide: 9 bytes and 3 skipped",
       Bmp(3, 2, 24, 0, B({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE}), 0),
       {11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"8-bit, 5 wide: 3 skipped", Bmp(5, 2, 8, 0, B({1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE, 6, 7, 8, 9, 10, 0xEE, 0xEE, 0xEE}), 256),
       {6, 7, 8, 9, 10, 1, 2, 3, 4, 5}},
      {"1-bit, 10 wide: two bytes and two skipped", Bmp(10, 1, 1, 0, B({0xA5, 0xC0, 0xEE, 0xEE}), 2),
       {1, 0, 1, 0, 0, 1, 0, 1, 1, 1}},
      {"4-bit, odd width", Bmp(3, 1, 4, 0, B({0x12, 0x30, 0xEE, 0xEE}), 16), {1, 2, 3}},
      {"8-bit top-down (negative height)", Bmp(2, -2, 8, 0, B({1, 2, 0, 0, 3, 4, 0, 0}), 256), {1, 2, 3, 4}},
      {"RLE8 ended early", Bmp(2, 3, 8, 1, B({2, 7, 0, 1}), 256), {0, 0, 0, 0, 7, 7}},
      {"RLE8 delta past the picture is dropped", Bmp(2, 2, 8, 1, B({0, 2, 1, 5, 3, 9, 0, 1}), 256), {0, 0, 0, 0}},
      {"RLE4 absolute run", Bmp(3, 1, 4, 2, B({0, 3, 0x12, 0x30, 0, 1}), 16), {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image;
    ASSERT_TRUE(image.LoadBytes(Span(c.file)));
    EXPECT_EQ(image.Pixels(), c.pixels);
    EXPECT_GT(image.Height(), 0);
    EXPECT_EQ(image.DisplayInfo().header.biHeight, image.Height());
  }
}

TEST(BmpImage, RunsOf200PixelsDecode) {
  // 200 does not fit a signed byte, so a decoder reading the count as signed would fail here. The
  // values start at 1 to tell decoded pixels from unwritten zeros.
  std::string absolute = B({0, 200});
  for (int i = 0; i < 200; ++i) absolute.push_back(static_cast<char>(i + 1));
  absolute += B({0, 1});
  for (const std::string& data : {absolute, B({200, 9, 0, 1})}) {
    BmpImage image;
    ASSERT_TRUE(image.LoadBytes(Span(Bmp(200, 1, 8, 1, data, 256))));
    ASSERT_EQ(image.Pixels().size(), 200u);
    EXPECT_NE(image.Pixels()[199], 0);
  }
}

TEST(BmpImage, FourBitFileHasSixteenColours) {
  BmpImage image;
  ASSERT_TRUE(image.LoadBytes(Span(Bmp(2, 1, 4, 0, B({0xF1, 0, 0, 0}), 16))));
  EXPECT_EQ(image.BitCount(), 4);
  EXPECT_EQ(image.Palette().count, 16);
  EXPECT_EQ(image.Palette().entries[15].red, 15);
  EXPECT_EQ(image.Pixels(), (std::vector<uint8_t>{15, 1}));
}

// The colour table follows the info header, whatever its size, and holds as
// many entries as the colours-used count says.
TEST(BmpImage, ColourTableFollowsTheHeaderSize) {
  BmpImage image;
  // With a 124-byte header the four colours start at offset 138; a reader that assumed 40 bytes
  // would look at 54 and find zeros.
  ASSERT_TRUE(image.LoadBytes(Span(Bmp(4, 1, 8, 0, B({0, 1, 2, 3}), 4, 124))));
  EXPECT_EQ(image.Palette().entries[3].green, 3);
  EXPECT_EQ(image.Palette().entries[4].green, 0);
  EXPECT_EQ(image.DisplayInfo().colours[2].blue, 2);
  EXPECT_EQ(image.DisplayInfo().header.biSize, 40u);
  EXPECT_EQ(image.Pixels(), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST(BmpImage, RefusesWhatItDoesNotRead) {
  const std::vector<std::string> files = {
      Bmp(1, 1, 32, 0, B({1, 2, 3, 4}), 0),  // 32-bit files are not read
      Bmp(1, 1, 8, 3, B({1, 0, 0, 0}), 256),  // bit-field compression
      "BM",
      Bmp(4, 4, 8, 0, B({1, 2, 3, 4}), 256),  // rows missing
  };
  for (const std::string& f : files) {
    BmpImage image;
    EXPECT_FALSE(image.LoadBytes(Span(f)));
    EXPECT_FALSE(image.HasPixels());
  }
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  BmpImage image;
  EXPECT_FALSE(image.Load("none.bmp"));
}

TEST(BmpImage, SaveWritesTheRectangleBottomUp) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  // A pixel's value is its own index, so row 1 from column 2 reads 12 to 17.
  std::vector<uint8_t> picture(10 * 4);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i);
  BmpRgbQuad colours[256] = {};
  colours[7] = {1, 2, 3, 0};
  ASSERT_TRUE(BmpImage::Save("out.bmp", 2, 1, 6, 2, picture.data(), 10, 4, colours, 8, 0));
  const std::string file = dir.Read("out.bmp");
  ASSERT_EQ(file.size(), 1078u + 16u);
  EXPECT_EQ(plat::ReadLE<uint32_t>(file.data() + 10), 1078u);
  EXPECT_EQ(plat::ReadLE<int32_t>(file.data() + 18), 6);
  EXPECT_EQ(plat::ReadLE<int32_t>(file.data() + 22), 2);
  // Entries are stored blue, green, red, so byte 2 of entry 7 is its red value.
  EXPECT_EQ(file[54 + 7 * 4 + 2], 3);
  // The bottom row of the rectangle (picture row 2) comes first.
  EXPECT_EQ(file.substr(1078, 8), B({22, 23, 24, 25, 26, 27, 0, 0}));
  EXPECT_EQ(file.substr(1086, 8), B({12, 13, 14, 15, 16, 17, 0, 0}));
  // What it wrote reads back as the rectangle.
  BmpImage image;
  // The file was written as out.bmp, so the name lookup has to ignore case.
  ASSERT_TRUE(image.Load("OUT.BMP"));
  EXPECT_EQ(image.Pixels(), (std::vector<uint8_t>{12, 13, 14, 15, 16, 17, 22, 23, 24, 25, 26, 27}));
  // The picture itself is left as it was.
  EXPECT_EQ(picture[12], 12);
}

TEST(BmpImage, SaveRefusesRectanglesOutsideThePictureAndOtherDepths) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const std::vector<uint8_t> picture(16, 1);
  BmpRgbQuad colours[256] = {};
  struct Case {
    int32_t x, y, cx, cy, bits;
    uint32_t compression;
  };
  // The picture is 4 x 4. The second case covers rows 3 and 4, one past the last; the final two
  // take the whole picture, so only the depth or the compression can cause the refusal.
  for (const Case& c : std::vector<Case>{{0, 0, 5, 1, 8, 0}, {0, 3, 1, 2, 8, 0}, {-1, 0, 2, 2, 8, 0},
                                         {0, 0, 0, 1, 8, 0}, {0, 0, 4, 4, 24, 0}, {0, 0, 4, 4, 8, 1}}) {
    EXPECT_FALSE(BmpImage::Save("x.bmp", c.x, c.y, c.cx, c.cy, picture.data(), 4, 4, colours, c.bits, c.compression));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
}

TEST(BmpImage, FlipRowsByBitCount) {
  struct Case {
    int32_t bits, width, height;
    std::vector<uint8_t> flipped;
  };
  // The first four cases fill the same 12 bytes in different shapes. With an odd number of rows
  // the middle one stays put, as bytes 5 to 8 do at 16 bits.
  const std::vector<Case> cases = {
      {8, 2, 6, {11, 12, 9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
      {16, 2, 3, {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
      {24, 2, 2, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
      {32, 1, 3, {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
      {12, 2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // not a bit count: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<uint8_t> b = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    BmpImage::FlipRows(c.width, c.height, c.bits, b.data());
    EXPECT_EQ(b, c.flipped);
  }
}

}  // namespace
