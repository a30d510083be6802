#include "w95_lib/text/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_chars.h"

namespace {

// Every token of the text, with the given delimiters.
std::vector<std::string> Tokens(const char* text, const char* delimiters = nullptr) {
  TextReader reader;
  if (delimiters != nullptr) reader.SetDelimiters(delimiters);
  EXPECT_TRUE(reader.LoadText(text));
  std::vector<std::string> tokens;
  while (const char* token = reader.NextToken()) tokens.emplace_back(token);
  return tokens;
}

using Strings = std::vector<std::string>;

TEST(TextCharsTest, LeadBytesAreTheCodePagesLeadBytes) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(text_chars::IsLeadByte(static_cast<uint8_t>(b)), plat::cp949::IsLeadByte(static_cast<uint8_t>(b))) << b;
  }
  // A pair is a lead byte and a trail byte; anything else stands alone.
  struct Case {
    const char* bytes;
    size_t length;
  };
  for (const Case& c : {Case{"\x81\x41", 2}, Case{"\xB0\xA1", 2}, Case{"\xFE\xFE", 2}, Case{"\xB0\r", 1},
                        Case{"\xB0\x5B", 1}, Case{"\x80\x41", 1}, Case{"A\x81", 1}}) {
    EXPECT_EQ(text_chars::CharLength(c.bytes, c.bytes + 2), c.length) << c.bytes;
  }
  const char lead_trail[] = "\xB0\xA1";
  EXPECT_EQ(text_chars::CharLength(lead_trail, lead_trail + 1), 1u);  // the trail byte lies beyond the end
  EXPECT_TRUE(text_chars::EqualNoCase("Null\xB0\xA1", "nULL\xB0\xA1"));
  EXPECT_FALSE(text_chars::EqualNoCase("\x81\x41", "\x81\x61"));
}

