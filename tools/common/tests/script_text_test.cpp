/*
 * Checks how script bytes are classified and converted to CP949, and how the line cursor splits
 * and numbers text. The conversion cases run both functions on the same bytes, so a wrong guess at
 * the encoding shows apart from a wrong conversion.
 */
#include <gtest/gtest.h>

#include "tools/common/script_lines.h"
#include "tools/common/script_text.h"

namespace {

TEST(ScriptText, Utf8ListsAreConvertedAndEverythingElseIsKept) {
  struct Case {
    const char* name;
    std::string bytes;
    ScriptEncoding encoding;
    std::string cp949;
  };
  // The mark alone makes otherwise plain ASCII count as UTF-8, and it is gone from the result. The
  // four bytes of the character beyond CP949 become a single '?'.
  const Case cases[] = {
      {"plain ASCII", "walk.spz /qvz out.qvz\r\n", ScriptEncoding::kAscii, "walk.spz /qvz out.qvz\r\n"},
      {"UTF-8 Hangul", "\xEA\xB0\x80\xEB\x82\x98.txt\r\n", ScriptEncoding::kUtf8, "\xB0\xA1\xB3\xAA.txt\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFwalk.spz", ScriptEncoding::kUtf8, "walk.spz"},
      {"CP949 Hangul", "\xB0\xA1\xB3\xAA.txt\r\n", ScriptEncoding::kCp949, "\xB0\xA1\xB3\xAA.txt\r\n"},
      // Two CP949 characters whose bytes happen to start like UTF-8 but break
      // off: not well-formed, so CP949.
      {"CP949 that looks like UTF-8 at first", "\xEA\xB0\xB0\xA1", ScriptEncoding::kCp949, "\xEA\xB0\xB0\xA1"},
      {"UTF-8 beyond CP949", "\xF0\x9F\x98\x80.txt", ScriptEncoding::kUtf8, "?.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectScriptEncoding(c.bytes), c.encoding);
    EXPECT_EQ(ScriptTextAsCp949(c.bytes), c.cp949);
  }
}

TEST(ScriptLineCursor, LinesEndAtCrLfOrEitherAloneAndEmptyLinesCountButArePassedOver) {
  const std::string text = "one\r\n\r\ntwo\nthree\r\rfour\n\n";
  std::vector<std::pair<int, std::string>> lines;
  ScriptLineCursor cursor;
  for (cursor.Start(text); cursor.HasLine(); cursor.Advance()) {
    lines.emplace_back(cursor.FileLine(), std::string(cursor.Line()));
  }
  EXPECT_EQ(lines, (std::vector<std::pair<int, std::string>>{{1, "one"}, {3, "two"}, {4, "three"}, {6, "four"}}));
  // Start also resets a used cursor; text made only of line ends leaves no current line.
  cursor.Start("\r\n\n\r");
  EXPECT_FALSE(cursor.HasLine());
}

}  // namespace
