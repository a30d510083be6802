/*
 * Checks the sprite row encoder against exact bytes, the decoder against the encoder, and the
 * validator against a table of small hand-made sprites. Bytes and Header build the inputs, so each
 * test states its data as numbers, with every row starting with its count, low byte first. The
 * parameterised cases at the end pair a sprite with the error it must produce.
 */
#include "w95_lib/sprite_format/sprite_rle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Sets only the fields the validator looks at; the placement offsets stay 0.
SpriteHeader Header(int32_t width, int32_t height, size_t dataSize, int32_t colourTable = 0) {
  SpriteHeader h{};
  h.width = width;
  h.height = height;
  h.dataSize = static_cast<int32_t>(dataSize);
  h.colourTable = colourTable;
  return h;
}

TEST(SpriteRleEncode, FourByTwoSpriteHasTheRowsAndDataSizeOfTheToolsFiles) {
  const std::vector<uint8_t> pixels = {0, 0, 7, 7, 7, 7, 7, 7};
  SpriteHeader h{};
  h.width = 4;
  h.height = 2;
  h.rx = -3;
  std::optional<std::string> file = SpriteFileEncode(h, pixels);
  ASSERT_TRUE(file);
  // The first row is a run of 2 and two pixels, the second four pixels. Both come to 4 code bytes
  // and a 2-byte count, so the rows take 12 bytes after the 32-byte header.
  ASSERT_EQ(file->size(), 32u + 12u);
  const SpriteHeader back = plat::LoadRecordAt<SpriteHeader>(file->data());
  EXPECT_EQ(back.dataSize, 12);
  EXPECT_EQ(back.rx, -3);
  EXPECT_EQ(file->substr(32), Bytes({4, 0, 0, 2, 7, 7, 4, 0, 7, 7, 7, 7}));
}

TEST(SpriteRleEncode, LongTransparentRunsAreSplitAt255InBothMarkings) {
  const std::vector<uint8_t> row(300, 0);
  std::string zero, high;
  ASSERT_TRUE(SpriteRleAppendRow(row, zero, SpriteRleMarker::kZero));
  ASSERT_TRUE(SpriteRleAppendRow(row, high, SpriteRleMarker::kHigh));
  // 300 is 255 + 45, so two marker and length pairs make 4 code bytes. In the high marking the
  // first three codes are all 255: marker, length, marker.
  EXPECT_EQ(zero, Bytes({4, 0, 0, 255, 0, 45}));
  EXPECT_EQ(high, Bytes({4, 0, 255, 255, 255, 45}));
}

TEST(SpriteRleEncode, Colour255StaysInZeroMarkingAndBecomes254InHighMarking) {
  const std::vector<uint8_t> row = {255, 0, 255};
  std::string zero, high;
  ASSERT_TRUE(SpriteRleAppendRow(row, zero, SpriteRleMarker::kZero));
  ASSERT_TRUE(SpriteRleAppendRow(row, high, SpriteRleMarker::kHigh));
  // The lone transparent pixel still costs two codes, a marker and the length 1, so three pixels
  // take 4 code bytes.
  EXPECT_EQ(zero, Bytes({4, 0, 255, 0, 1, 255}));
  EXPECT_EQ(high, Bytes({4, 0, 254, 255, 1, 254}));
}

TEST(SpriteRleEncode, ARowWhoseCodesExceedTheCountIsRefused) {
  // Opaque pixels take one code each, so this row needs 65536 codes, one more than a 16-bit count
  // can hold.
  const std::vector<uint8_t> row(65536, 9);
  std::string out = "x";
  EXPECT_FALSE(SpriteRleAppendRow(row, out));
  // The earlier content must survive a refusal; the next call shows that 65535 codes, the exact
  // limit, are accepted.
  EXPECT_EQ(out, "x");
  EXPECT_TRUE(SpriteRleAppendRow(std::span(row).first(65535), out));
  // A 2 x 2 picture needs 4 pixels, and 3 are given.
  EXPECT_FALSE(SpriteRleEncode(2, 2, std::vector<uint8_t>(3, 1)));
}

TEST(SpriteRleDecode, EncodedPicturesDecodeToThemselves) {
  std::vector<uint8_t> pixels(37 * 5);
  // Every fifth pixel is transparent. The others are at least 1, since i % 251 + 1 cannot be 0, so
  // no opaque pixel turns into a transparent one by accident.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 7 % 5 == 0) ? 0 : static_cast<uint8_t>(i % 251 + 1);
  std::fill(pixels.begin() + 37, pixels.begin() + 74, 0);  // a wholly transparent row
  std::optional<std::string> rows = SpriteRleEncode(37, 5, pixels);
  ASSERT_TRUE(rows);
  const SpriteHeader h = Header(37, 5, rows->size());
  EXPECT_EQ(SpriteRleValidate(h, SpriteBytes(*rows)), SpriteRleError::kNone);
  // The filler is neither 0 nor a colour used above, so a pixel the decoder skipped, transparent
  // ones included, would fail the comparison.
  std::vector<uint8_t> out(pixels.size(), 0xEE);
  ASSERT_TRUE(SpriteRleDecode(h, SpriteBytes(*rows), out));
  EXPECT_EQ(out, pixels);
}

