/*
 * Loads small texts into LineText and checks where they are cut, how many lines are kept and what
 * Free leaves, then feeds LineTextWriter's output back through LoadText.
 */
#include "w95_lib/text/line_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const LineText& text) {
  std::vector<std::string> lines;
  for (uint32_t n = 0; n < text.Count(); ++n) lines.emplace_back(text.Line(n));
  return lines;
}

using Strings = std::vector<std::string>;

TEST(LineTextTest, SplitsAtRunsOfLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    Strings lines;
  };
  // The NUL case passes its length because a plain C string would end at "two"; 17 counts the 16
  // bytes written and the literal's own closing NUL.
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"blank lines do not count", "\r\n\r\none\r\n\r\n\r\ntwo\n\n", {"one", "two"}},
      {"blanks and tabs are kept", "  a b\t\r\n", {"  a b\t"}},
      {"empty text", "", {}},
      {"only line ends", "\r\n\n\r", {}},
      {"the text ends at a NUL", std::string("one\r\ntwo\0three\r\n", 17), {"one", "two"}},
      // CP949: trail bytes 0x41 and 0x5A look like ASCII; CR and LF never are trail bytes.
      {"CP949", "\x81\x41\xB0\xA1\r\n\xC6\x5A\n", {"\x81\x41\xB0\xA1", "\xC6\x5A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineText text;
    ASSERT_TRUE(text.LoadText(c.text));
    EXPECT_EQ(Lines(text), c.lines);
    // The count is the first number that names no line, so this also covers the texts without
    // lines.
    EXPECT_STREQ(text.Line(text.Count()), "");
  }
}

TEST(LineTextTest, KeepsAtMostThreeHundredLines) {
  std::string text;
  for (int i = 0; i < 310; ++i) text += "line " + std::to_string(i) + "\r\n";
  LineText lines;
  ASSERT_TRUE(lines.LoadText(text));
  EXPECT_EQ(lines.Count(), LineText::kMaxLines);
  EXPECT_STREQ(lines.Line(299), "line 299");
  EXPECT_STREQ(lines.Line(300), "");
}

TEST(LineTextTest, FreeLeavesNoLines) {
  LineText lines;
  ASSERT_TRUE(lines.LoadText("a\r\nb"));
  EXPECT_TRUE(lines.IsLoaded());
  lines.Free();
  EXPECT_FALSE(lines.IsLoaded());
  EXPECT_EQ(lines.Count(), 0u);
  EXPECT_STREQ(lines.Line(0), "");
}

TEST(LineTextTest, WriterOutputReadsBackLineForLine) {
  LineTextWriter writer;
  EXPECT_TRUE(writer.Line("\xB0\xA1\x81\x41 first"));
  EXPECT_TRUE(writer.Line("second"));
  EXPECT_FALSE(writer.Line(""));  // would not count as a line
  EXPECT_FALSE(writer.Line("a\rb"));
  // The explicit length of 3 brings the NUL into the view; without it the view would be "a", which
  // the writer accepts.
  EXPECT_FALSE(writer.Line(std::string_view("a\0b", 3)));
  EXPECT_EQ(writer.Text(), "\xB0\xA1\x81\x41 first\r\nsecond\r\n");
  LineText lines;
  ASSERT_TRUE(lines.LoadText(writer.Text()));
  EXPECT_EQ(Lines(lines), (Strings{"\xB0\xA1\x81\x41 first", "second"}));

  // The writer stops at the same 300 lines as the reader, so a text it produced is not cut short
  // when read back.
  LineTextWriter full;
  for (uint32_t i = 0; i < LineText::kMaxLines; ++i) ASSERT_TRUE(full.Line("x"));
  EXPECT_FALSE(full.Line("x"));
}

}  // namespace
