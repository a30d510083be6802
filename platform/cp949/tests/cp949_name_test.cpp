// Name mode: refuses anything that does not convert exactly, and what it accepts
// comes back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp949/cp949.h"
#include "platform/cp949/tests/cp949_test_util.h"

namespace plat::cp949 {
namespace {

using testing::U8;
using namespace std::string_literals;

TEST(Cp949Name, AcceptsExactNamesBothWays) {
  struct Case {
    std::string cp949;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"Maps\\DownLoad\\VK7_19.QVC", "Maps\\DownLoad\\VK7_19.QVC"},
      {"\xC7\xD1\xB1\xB9.map", U8(U"\uD55C\uAD6D.map")},
      {"\x81\x41\x81\x61", U8(U"\uAC02\uAC35")},  // trails that look like 'A' and 'a'
      {"\xC9\xA1\xFE\xFE", U8(U"\uE000\uE0BB")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cp949));
    EXPECT_EQ(NameToUtf8(c.cp949), c.utf8);
    EXPECT_EQ(NameFromUtf8(c.utf8), c.cp949);
  }
}

TEST(Cp949Name, RefusesCp949ThatDoesNotConvertExactly) {
  const std::string cases[] = {
      "\x80",            // never valid
      "a\xFF",           // never valid
      "ab\xB0",          // lead byte at the end
      "\xB0\0\xA1"s,     // lead byte before a NUL
      "a\0b"s,           // embedded NUL
      "\0"s,             //
      "\xA2\xE8",        // unmapped pair
      "\xC7\x41",        // letter trail outside the lead's row
      "\xB0\x80",        // 0x80 is no trail
      "\xC9\xA0",        // user-defined row outside 0xA1..0xFE
  };
  for (const std::string& name : cases) {
    EXPECT_EQ(NameToUtf8(name), std::nullopt) << ::testing::PrintToString(name);
  }
}

TEST(Cp949Name, RefusesUtf8ThatDoesNotConvertExactly) {
  const std::string cases[] = {
      "\xC0\xAF",            // overlong
      "\xE0\x80\xAF",        // overlong
      "\xED\xA0\x80",        // surrogate
      "\xF4\x90\x80\x80",    // above U+10FFFF
      "a\x80",               // stray continuation
      "ab\xEA\xB0",          // truncated
      "a\0b"s,               // embedded NUL
      U8(U"\u0E01"),         // unmapped
      U8(U"\uFFFD"),         // unmapped
      U8(U"\U0001F600"),     // outside the BMP
      U8(U"\uE0BC"),         // past the user-defined rows
  };
  for (const std::string& name : cases) {
    EXPECT_EQ(NameFromUtf8(name), std::nullopt) << ::testing::PrintToString(name);
  }
}

TEST(Cp949Name, NeverTurnsAnUnmappedCharacterIntoAQuestionMark) {
  // Text mode replaces it; a name would then mean another file.
  EXPECT_EQ(FromUtf8(U8(U"a\u0E01b")), "a?b");
  EXPECT_EQ(NameFromUtf8(U8(U"a\u0E01b")), std::nullopt);
  EXPECT_EQ(NameFromUtf8("a?b"), "a?b");
}

}  // namespace
}  // namespace plat::cp949
