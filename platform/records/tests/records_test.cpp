/*
 * Checks the packed-record helpers on a 12-byte sample with misaligned fields: storing and loading
 * at an odd offset, refusal of short input, and the cutting and padding of fixed text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/records/packed.h"

namespace {

struct FEN_PACKED Sample {
  uint8_t kind;
  uint32_t value;
  uint16_t small;
  char name[5];
};
FEN_RECORD_SIZE(Sample, 12);
FEN_RECORD_OFFSET(Sample, value, 1);
FEN_RECORD_OFFSET(Sample, name, 7);

TEST(PackedRecords, RoundTripThroughBytesAtAnyAlignment) {
  Sample s{};
  s.kind = 7;
  s.value = 0x11223344;
  s.small = 0xBEEF;
  plat::SetFieldText(s.name, "ab");
  // Three spare bytes in front put the record at offset 3, so value, at 1 within it, lies in
  // buffer bytes 4 to 7, lowest byte first.
  std::vector<uint8_t> buffer(sizeof(Sample) + 3);
  plat::StoreRecord(buffer.data() + 3, s);
  EXPECT_EQ(buffer[3 + 1], 0x44);  // little-endian on disk
  EXPECT_EQ(buffer[3 + 4], 0x11);
  Sample back{};
  ASSERT_TRUE(plat::LoadRecord(std::span<const uint8_t>(buffer).subspan(3), back));
  EXPECT_EQ(back.value, 0x11223344u);
  EXPECT_EQ(back.small, 0xBEEF);
  EXPECT_EQ(plat::FieldText(back.name), "ab");
  EXPECT_EQ(plat::ReadLE<uint32_t>(buffer.data() + 4), 0x11223344u);
}

TEST(PackedRecords, ShortInputIsRefusedAndLeavesTheRecord) {
  Sample s{};
  s.value = 5;
  // 11 bytes of 0xFF, one too few: a partial copy would turn value into 0xFFFFFFFF.
  std::vector<uint8_t> shortBytes(sizeof(Sample) - 1, 0xFF);
  EXPECT_FALSE(plat::LoadRecord(std::span<const uint8_t>(shortBytes), s));
  EXPECT_EQ(s.value, 5u);
}

TEST(PackedRecords, FixedTextFields) {
  struct Case {
    const char* text;
    bool terminate;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", true, ""},
      {"abcd", true, "abcd"},
      {"abcdef", true, "abcd"},   // cut to leave the terminator
      {"abcde", false, "abcde"},  // a full field without terminator
      {"abcdefg", false, "abcde"},
  };
  for (const Case& c : cases) {
    char field[5];
    // Filled with x so that missing NUL padding would show: the empty text would read back as
    // xxxxx.
    std::memset(field, 'x', sizeof field);
    plat::SetFieldText(field, c.text, c.terminate);
    EXPECT_EQ(plat::FieldText(field), c.expected) << c.text;
  }
}

}  // namespace
