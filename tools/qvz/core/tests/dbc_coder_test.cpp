/*
 * Pins the DBC bit stream in three ways: against fixed bytes, against a plain second encoder, and
 * by decoding it again. A token is a 0 bit with 8 bits of literal, or a 1 bit with 5 bits of
 * length and 12 bits of window index, high bit first; zero bits fill up the last byte. The
 * 4096-byte window starts as zeros and takes in what is coded, except for matches of 31. Tests
 * that drive DbcCoder directly call Begin first, then either set a block and take its tokens or
 * code a block and finish.
 */
#include "tools/qvz/core/dbc_coder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/qvz/core/dbc_decoder.h"
#include "tools/qvz/core/tests/qvz_test_support.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<uint8_t> Hex(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

std::vector<uint8_t> AsVector(const std::string& s) { return {s.begin(), s.end()}; }

// All tokens of a member coded as one block.
std::vector<DbcToken> TokensOf(const std::string& member, DbcCoder& coder) {
  // Window and fill position carry over from one call to the next, so Begin is left to the caller.
  coder.SetBlock(Bytes(member));
  std::vector<DbcToken> tokens;
  while (coder.BlockPosition() < static_cast<int>(member.size())) tokens.push_back(coder.DbcFindMatch());
  return tokens;
}

// The stream carries no length of its own, so the caller must know the size of the member.
std::string Decode(const std::string& coded, size_t size) {
  std::string out(size, '\0');
  if (!DbcDecode(Bytes(coded), {reinterpret_cast<uint8_t*>(out.data()), out.size()})) return "<failed>";
  return out;
}

// 4096 bytes, none zero, in which no three bytes in a row occur twice: coded
// alone they give literals only and fill the window exactly.
std::string DistinctTriples() {
  std::string out;
  uint32_t seed = 7;
  while (out.size() < 4096) {
    seed = seed * 1103515245u + 12345u;
    // Gives 1 to 255. Three zeros in a row would match the part of the window not yet filled.
    const char c = static_cast<char>(1 + (seed >> 16) % 255);
    out += c;
    // A byte that completes a triple seen before is dropped again, and the next seed offers
    // another.
    if (out.size() >= 3 && out.find(out.substr(out.size() - 3)) != out.size() - 3) out.pop_back();
  }
  return out;
}

struct GoldenCase {
  const char* what;
  std::string member;
  std::vector<uint8_t> coded;
};

// 'A' is 0x41, so 0 01000001 and seven filling bits make 20 80. abcabc is three literals and one
// match, 27 + 18 = 45 bits, hence 6 bytes. The lone zero byte does equal the window, but a match
// of 1 would cost 18 bits against 9.
TEST(DbcCoderTest, CodesSmallMembersBitForBit) {
  const GoldenCase cases[] = {
      {"empty member: no bytes", "", {}},
      {"one literal: 9 bits in 2 bytes", "A", Hex({0x20, 0x80})},
      {"two literals: 18 bits in 3 bytes", "AB", Hex({0x20, 0x90, 0x80})},
      {"a zero byte against the zero window is still a literal", std::string(1, '\0'), Hex({0x00, 0x00})},
      {"literals, then a match of 3 at index 0", "abcabc", Hex({0x30, 0x98, 0x8C, 0x71, 0x80, 0x00})},
      {"eight literals fill nine bytes with no padding byte", "ABCDEFGH",
       Hex({0x20, 0x90, 0x88, 0x64, 0x42, 0x29, 0x18, 0x8E, 0x48})},
  };
  for (const GoldenCase& c : cases) {
    EXPECT_EQ(AsVector(DbcEncode(Bytes(c.member))), c.coded) << c.what;
  }
}

TEST(DbcCoderTest, FourKiBOfZerosIs133MatchesIn300Bytes) {
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  const std::string zeros(4096, '\0');
  const std::vector<DbcToken> tokens = TokensOf(zeros, *coder);
  // 132 matches of 31 cover 4092 bytes and one of 4 covers the rest.
  ASSERT_EQ(tokens.size(), 133u);
  for (size_t i = 0; i < 132; ++i) {
    EXPECT_TRUE(tokens[i].match);
    EXPECT_EQ(tokens[i].length, 31);
    EXPECT_EQ(tokens[i].start, 0);
  }
  EXPECT_EQ(tokens[132].length, 4);
  EXPECT_EQ(tokens[132].start, 0);
  // Matches of 31 left the window alone; the last match of 4 was appended.
  EXPECT_EQ(coder->FillPosition(), 4);

  // 133 tokens of 18 bits are 2394 bits, so 300 bytes. Two blocks give 266 tokens, 4788 bits, 599
  // bytes; matches running across the block border would need only 265 tokens, 597 bytes, and
  // filling up the last byte of each block would give 600.
  const std::string coded = DbcEncode(Bytes(zeros));
  ASSERT_EQ(coded.size(), 300u);
  EXPECT_EQ(AsVector(coded.substr(0, 3)), Hex({0xFC, 0x00, 0x3F}));
  // Two blocks code the same way each: no match runs on into the next block.
  EXPECT_EQ(DbcEncode(Bytes(std::string(8192, '\0'))).size(), 599u);
}

