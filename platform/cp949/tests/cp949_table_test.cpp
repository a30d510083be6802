// The code table: every two-byte code round-trips, all modern Hangul syllables
// are present, the user-defined rows map as Windows maps them, and everything
// else agrees with glibc's iconv "CP949".
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "platform/cp949/cp949.h"
#include "platform/cp949/tests/cp949_test_util.h"

namespace plat::cp949 {
namespace {

using testing::Bytes;
using testing::U8;

// True for the codes of the user-defined rows, which iconv leaves unmapped.
bool InUserRows(unsigned lead, unsigned trail) {
  // Both bounds matter: trails below 0xA1 and the trail 0xFF stay outside, so 0xC9 0x41 must still
  // be invalid when DecodingAgreesWithIconv compares it.
  return (lead == 0xC9 || lead == 0xFE) && trail >= 0xA1 && trail <= 0xFE;
}

// One iconv(3) conversion descriptor, reset before each conversion.
class Iconv {
 public:
  // iconv_open takes the target encoding first. A failed open is kept in cd_, so callers must
  // check ok() before Convert.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    // A failed open leaves no descriptor to close.
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // iconv_open reports failure as -1 cast to iconv_t, not as null.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nullopt when iconv refuses any of it.
  std::optional<std::string> Convert(std::string in) {
    // Null arguments return the descriptor to its initial state, so an input refused earlier
    // cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Ample for these tests, which pass one or two CP949 bytes or one four-byte code point. Output
    // that did not fit would make iconv fail and look like a refusal.
    std::string out(64, '\0');
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    // iconv moves ip and op forward and counts il and ol down. A pair cut short or unmapped gives
    // -1, and any input left over also counts as refused.
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return std::nullopt;
    // With no input but a real output buffer, iconv writes out whatever it still holds.
    if (iconv(cd_, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return std::nullopt;
    // op now points just past the last byte written, so this drops the unused part of the 64
    // bytes.
    out.resize(static_cast<size_t>(op - out.data()));
    return out;
  }

 private:
  iconv_t cd_;
};

// Low byte first and without a byte order mark: 0xAC00 becomes 00 AC 00 00.
std::string Utf32Le(char32_t cp) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((cp >> (8 * i)) & 0xFF);
  return s;
}

// The single code point of a UTF-32LE string, or nullopt when it holds another count.
std::optional<char32_t> SingleFromUtf32Le(const std::string& s) {
  // Two code points would take eight bytes, so they are rejected here instead of being read as
  // one.
  if (s.size() != 4) return std::nullopt;
  char32_t cp = 0;
  // Starts at the highest byte: 00 AC 00 00 gives 0xAC00. The cast keeps bytes from 0x80 up from
  // being sign-extended.
  for (int i = 3; i >= 0; --i) cp = (cp << 8) | static_cast<uint8_t>(s[i]);
  return cp;
}

TEST(Cp949Table, EveryMappedPairRoundTrips) {
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      const std::string pair = Bytes(lead, trail);
      const Decoded d = DecodeOne(pair);
      // Unmapped pairs are skipped, so a missing entry goes unnoticed here; the Hangul and iconv
      // tests catch it.
      if (!d.valid) continue;
      SCOPED_TRACE(::testing::Message() << std::hex << lead << trail);
      ASSERT_EQ(d.length, 2);
      ASSERT_GE(d.cp, 0x80u);
      const Encoded e = EncodeOne(d.cp);
      // This holds only if no code point appears twice in the table: of two pairs sharing one, at
      // least one would encode to the other's bytes.
      ASSERT_EQ(std::string(e.bytes, e.length), pair);
      const std::string utf8 = ToUtf8(pair);
      // U8 does not use the module, so a mistake shared by its own encoder and decoder still
      // shows.
      EXPECT_EQ(utf8, U8(std::u32string(1, d.cp)));
      EXPECT_EQ(ToUtf32(pair), std::u32string(1, d.cp));
      EXPECT_EQ(FromUtf8(utf8), pair);
      EXPECT_EQ(NameToUtf8(pair), utf8);
      EXPECT_EQ(NameFromUtf8(utf8), pair);
    }
  }
}

TEST(Cp949Table, EveryModernHangulSyllableHasACode) {
  for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) {
    const Encoded e = EncodeOne(cp);
    // Fatal on failure, because the view built below takes both bytes of e.bytes.
    ASSERT_EQ(e.length, 2) << std::hex << static_cast<uint32_t>(cp);
    const Decoded d = DecodeOne(std::string_view(e.bytes, 2));
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.cp, cp);
  }
}

