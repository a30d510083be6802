// Text mode: never fails, replaces what is invalid, stops at the first NUL and
// never reads beyond the view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/cp949/cp949.h"
#include "platform/cp949/tests/cp949_test_util.h"

namespace plat::cp949 {
namespace {

using testing::U8;
using namespace std::string_literals;

// U+FFFD as a value, so that expected strings can be written as lists such as {R, R}.
constexpr char32_t R = 0xFFFD;

// One decoding case for both text functions: the expected code points are compared with ToUtf32
// directly and, through U8, with ToUtf8.
struct DecodeCase {
  const char* name;
  // Inputs holding a NUL need the s suffix; a plain literal would be cut at the NUL before
  // reaching the decoder.
  std::string cp949;
  std::u32string expected;
};

// Literals are split where a hex digit follows an escape, since "\x80b" would be read as one
// escape. Pairing runs from the left: in B0 B0 A1 the first two bytes make U+AC19, and A1 is left
// as a lead byte with no trail, giving U+FFFD.
const DecodeCase kDecodeCases[] = {
    {"ascii", "Hello, world", U"Hello, world"},
    {"hangul", "\xC7\xD1\xB1\xB9\xBE\xEE", U"\uD55C\uAD6D\uC5B4"},
    {"ascii-looking trails", "\x81\x41\x81\x61\xA0\x7A\x81\x5A", U"\uAC02\uAC35\uC7FA\uAC34"},
    {"trail letter then letter", "\x81\x41" "A", U"\uAC02" "A"},
    {"greedy pairing", "\xB0\xB0\xA1", U"\uAC19\uFFFD"},
    {"hanja and symbols", "\xCA\xA1\xA1\xA1\xA2\xE6", U"\u4F3D\u3000\u20AC"},
    {"user-defined rows", "\xC9\xA1\xFE\xFE", U"\uE000\uE0BB"},
    {"lone 0x80", "a\x80" "b", U"a\uFFFD" "b"},
    {"lone 0xFF", "\xFF", {R}},
    {"0x80 is no trail", "\xB0\x80", {R, R}},
    {"0xFF is no trail", "\xB0\xFF", {R, R}},
    {"unmapped pair with high trail", "\xA2\xE8" "x", U"\uFFFD" "x"},
    {"ascii letter outside the lead's row", "\xC7\x41", U"\uFFFD" "A"},
    {"lead then space", "\xB0 ", U"\uFFFD "},
    {"lead then lone 0xC9 row trail", "\xC9\x41", U"\uFFFD" "A"},
    {"lead at end", "ab\xB0", U"ab\uFFFD"},
    {"lead before NUL", "\xB0\0\xA1"s, {R}},
    {"NUL terminates", "A\0\xB0\xA1"s, U"A"},
    {"leading NUL", "\0abc"s, U""},
    {"empty", "", U""},
    {"NUL inside an 8-byte block", "abcdefg\0hijklmnop"s, U"abcdefg"},
    {"long ascii around a pair", "abcdefghijklmnop\xB0\xA1qrstuvwxyz012345", U"abcdefghijklmnop\uAC00qrstuvwxyz012345"},
    {"pair straddling 8-byte blocks", "abcdefg\xB0\xA1hijklmn", U"abcdefg\uAC00hijklmn"},
    {"invalid bytes in a run", "\x80\x80\x80\x80\xFF\xFF\xFF\xFF\x80", {R, R, R, R, R, R, R, R, R}},
};

TEST(Cp949Text, DecodesTableOfCases) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf32(c.cp949), c.expected);
    EXPECT_EQ(ToUtf8(c.cp949), U8(c.expected));
  }
}