TEST(DbcCoderTest, AMatchOf31LeavesTheFillPositionWhereItWas) {
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  const std::vector<DbcToken> tokens = TokensOf(std::string(31, '\0') + "A", *coder);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_TRUE(tokens[0].match);
  EXPECT_EQ(tokens[0].length, 31);
  EXPECT_FALSE(tokens[1].match);
  // The 31 zeros were not appended, so the A lands at index 0 and not at 31.
  EXPECT_EQ(coder->Window()[0], 'A');
  EXPECT_EQ(coder->FillPosition(), 1);
}

TEST(DbcCoderTest, EqualRunsTakeTheLowestIndex) {
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  const std::vector<DbcToken> tokens = TokensOf("abcXabcYabcQ", *coder);
  // a b c X, match abc, Y, match abc (index 0 beats the equal run at 4), Q.
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_TRUE(tokens[4].match);
  EXPECT_EQ(tokens[4].start, 0);
  EXPECT_TRUE(tokens[6].match);
  EXPECT_EQ(tokens[6].length, 3);
  EXPECT_EQ(tokens[6].start, 0);
}

TEST(DbcCoderTest, ARunIsCutAtTheWindowEnd) {
  const std::string first = DistinctTriples();
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  const std::vector<DbcToken> literals = TokensOf(first, *coder);
  ASSERT_EQ(literals.size(), 4096u);
  // A full window leaves the fill position at 4096; it goes back to 0 only with the next append.
  ASSERT_EQ(coder->FillPosition(), 4096);
  // The window's last five bytes followed by the first bytes of the window:
  // the run at 4091 would go on past index 4095, and is cut there.
  const std::string second = first.substr(4091) + first.substr(0, 10);
  coder->SetBlock(Bytes(second));
  const DbcToken token = coder->DbcFindMatch();
  EXPECT_TRUE(token.match);
  EXPECT_EQ(token.start, 4091);
  EXPECT_EQ(token.length, 5);
  // It was appended from index 0 on, after the wrap.
  EXPECT_EQ(coder->FillPosition(), 5);
}

TEST(DbcCoderTest, TracksChecksumAndCodedTotal) {
  const std::string member = std::string(300, '\xFF');
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  std::string out;
  const DbcCoder::Sink sink = [&out](const uint8_t* b, size_t n) {
    out.append(reinterpret_cast<const char*>(b), n);
    return true;
  };
  ASSERT_TRUE(coder->CodeBlock(Bytes(member), sink));
  // The member codes as three literals, then matches of 3, 6, 12 and 24, eight of 31 and one of 4:
  // 27 + 13 * 18 = 261 bits. That is 32 bytes and 5 bits, so the last byte is whole only after
  // Finish, and the total is compared after it.
  ASSERT_TRUE(coder->Finish(sink));
  EXPECT_EQ(coder->Checksum(), 10964);
  EXPECT_EQ(coder->CodedTotal(), out.size());
  EXPECT_EQ(out, DbcEncode(Bytes(member)));
}

TEST(DbcCoderTest, DecoderRestoresEveryKindOfMember) {
  // The squares modulo 7 repeat, so this is abecceb over and over.
  const std::string pattern = [] {
    std::string p;
    for (int i = 0; i < 20000; ++i) p += static_cast<char>((i * i) % 7 + 'a');
    return p;
  }();
  const std::string members[] = {
      "",
      "x",
      std::string(4095, '\0'),
      std::string(4096, '\0'),
      std::string(4097, 'q'),
      qvztest::TextBytes(4096 * 3 + 17),
      qvztest::RandomBytes(9000, 5),
      pattern,
      DistinctTriples() + DistinctTriples() + qvztest::TextBytes(100),
  };
  for (const std::string& member : members) {
    const std::string coded = DbcEncode(Bytes(member));
    EXPECT_EQ(Decode(coded, member.size()), member) << "member of " << member.size() << " bytes";
  }
}