TEST(Cp949Table, KnownCodes) {
  // Fixed values catch what a round trip cannot: a table shifted consistently in both directions
  // would still round-trip.
  struct Case {
    unsigned code;
    char32_t cp;
  } cases[] = {
      {0xB0A1, 0xAC00},  // first KS X 1001 syllable
      {0xC8FE, 0xD79D},  // last KS X 1001 syllable
      {0x8141, 0xAC02},  // first extension syllable, trail 'A'
      {0xA07A, 0xC7FA},  // trail 'z'
      {0xC652, 0xD7A3},  // last syllable of all
      {0xCAA1, 0x4F3D},  // first hanja
      {0xFDFE, 0x8A70},  // last hanja
      {0xA1A1, 0x3000},  // ideographic space
      {0xA1AA, 0x2015},  // Windows' dash
      {0xA2E6, 0x20AC},  // euro sign
      {0xA2E7, 0x00AE},  // registered sign
  };
  for (const Case& c : cases) {
    // 0xB0A1 splits into lead 0xB0 and trail 0xA1.
    const std::string pair = Bytes(c.code >> 8, c.code & 0xFF);
    const Decoded d = DecodeOne(pair);
    EXPECT_TRUE(d.valid) << std::hex << c.code;
    EXPECT_EQ(d.cp, c.cp) << std::hex << c.code;
    const Encoded e = EncodeOne(c.cp);
    EXPECT_EQ(std::string(e.bytes, e.length), pair) << std::hex << c.code;
  }
}

TEST(Cp949Table, UserDefinedRowsMapToPrivateUseArea) {
  struct Row {
    unsigned lead;
    char32_t first;
  } rows[] = {{0xC9, 0xE000}, {0xFE, 0xE05E}};
  for (const Row& row : rows) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string pair = Bytes(row.lead, trail);
      // Code points run on without a gap: 0xC9FE gives 0xE000 + 0x5D = 0xE05D, and 0xFEA1 starts
      // at 0xE05E.
      const char32_t cp = row.first + (trail - 0xA1);
      const Decoded d = DecodeOne(pair);
      EXPECT_TRUE(d.valid);
      EXPECT_EQ(d.cp, cp);
      EXPECT_EQ(NameFromUtf8(U8(std::u32string(1, cp))), pair);
    }
    // Outside 0xA1..0xFE these rows hold nothing.
    for (unsigned trail : {0x41u, 0x61u, 0x81u, 0xA0u}) {
      EXPECT_FALSE(DecodeOne(Bytes(row.lead, trail)).valid) << std::hex << row.lead << trail;
    }
  }
  EXPECT_EQ(EncodeOne(0xE05D).length, 2);
  EXPECT_EQ(EncodeOne(0xE0BB).length, 2);
  EXPECT_EQ(EncodeOne(0xE0BC).length, 0);  // past the last user-defined code
}

TEST(Cp949Table, DecodingAgreesWithIconv) {
  Iconv conv("UTF-32LE", "CP949");
  ASSERT_TRUE(conv.ok());
  // Starts at NUL, which DecodeOne must report as U+0000, unlike text mode, which ends there.
  for (unsigned b = 0; b < 0x80; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::optional<std::string> ref = conv.Convert(one);
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(SingleFromUtf32Le(*ref), DecodeOne(one).cp);
  }
  // Goes one past the lead range at each end, so 0x80 and 0xFF are tried with every second byte.
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair = Bytes(lead, trail);
      const std::optional<std::string> ref = conv.Convert(pair);
      // A result of several code points also becomes nullopt: it means iconv did not read the two
      // bytes as one character.
      const std::optional<char32_t> ref_cp = ref ? SingleFromUtf32Le(*ref) : std::nullopt;
      const Decoded d = DecodeOne(pair);
      SCOPED_TRACE(::testing::Message() << std::hex << lead << ' ' << trail);
      if (ref_cp) {
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.length, 2);
        EXPECT_EQ(d.cp, *ref_cp);
      } else if (!InUserRows(lead, trail)) {
        // iconv has no such character, so DecodeOne must not report a valid pair. Pairs in the
        // user-defined rows are not compared; UserDefinedRowsMapToPrivateUseArea checks them.
        EXPECT_FALSE(d.valid && d.length == 2);
      }
    }
  }
}

TEST(Cp949Table, EncodingAgreesWithIconv) {
  Iconv conv("CP949", "UTF-32LE");
  ASSERT_TRUE(conv.ok());
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    // Surrogates are not valid UTF-32 input; the list after the loop checks both ends of their
    // range.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::optional<std::string> ref = conv.Convert(Utf32Le(cp));
    const Encoded e = EncodeOne(cp);
    SCOPED_TRACE(::testing::Message() << std::hex << static_cast<uint32_t>(cp));
    if (ref) {
      // An unmapped result has length 0 and gives an empty string, so a code that only iconv knows
      // fails here. The explicit length also keeps the NUL byte for U+0000.
      EXPECT_EQ(std::string(e.bytes, e.length), *ref);
    } else if (!(cp >= 0xE000 && cp <= 0xE0BB)) {
      EXPECT_EQ(e.length, 0);
    }
  }
  // Values above 0xFFFF must not be cut to 16 bits for the lookup: 0x10000 would turn into 0 and
  // encode as a NUL byte.
  for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x10000}, char32_t{0x1F600},
                      char32_t{0x110000}}) {
    EXPECT_EQ(EncodeOne(cp).length, 0) << std::hex << static_cast<uint32_t>(cp);
  }
}

}  // namespace
}  // namespace plat::cp949