TEST(TextReaderTest, SplitsTokensAtTheDelimiters) {
  struct Case {
    const char* text;
    const char* delimiters;
    Strings tokens;
  };
  const Case cases[] = {
      {"one two\tthree\r\nfour\nfive", nullptr, {"one", "two", "three", "four", "five"}},
      {"  \r\n\t ", nullptr, {}},
      {"a,,b , c", " ,", {"a", "b", "c"}},
      // Hangul whose trail bytes look like ASCII letters: 0x81 0x41 and 0x81
      // 0x61 are two syllables; with 'A' and 'a' as delimiters they stay whole.
      {"x\x81\x41y A z\x81\x61", "Aa ", {"x\x81\x41y", "z\x81\x61"}},
      {"\xB0\xA1\xB3\xAA \xB4\xD9", nullptr, {"\xB0\xA1\xB3\xAA", "\xB4\xD9"}},
      // A lead byte without a trail byte stands alone and ends at the delimiter.
      {"a\xB0 b\xB0", nullptr, {"a\xB0", "b\xB0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Tokens(c.text, c.delimiters), c.tokens);
  }
}

TEST(TextReaderTest, FindsKeywordsWithoutRegardToAsciiCase) {
  const char* const keywords[] = {"begin", "\x81\x41", "END"};
  TextReader reader;
  reader.SetKeywords(keywords, 3);
  ASSERT_TRUE(reader.LoadText("BEGIN \x81\x61 \x81\x41 end other"));
  struct Step {
    const char* token;
    int index;
  };
  // 0x81 0x61 differs from 0x81 0x41 although 'a' and 'A' fold together.
  const Step steps[] = {{"BEGIN", 0}, {"\x81\x61", -1}, {"\x81\x41", 1}, {"end", 2}, {"other", -1}};
  for (const Step& step : steps) {
    int index = 99;
    const char* token = reader.NextKeyword(&index);
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, step.token);
    EXPECT_EQ(index, step.index) << step.token;
  }
  int index = 99;
  EXPECT_EQ(reader.NextKeyword(&index), nullptr);
  EXPECT_EQ(index, -1);
}

TEST(TextReaderTest, RestOfLineStaysWithinTheLine) {
  struct Case {
    const char* text;
    int tokensFirst;  // tokens taken before the rest of the line
    const char* rest;
    const char* next;  // the token after that
  };
  const Case cases[] = {
      {"a b c d\r\ne", 1, "b c d", "e"},
      {"a b c d\ne", 1, "b c d", "e"},
      {"a b\r\nnext line\r\n", 2, "", "next"},  // the token ended at the CR
      {"a b\nnext line\n", 2, "", "next"},      // ended at a lone LF: nothing of the next line
      {"a\n\nb", 1, "", "b"},
      {"whole line here\nx", 0, "whole line here", "x"},
      {"a  \"\xB0\xA1 q\"  \r\nz", 1, " \"\xB0\xA1 q\"  ", "z"},
      {"last", 1, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextReader reader;
    ASSERT_TRUE(reader.LoadText(c.text));
    for (int i = 0; i < c.tokensFirst; ++i) ASSERT_NE(reader.NextToken(), nullptr);
    ASSERT_TRUE(reader.RestOfLine());
    EXPECT_STREQ(reader.CurrentToken(), c.rest);
    const char* next = reader.NextToken();
    if (c.next == nullptr) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_STREQ(next, c.next);
    }
  }
  TextReader empty;
  EXPECT_FALSE(empty.RestOfLine());
}

TEST(TextReaderTest, RewindRestoresAMemoryText) {
  const char text[] = "one two\r\nthree";
  TextReader reader;
  ASSERT_TRUE(reader.LoadText(text));
  EXPECT_STREQ(reader.NextToken(), "one");
  ASSERT_TRUE(reader.RestOfLine());
  ASSERT_TRUE(reader.Rewind());
  EXPECT_STREQ(reader.NextToken(), "one");
  EXPECT_STREQ(reader.NextToken(), "two");
  EXPECT_STREQ(reader.NextToken(), "three");
  EXPECT_EQ(reader.NextToken(), nullptr);
}

TEST(TextReaderTest, EmptyAndMissingTextsFail) {
  TextReader reader;
  EXPECT_FALSE(reader.LoadText(""));
  EXPECT_FALSE(reader.LoadText(nullptr));
  EXPECT_FALSE(reader.HasText());
  EXPECT_EQ(reader.NextToken(), nullptr);
  EXPECT_FALSE(reader.Rewind());
}

class TextReaderFileTest : public ::testing::Test {
 protected:
  TextReaderFileTest() : folder_(dir_.path()) {}
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(TextReaderFileTest, ReadsAFileByItsWindowsName) {
  dir_.Write("Data/Names.txt", "alpha beta\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.LoadFile("DATA\\names.TXT"));
  EXPECT_EQ(reader.Length(), 12u);
  EXPECT_STREQ(reader.NextToken(), "alpha");
  ASSERT_TRUE(reader.Rewind());
  EXPECT_STREQ(reader.NextToken(), "alpha");
  EXPECT_STREQ(reader.NextToken(), "beta");
  EXPECT_FALSE(reader.LoadFile("Data\\missing.txt"));
  EXPECT_FALSE(reader.HasText());
}

TEST_F(TextReaderFileTest, AnEmptyFileLoadsWithNoTokens) {
  dir_.Write("empty.txt", "");
  TextReader reader;
  ASSERT_TRUE(reader.LoadFile("empty.txt"));
  EXPECT_EQ(reader.NextToken(), nullptr);
}

TEST_F(TextReaderFileTest, ARewindThatCannotReadTheWholeTextAgainFails) {
  dir_.Write("t.txt", "one two three");
  TextReader reader;
  ASSERT_TRUE(reader.LoadFile("t.txt"));
  // The file shrinks while it is held: the second read comes up short.
  dir_.Write("t.txt", "one");
  EXPECT_FALSE(reader.Rewind());
  EXPECT_FALSE(reader.HasText());
}

}  // namespace