TEST(Cp949Text, DecodeOneReportsLengthAndValidity) {
  // The length tells a caller how far to advance, so it matters for invalid input too. 0x80 0xA1
  // uses one byte, although 0xA1 could be a trail, because 0x80 leads nothing. After 0xB0 the NUL
  // is left in place, so the caller still sees the end of the text. Only the empty view has length
  // 0; a loop that advances by length must stop before it.
  struct Case {
    std::string bytes;
    char32_t cp;
    int length;
    bool valid;
  } cases[] = {
      {"", 0, 0, false},
      {"A", 'A', 1, true},
      {"\0"s, 0, 1, true},
      {"\x81\x41", 0xAC02, 2, true},
      {"\xC9\xA1", 0xE000, 2, true},
      {"\xA2\xE8", R, 2, false},  // unmapped pair, non-ASCII trail: both bytes
      {"\xC7\x41", R, 1, false},  // unmapped pair, ASCII trail: the 'A' stays
      {"\xB0\0"s, R, 1, false},
      {"\xB0", R, 1, false},
      {"\x80\xA1", R, 1, false},
      {"\xFF\xA1", R, 1, false},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeOne(c.bytes);
    EXPECT_EQ(d.cp, c.cp) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(d.length, c.length) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(d.valid, c.valid) << ::testing::PrintToString(c.bytes);
  }
}

// The view ends at the end of a heap block of exactly its size, so AddressSanitizer
// reports any read past the last byte.
TEST(Cp949Text, NeverReadsPastTheEndOfTheView) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  } cases[] = {
      {"\xB0", {R}},
      {"\x81", {R}},
      {"abcdefghijklmno\xB0", U"abcdefghijklmno\uFFFD"},
      {"abcdefg\xB0", U"abcdefg\uFFFD"},
      {"\xB0\xA1\x81", U"\uAC00\uFFFD"},
      {"abcdefgh", U"abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // The copy has no terminator. A std::string keeps a NUL after its last byte, so reading one
    // byte too far there would go unreported.
    auto block = std::make_unique<char[]>(c.bytes.size());
    std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
    const std::string_view view(block.get(), c.bytes.size());
    EXPECT_EQ(ToUtf32(view), c.decoded);
    EXPECT_EQ(ToUtf8(view), U8(c.decoded));
    // None of these cases holds a NUL, so a name is refused exactly when the expected text
    // contains U+FFFD.
    EXPECT_EQ(NameToUtf8(view).has_value(), c.decoded.find(R) == std::u32string::npos);
    // The last byte alone is either ASCII or a lead byte without a trail, and both have length 1.
    // Looking for a trail would leave the heap block. The cases must not be empty, or size() - 1
    // would wrap around.
    EXPECT_EQ(DecodeOne(view.substr(view.size() - 1)).length, 1);
  }
}

