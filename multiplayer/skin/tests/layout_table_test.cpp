/*
 * Checks how layout text becomes a table of rectangles. Most tests feed LoadText literal text and
 * compare its return value and the records left in the table, since a failed parse must leave
 * none. One test sends the output of LayoutTextWriter back through the parser, so the two must
 * agree on separators, line ends and comments. The archive tests write a small archive into a
 * temporary game folder and load its members by number, which must not disturb the process-wide
 * archive reader.
 */
#include "multiplayer/skin/layout_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

using Rects = std::vector<std::vector<int32_t>>;

// Copies the table out through Count and GetRect, so one EXPECT_EQ compares the number of records,
// their order and all four values. GetRect's result is used unchecked because an index below Count
// must have a record. An empty table gives {}, which is what the failing cases expect.
Rects AllRects(const LayoutTable& table) {
  Rects rects;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const LayoutRect* r = table.GetRect(i);
    rects.push_back({r->x, r->y, r->width, r->height});
  }
  return rects;
}

TEST(LayoutTableTest, ParsesLayoutTexts) {
  struct Case {
    const char* name;
    std::string text;
    bool parses;
    Rects rects;
  };
  // Each token yields its leading decimal number, or 0 without one: "12px 0x10 abc 4" gives 12, 0,
  // 0, 4. The lowest i32 is written as -2147483647 - 1 because 2147483648 does not fit an int.
  const Case cases[] = {
      {"a comment line and two records", "; Create Game\r\n0 0 800 600\r\n10, 20, 30, 40\r\n", true,
       {{0, 0, 800, 600}, {10, 20, 30, 40}}},
      {"blank lines count nothing", "\r\n0 0 1 1\r\n\r\n   \t \r\n2 2 3 3\r\n\r\n", true, {{0, 0, 1, 1}, {2, 2, 3, 3}}},
      {"blanks, commas and tabs", "1,2\t3 ,4\r\n", true, {{1, 2, 3, 4}}},
      {"lone LF and no final line end", "1 2 3 4\n5 6 7 8", true, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {"negative and signed numbers", "-5 +6 -0 7\r\n", true, {{-5, 6, 0, 7}}},
      {"plain decimal conversion", "12px 0x10 abc 4\r\n", true, {{12, 0, 0, 4}}},
      {"numbers beyond the i32 range are held at its ends", "99999999999 -99999999999 2147483647 -2147483648\r\n",
       true, {{2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1}}},
      {"tokens after the fourth are ignored", "1 2 3 4 ; right edge\r\n", true, {{1, 2, 3, 4}}},
      {"a Hangul comment", "; \xB0\xA1\x81\x41\xC6\x5A 1 2\r\n9 9 9 9\r\n", true, {{9, 9, 9, 9}}},
      {"only comments", "; nothing\r\n", true, {}},
      {"a short record fails the parse", "0 0 800 600\r\n10 20 30\r\n40 50 60 70\r\n", false, {}},
      {"a short last record fails the parse", "0 0 800 600\r\n10\r\n", false, {}},
      {"a first token that only begins with ';' starts a record", ";x 1 2 3\r\n", true, {{0, 1, 2, 3}}},
      {"so ';note' alone is a short record", ";note\r\n", false, {}},
      {"NULL", "NULL", false, {}},
      {"null in another case", "nUlL", false, {}},
      {"the empty text", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutTable table;
    // The result and the records are both needed: a text of comments only parses and a short
    // record fails, yet both leave the table empty.
    EXPECT_EQ(table.LoadText(c.text.c_str()), c.parses);
    EXPECT_EQ(AllRects(table), c.rects);
  }
}

TEST(LayoutTableTest, GetRectOutsideTheRecordsIsNone) {
  LayoutTable table;
  ASSERT_TRUE(table.LoadText("0 0 800 600\r\n1 2 3 4\r\n"));
  ASSERT_EQ(table.Count(), 2);
  EXPECT_NE(table.GetRect(1), nullptr);
  EXPECT_EQ(table.GetRect(2), nullptr);
  EXPECT_EQ(table.GetRect(-1), nullptr);
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.GetRect(0), nullptr);
}

// The first load succeeds, so a count of 0 afterwards shows that the failed load also drops the
// records held before it.
TEST(LayoutTableTest, AFailedParseLeavesNoTable) {
  LayoutTable table;
  ASSERT_TRUE(table.LoadText("0 0 800 600\r\n"));
  EXPECT_FALSE(table.LoadText("0 0 800\r\n"));
  EXPECT_EQ(table.Count(), 0);
}

TEST(LayoutTableTest, WriterOutputParsesBack) {
  LayoutTextWriter writer;
  EXPECT_TRUE(writer.Comment("Create Game \xB0\xA1"));
  writer.Record({0, 0, 800, 600});
  writer.Record({-3, 14, 120, 22});
  // A line break would end the comment and turn "lines" into a short record that fails the whole
  // parse. The text compared next shows that the refused comment added nothing.
  EXPECT_FALSE(writer.Comment("two\nlines"));
  EXPECT_EQ(writer.Text(), "; Create Game \xB0\xA1\r\n0, 0, 800, 600\r\n-3, 14, 120, 22\r\n");
  LayoutTable table;
  ASSERT_TRUE(table.LoadText(writer.Text().c_str()));
  EXPECT_EQ(AllRects(table), (Rects{{0, 0, 800, 600}, {-3, 14, 120, 22}}));
}

// Members are numbered in the order they are added: 0 holds two records, 1 the text "NULL" and 2 a
// short record. The tests rely on these numbers.
class LayoutTableArchiveTest : public ::testing::Test {
 protected:
  LayoutTableArchiveTest() : folder_(dir_.path()) {
    const std::string members[] = {"0 0 640 480\r\n5 5 10 10\r\n", "NULL", "1 2\r\n"};
    for (const std::string& m : members) {
      EXPECT_TRUE(ArchiveAddEntry("Vk7_19.qvc", "LAYOUT", m.data(), static_cast<uint32_t>(m.size()), 8, ARCHIVE_ZLIB));
    }
  }
  // Declared before folder_, so the directory exists when folder_ is built from its path and
  // outlives it.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(LayoutTableArchiveTest, LoadsAMemberOfTheUiArchive) {
  ASSERT_TRUE(ArchiveOpenEntry("Vk7_19.qvc", 0));  // the process-wide reader is busy elsewhere
  LayoutTable table;
  // The name differs in case from the one the archive was written under, so the file must be found
  // whatever the case.
  ASSERT_TRUE(table.LoadFromArchive("VK7_19.QVC", 0));
  EXPECT_EQ(AllRects(table), (Rects{{0, 0, 640, 480}, {5, 5, 10, 10}}));
  EXPECT_TRUE(gArchiveReader.IsOpen());  // and is left alone
  EXPECT_EQ(gArchiveReader.MemberIndex(), 0u);
  ArchiveClose();

  struct Case {
    uint32_t member;
    const char* why;
  };
  // The table still holds two records when the first of these loads fails, so the count of 0 there
  // proves that a failed archive load clears it.
  for (const Case& c : {Case{1, "NULL"}, Case{2, "short record"}, Case{3, "no such member"}}) {
    EXPECT_FALSE(table.LoadFromArchive("Vk7_19.qvc", c.member)) << c.why;
    EXPECT_EQ(table.Count(), 0) << c.why;
  }
  EXPECT_FALSE(table.LoadFromArchive("Vk7_18.qvc", 0));
}

}  // namespace