// The coder as its search is stated, candidate by candidate with no skipping,
// bits collected one by one: the coder must write exactly these bytes.
std::string LiteralEncode(const std::string& member) {
  std::vector<uint8_t> window(4096, 0);
  int fill = 0;
  std::vector<int> bits;
  const auto append = [&](uint8_t b) {
    if (fill == 4096) fill = 0;
    window[static_cast<size_t>(fill++)] = b;
  };
  const auto put = [&](uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(static_cast<int>((value >> i) & 1));
  };
  for (size_t at = 0; at < member.size(); at += 4096) {
    const std::string block = member.substr(at, 4096);
    const int length = static_cast<int>(block.size());
    int p = 0;
    while (p < length) {
      const int left = length - p;
      int best = 0, bestS = 0, s = 0;
      while (s < 4096) {
        int max = 31;
        // A run may not pass the window's end: at s = 4091 at most 5 bytes can match.
        if (4096 - s < 31) max = 4096 - s;
        if (max > left) max = left;
        int len = 0;
        while (len < max && window[static_cast<size_t>(s + len)] == static_cast<uint8_t>(block[static_cast<size_t>(p + len)])) ++len;
        // Strictly longer, so among equal runs the one at the lowest index stays.
        if (len > best) {
          best = len;
          bestS = s;
          // max never grows as s goes up, so no later candidate could be longer.
          if (best == max) break;
        }
        // Goes on behind the byte that differed, so a run starting inside the compared one is not
        // tried. With aabc in the window and abc to code, s = 0 matches one byte and s becomes 2,
        // past the match at 1. The coded bytes depend on this step.
        s = s + len + 1;
      }
      // A match costs 18 bits and a literal 9, so 2 bytes gain nothing and 3 is the shortest match
      // taken.
      if (best * 9 > 18) {
        put(1, 1);
        put(static_cast<uint32_t>(best), 5);
        put(static_cast<uint32_t>(bestS), 12);
        if (best < 31) {
          for (int i = 0; i < best; ++i) append(static_cast<uint8_t>(block[static_cast<size_t>(p + i)]));
        }
        p += best;
      } else {
        put(0, 1);
        put(static_cast<uint8_t>(block[static_cast<size_t>(p)]), 8);
        append(static_cast<uint8_t>(block[static_cast<size_t>(p)]));
        p += 1;
      }
    }
  }
  while (bits.size() % 8) bits.push_back(0);
  std::string out;
  for (size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (size_t j = 0; j < 8; ++j) byte = byte * 2 + bits[i + j];
    out += static_cast<char>(byte);
  }
  return out;
}

TEST(DbcCoderTest, WritesWhatTheStatedSearchWrites) {
  std::string mixed = qvztest::TextBytes(3000) + std::string(700, '\0') + qvztest::RandomBytes(900, 4);
  for (int i = 0; i < 3000; ++i) mixed += static_cast<char>("abcab"[i % 5] + (i / 700));
  // The first member ends in a block of only 5 bytes. The last one repeats the 96 bytes that lie
  // at indices 4000 to 4095 of the full window.
  const std::string members[] = {qvztest::RandomBytes(8192 + 5, 11), qvztest::TextBytes(12000), mixed,
                                 DistinctTriples() + DistinctTriples().substr(4000)};
  for (const std::string& member : members) {
    EXPECT_EQ(DbcEncode(Bytes(member)), LiteralEncode(member)) << member.size();
  }
}

TEST(DbcDecoderTest, RefusesBrokenStreams) {
  // The member is three literals and matches of 3 and 6, 63 bits in 8 bytes; without the last byte
  // the second match is incomplete.
  const std::string coded = DbcEncode(Bytes(std::string("abcabcabcabc")));
  // Too short a stream, one byte too many, and a match past the window end
  // (1, length 31, index 4092).
  EXPECT_EQ(Decode(coded.substr(0, coded.size() - 1), 12), "<failed>");
  EXPECT_EQ(Decode(coded + "x", 12), "<failed>");
  EXPECT_EQ(Decode(std::string("\xFF\xFF\xC0", 3), 31), "<failed>");
  // A match longer than what is left of the member.
  EXPECT_EQ(Decode(DbcEncode(Bytes(std::string(40, '\0'))), 20), "<failed>");
}

}  // namespace