TEST(SpriteRleDecode, RefusesMalformedDataAndWrongOutputSize) {
  // One row of two pixels of colour 5. It is too short for width 3 and valid for width 2, so the
  // last call is refused for its 1-byte output alone.
  const std::string rows = Bytes({2, 0, 5, 5});
  std::vector<uint8_t> out(2, 0xEE);
  EXPECT_FALSE(SpriteRleDecode(Header(3, 1, rows.size()), SpriteBytes(rows), std::span(out)));
  EXPECT_EQ(out[0], 0xEE);
  std::vector<uint8_t> small(1);
  EXPECT_FALSE(SpriteRleDecode(Header(2, 1, rows.size()), SpriteBytes(rows), std::span(small)));
}

// One sprite and the result expected for it. The validator stops at the first rule broken, in the
// order sizes, data size, colour table, rows, so a new case should break no earlier rule than the
// one it names.
struct MalformedCase {
  const char* name;
  int32_t width;
  int32_t height;
  std::string data;
  int dataSizeDelta;  // added to data.size() for the header
  int32_t colourTable;
  SpriteRleError expected;
};

// Keeps the test names short and stable: ctest lists each case by its name.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class SpriteRleValidateTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(SpriteRleValidateTest, ReportsTheFault) {
  const MalformedCase& c = GetParam();
  // A delta of -1 wraps when added to the unsigned size and still comes out right: 3 bytes of data
  // give a header size of 2.
  SpriteHeader h = Header(c.width, c.height, c.data.size() + c.dataSizeDelta, c.colourTable);
  EXPECT_EQ(SpriteRleValidate(h, SpriteBytes(c.data)), c.expected) << c.name;
}

// In "good", a run of 3 fills the first row, and one pixel with a run of 2 fills the second. In
// "count itself past data", the first row uses 5 of the 6 bytes, which leaves one byte where a
// 2-byte count is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteRleValidateTest,
    ::testing::Values(
        MalformedCase{"good", 3, 2, Bytes({2, 0, 0, 3, 3, 0, 1, 0, 2}), 0, 0, SpriteRleError::kNone},
        MalformedCase{"empty sprite", 0, 0, "", 0, 511, SpriteRleError::kNone},
        MalformedCase{"zero-width rows", 0, 2, Bytes({0, 0, 0, 0}), 0, 0, SpriteRleError::kNone},
        MalformedCase{"row too long", 3, 1, Bytes({4, 0, 1, 2, 3, 4}), 0, 0, SpriteRleError::kRowTooLong},
        MalformedCase{"run past width", 3, 1, Bytes({3, 0, 1, 0, 3}), 0, 0, SpriteRleError::kRowTooLong},
        MalformedCase{"row too short", 3, 1, Bytes({2, 0, 1, 2}), 0, 0, SpriteRleError::kRowTooShort},
        MalformedCase{"count past data", 3, 1, Bytes({9, 0, 1, 2, 3}), 0, 0, SpriteRleError::kRowPastData},
        MalformedCase{"count itself past data", 3, 2, Bytes({3, 0, 1, 2, 3, 3}), 0, 0,
                      SpriteRleError::kRowPastData},
        MalformedCase{"missing rows", 1, 3, Bytes({1, 0, 4}), 0, 0, SpriteRleError::kRowPastData},
        MalformedCase{"run without length", 3, 1, Bytes({3, 0, 1, 2, 0}), 0, 0, SpriteRleError::kBadRun},
        MalformedCase{"run of zero", 2, 1, Bytes({4, 0, 0, 0, 1, 1}), 0, 0, SpriteRleError::kBadRun},
        MalformedCase{"trailing bytes", 1, 1, Bytes({1, 0, 4, 9}), 0, 0, SpriteRleError::kTrailingData},
        MalformedCase{"data size above the data", 1, 1, Bytes({1, 0, 4}), 1, 0, SpriteRleError::kDataSize},
        MalformedCase{"data size below the data", 1, 1, Bytes({1, 0, 4}), -1, 0, SpriteRleError::kDataSize},
        MalformedCase{"colour table 512", 1, 1, Bytes({1, 0, 4}), 0, 512, SpriteRleError::kColourTable},
        MalformedCase{"colour table -1", 1, 1, Bytes({1, 0, 4}), 0, -1, SpriteRleError::kColourTable},
        MalformedCase{"negative width", -1, 1, Bytes({0, 0}), 0, 0, SpriteRleError::kBadSize},
        MalformedCase{"negative height", 1, -1, "", 0, 0, SpriteRleError::kBadSize}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must stay
      // unique after the replacement. A case name with other punctuation needs its character added
      // to the test below.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

}  // namespace
