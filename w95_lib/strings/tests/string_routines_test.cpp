#include "w95_lib/strings/string_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringRoutines, CopyNCases) {
  struct Case {
    uint32_t n;
    const char* source;
    std::string expected;  // the destination's first 8 bytes
  };
  const Case cases[] = {
      {0, "abc", std::string("########", 8)},          // n = 0 does nothing
      {2, "abc", std::string("ab\0#####", 8)},         // cut: a NUL at n
      {3, "abc", std::string("abc\0####", 8)},         // exactly the length: NUL at n
      {5, "abc", std::string("abc\0####", 8)},         // stops after the NUL
      {1, "", std::string("\0#######", 8)},
  };
  for (const Case& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    StrCopyN(c.n, c.source, buffer);
    EXPECT_EQ(std::string(buffer, 8), c.expected) << c.n << " " << c.source;
  }
}

TEST(StringRoutines, CopyAppendLengthEqualCompare) {
  char buffer[32];
  StrCopy("\xB0\xA1" "b", buffer);
  EXPECT_STREQ(buffer, "\xB0\xA1" "b");
  StrAppend("cd", buffer);
  EXPECT_STREQ(buffer, "\xB0\xA1" "bcd");
  EXPECT_EQ(StrLength(buffer), 5u);
  EXPECT_EQ(StrLength(""), 0u);
  EXPECT_TRUE(StrEqual(buffer, "\xB0\xA1" "bcd"));
  EXPECT_FALSE(StrEqual(buffer, "\xB0\xA1" "bc"));
  EXPECT_EQ(MbsCmp("abc", "abc"), 0);
  EXPECT_LT(MbsCmp("abc", "abd"), 0);
  EXPECT_LT(MbsCmp("ab", "abc"), 0);
  EXPECT_GT(MbsCmp("\xB0\xA1", "a"), 0);  // bytes compare unsigned
}

TEST(StringRoutines, PutCharCases) {
  struct Case {
    const char* start;
    uint32_t n;
    std::string expected;
  };
  const Case cases[] = {
      {"ab", 16, "abX"},
      {"", 4, "X"},
      {"abcd", 4, "abcX"},  // n bytes without a NUL: c replaces byte n - 1
      {"abcdef", 4, "abcX"},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    std::strcpy(buffer, c.start);
    StrPutChar('X', c.n, buffer);
    EXPECT_EQ(std::string(buffer), c.expected) << c.start;
  }
}

TEST(StringRoutines, DropLastCharRemovesWholeCharacters) {
  struct Case {
    const char* start;
    uint32_t n;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 16, "ab"},
      {"a", 16, ""},
      {"", 16, ""},
      {"a\xB0\xA1", 16, "a"},               // a double-byte character goes whole
      {"\xB0\xA1\xB3\xAA", 16, "\xB0\xA1"},
      {"a\x81\x41", 16, "a"},               // a trail byte in the ASCII range (U+AC02)
      {"\x81\x41" "A", 16, "\x81\x41"},     // an ASCII letter after such a character
      {"abcdef", 3, "ab"},                  // walking at most n bytes
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    std::strcpy(buffer, c.start);
    StrDropLastChar(c.n, buffer);
    EXPECT_EQ(std::string(buffer), c.expected) << c.start;
  }
}

TEST(StringRoutines, FormatDecimal) {
  EXPECT_STREQ(FormatDecimal(4294967295u), "4294967295");
  EXPECT_STREQ(FormatDecimal(0), "0");
  EXPECT_STREQ(FormatDecimal(7), "7");
  EXPECT_STREQ(FormatDecimal(1000), "1000");
}

}  // namespace