TEST(Cp949Text, EncodingNeverReadsPastTheEndOfTheView) {
  // Three cases end inside a UTF-8 character, where the lead byte promises more bytes than the
  // view holds. The bytes present form one ill-formed sequence: F0 9F 98 gives a single '?', not
  // three.
  struct Case {
    std::string utf8;
    std::string cp949;
  } cases[] = {
      {"abc\xED\x95", "abc?"},
      {"abcdefghijklmn\xF0\x9F\x98", "abcdefghijklmn?"},
      {"\xEA", "?"},
      {"abcdefgh", "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    // Again a block of exactly the input's size, so a read for the absent continuation byte is
    // reported.
    auto block = std::make_unique<char[]>(c.utf8.size());
    std::memcpy(block.get(), c.utf8.data(), c.utf8.size());
    const std::string_view view(block.get(), c.utf8.size());
    EXPECT_EQ(FromUtf8(view), c.cp949);
  }
}

TEST(Cp949Text, EncodesTableOfCases) {
  // The number of '?' shows where ill-formed sequences are split. EA B0 is a proper start of a
  // character, so it counts once, and the 'A' after it is kept. In E0 80 AF the 80 may not follow
  // E0, so no two bytes belong together and each gives its own '?'. A NUL ends the text even
  // inside a character: EA 00 80 gives one '?', and the 80 is ignored.
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp949;
  } cases[] = {
      {"ascii", "Maps\\DownLoad", "Maps\\DownLoad"},
      {"hangul", U8(U"\uD55C\uAD6D\uC5B4"), "\xC7\xD1\xB1\xB9\xBE\xEE"},
      {"extension syllables", U8(U"\uAC02\uD7A3"), "\x81\x41\xC6\x52"},
      {"hanja, symbols, latin", U8(U"\u4F3D\u20AC\u00E6"), "\xCA\xA1\xA2\xE6\xA9\xA1"},
      {"private use", U8(U"\uE000\uE0BB"), "\xC9\xA1\xFE\xFE"},
      {"unmapped BMP", U8(U"a\u0E01b\u00C0"), "a?b?"},
      {"replacement character is unmapped", U8(U"\uFFFD"), "?"},
      {"astral", U8(U"\U0001F600x"), "?x"},
      {"overlong 2-byte", "\xC0\xAF", "??"},
      {"overlong 3-byte", "\xE0\x80\xAF", "???"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"0xF5 lead", "\xF5\x80\x80\x80", "????"},
      {"stray continuation", "a\x80" "b", "a?b"},
      {"truncated then ascii", "\xEA\xB0" "A", "?A"},
      {"truncated at end", "ab\xEA\xB0", "ab?"},
      {"truncated 4-byte", "\xF0\x9F\x98", "?"},
      {"0xFE and 0xFF", "\xFE\xFF", "??"},
      {"NUL terminates", "a\0b"s, "a"},
      {"truncated before NUL", "\xEA\0\x80"s, "?"},
      {"NUL inside an 8-byte block", "abcdef\0ghijklmnop"s, "abcdef"},
      {"long ascii around hangul", "abcdefghijklmnop" + U8(U"\uAC00") + "qrstuvwxyz", "abcdefghijklmnop\xB0\xA1qrstuvwxyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FromUtf8(c.utf8), c.cp949);
  }
}

TEST(Cp949Text, ValidTextSurvivesARoundTrip) {
  std::string text;
  // Each round adds 29 bytes, so over the 40 rounds the pairs start at every offset within an
  // 8-byte block. The 1160 bytes grow to 1560 in UTF-8, because each pair here becomes three
  // bytes.
  for (int i = 0; i < 40; ++i) {
    text += "Fenhold ";
    text += "\xC7\xD1\xB1\xB9\xBE\xEE ";   // hangul
    text += "\x81\x41\x81\x61\xC6\x52";     // extension syllables with letter trails
    text += "\xCA\xA1\xA1\xA1\xA2\xE6\xC9\xA1";  // hanja, symbols, user-defined
  }
  // Exact equality needs input without a NUL and with mapped pairs only; anything else would come
  // back shortened or as '?'.
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Cp949Text, OutputGrowsForTextsOfInvalidBytes) {
  // Each invalid byte becomes three bytes of UTF-8, more than any valid text needs.
  const std::string invalid(1000, '\x80');
  std::string expected;
  // U+FFFD in UTF-8, once per input byte: 1000 bytes in, 3000 out.
  for (size_t i = 0; i < invalid.size(); ++i) expected += "\xEF\xBF\xBD";
  EXPECT_EQ(ToUtf8(invalid), expected);
  // 0x80 is not a lead byte, so the 'c' after the run must survive. The ASCII on both sides shows
  // that neither end of the long run is lost or overwritten.
  EXPECT_EQ(ToUtf8("ab" + invalid + "cd"), "ab" + expected + "cd");
}

TEST(Cp949Text, CutsOnCharacterBoundaries) {
  // Boundaries have to be found from the start of the text, since a trail such as 0xA1 is also in
  // the lead range. In B0 A1 B0 A1 'z' with a limit of 3, the first pair ends at 2 and the second
  // would end at 4, so the cut falls at 2. A limit beyond the text returns all of it.
  const struct {
    std::string_view text;
    size_t max;
    std::string_view cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"ab\xB0\xA1", 3, "ab"},          // the two-byte character would be cut: left out
      {"ab\xB0\xA1", 4, "ab\xB0\xA1"},
      {"\xB0\xA1\xB0\xA1z", 3, "\xB0\xA1"},
      {"a\xB0", 2, "a\xB0"},            // a lone lead byte at the end counts as one byte
      {"", 4, ""},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToBytes(c.text, c.max), c.cut) << c.text << " " << c.max;
}

}  // namespace
}  // namespace plat::cp949
