/*
 * Checks TextList, a table of texts looked up by number, against hand-written cases and against
 * random tables. ExpectTable compares a loaded list with a Case; PlainTable is a second, simpler
 * reading of the same format that supplies the expected result for the random tables. Other tests
 * cover replacing items, parsing again, reading back what TextListWriter and WriteTextList
 * produce, and loading from a file in a temporary game folder.
 */
#include "w95_lib/text/text_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_list_writer.h"

namespace {

// What a parse should give: success, the count, and the items that hold a
// text (every other number below the count must read as empty).
struct Case {
  const char* name;
  std::string text;
  bool parses;
  // One more than the highest number accepted, not the number of texts: entries 0 and 5 alone give
  // 6. A failed parse gives 0.
  uint32_t count;
  std::map<uint32_t, std::string> items;
};

void ExpectTable(const TextList& list, const Case& c) {
  EXPECT_EQ(list.Count(), c.count);
  // Goes three numbers past the count, so lookups just outside the table are checked even when it
  // is empty.
  for (uint32_t n = 0; n < c.count + 3; ++n) {
    const auto it = c.items.find(n);
    EXPECT_STREQ(list.GetItem(n), it == c.items.end() ? "" : it->second.c_str()) << "item " << n;
  }
}

TEST(TextListTest, ParsesTheTableFormat) {
  // An entry line without a quoted text still raises the count: "2 = "open" has a single quote,
  // yet the count becomes 3 while item 2 reads as empty.
  const Case cases[] = {
      {"numbers 0 and 5 only", "0 = \"zero\"\r\n5 = \"five\"\r\n", true, 6, {{0, "zero"}, {5, "five"}}},
      {"inner quotes are kept", "3 = \"say \"hi\" now\" \r\n", true, 4, {{3, "say \"hi\" now"}}},
      {"text after the last quote is dropped", "1 = \"a\" tail\r\n", true, 2, {{1, "a"}}},
      {"a line without two quotes leaves its item empty", "2 = \"open\r\n1 = bare\r\n", true, 3, {}},
      {"no blanks around = is not an entry", "2=\"x\"\r\n4 =\"y\"\r\n", true, 0, {}},
      {"tabs serve as blanks", "1\t=\t\"tab\"\r\n", true, 2, {{1, "tab"}}},
      {"the later of two lines wins", "4 = \"old\"\r\n4 = \"new\"\r\n", true, 5, {{4, "new"}}},
      {"a later line without a text keeps the earlier text", "4 = \"kept\"\r\n4 = none\r\n", true, 5, {{4, "kept"}}},
      {"numbers need not be in order", "7 = \"g\"\r\n2 = \"b\"\r\n", true, 8, {{2, "b"}, {7, "g"}}},
      {"comment lines", "; 9 = \"not an item\"\r\n;3 = \"nor this\"\r\n  ; indented\r\n1 = \"x\"\r\n", true, 2,
       {{1, "x"}}},
      {"a single word swallows nothing", "word\r\n1 = \"one\"\r\nlonely\n2 = \"two\"\n", true, 3,
       {{1, "one"}, {2, "two"}}},
      {"an entry with nothing after = swallows nothing", "5 =\r\n6 = \"six\"\r\n", true, 7, {{6, "six"}}},
      {"a first token without digits reads as 0", "abc = \"zero\"\r\n", true, 1, {{0, "zero"}}},
      {"blank lines", "\r\n\r\n1 = \"x\"\r\n\r\n", true, 2, {{1, "x"}}},
      {"no numbered line", "; nothing here\r\n", true, 0, {}},
      {"a negative number with a quoted text fails", "1 = \"x\"\r\n-1 = \"neg\"\r\n", false, 0, {}},
      {"a negative number without a text is ignored", "1 = \"x\"\r\n-1 = neg\r\n", true, 2, {{1, "x"}}},
      {"lone LF line ends", "0 = \"a\"\n1 = \"b\"\n", true, 2, {{0, "a"}, {1, "b"}}},
      {"mixed line ends and no final line end", "0 = \"a\"\r\n1 = \"b\"\n2 = \"c\"", true, 3,
       {{0, "a"}, {1, "b"}, {2, "c"}}},
      // Hangul: 0x81 0x41 (a trail byte that looks like 'A'), 0xB0 0xA1,
      // 0xC6 0x5A (trail 'Z'); the texts come back byte for byte.
      {"CP949 texts", "0 = \"\x81\x41\xB0\xA1\"\r\n1 = \"\xC6\x5A \"q\" \xB0\xA1\"\r\n", true, 2,
       {{0, "\x81\x41\xB0\xA1"}, {1, "\xC6\x5A \"q\" \xB0\xA1"}}},
      {"a Hangul comment", "; \xB0\xA1\x81\x41 = \"x\"\r\n0 = \"y\"\r\n", true, 1, {{0, "y"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextList list;
    EXPECT_EQ(list.LoadText(c.text.c_str()), c.parses);
    ExpectTable(list, c);
    EXPECT_FALSE(list.HasText());  // the reader part is empty after a parse
  }
}

TEST(TextListTest, LookupsNeverFail) {
  TextList list;
  ASSERT_TRUE(list.LoadText("2 = \"two\"\r\n"));
  EXPECT_STREQ(list.GetItem(2), "two");
  // Becomes 4294967295, the largest number a caller can ask for.
  EXPECT_STREQ(list.GetItem(static_cast<uint32_t>(-1)), "");
  EXPECT_STREQ(list.GetItem(3), "");
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_STREQ(list.GetItem(2), "");
}

TEST(TextListTest, EmptyTextFailsAndLeavesTheListEmpty) {
  TextList list;
  // Fills the list first, so that the count of 0 below shows the failed load dropped the old
  // items.
  ASSERT_TRUE(list.LoadText("0 = \"a\"\r\n"));
  EXPECT_FALSE(list.LoadText(""));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.Parse());  // nothing held
}

TEST(TextListTest, SetItemReplacesWithinTheCount) {
  TextList list;
  ASSERT_TRUE(list.LoadText("0 = \"a\"\r\n2 = \"c\"\r\n"));
  // Taken before items 1 and 2 are changed; the last check reads through it again.
  const char* kept = list.GetItem(0);
  EXPECT_TRUE(list.SetItem(1, "\xB0\xA1 b"));
  EXPECT_STREQ(list.GetItem(1), "\xB0\xA1 b");
  // The argument points into the list's own storage, so SetItem must not give up the old text
  // before it has copied the new one.
  EXPECT_TRUE(list.SetItem(1, list.GetItem(1)));  // its own text
  EXPECT_STREQ(list.GetItem(1), "\xB0\xA1 b");
  EXPECT_TRUE(list.SetItem(2, nullptr));
  EXPECT_STREQ(list.GetItem(2), "");
  // With a count of 3 the last item is 2; SetItem refuses 3 rather than growing the list.
  EXPECT_FALSE(list.SetItem(3, "x"));
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_STREQ(kept, "a");  // texts handed out stay valid
}

TEST(TextListTest, ParseStartsOverAfterTokensWereTaken) {
  TextList list;
  // The qualified call picks the base class's LoadText, so the text is held but not yet parsed.
  // The tokens taken next include the entry's number, which a Parse that merely went on from there
  // would miss.
  ASSERT_TRUE(list.TextReader::LoadText("1 = \"x\"\r\n"));
  ASSERT_NE(list.NextToken(), nullptr);
  ASSERT_NE(list.NextToken(), nullptr);
  ASSERT_TRUE(list.Parse());
  EXPECT_STREQ(list.GetItem(1), "x");
}

TEST(TextListTest, WriterOutputParsesBack) {
  TextListWriter writer;
  EXPECT_TRUE(writer.Comment("unit names \xB0\xA1"));
  EXPECT_TRUE(writer.Item(0, "\x81\x41\xB0\xA1"));
  EXPECT_TRUE(writer.Item(7, "with \"quotes\""));
  EXPECT_TRUE(writer.Item(3, ""));
  EXPECT_FALSE(writer.Item(1, "two\r\nlines"));
  EXPECT_FALSE(writer.Item(TextList::kMaxItems, "too far"));
  EXPECT_FALSE(writer.Comment("a\nb"));
  // The three refused calls left no bytes behind, and items stand in the order they were added,
  // not by number.
  EXPECT_EQ(writer.Text(),
            "; unit names \xB0\xA1\r\n0 = \"\x81\x41\xB0\xA1\"\r\n7 = \"with \"quotes\"\"\r\n3 = \"\"\r\n");

  TextList list;
  ASSERT_TRUE(list.LoadText(writer.Text().c_str()));
  EXPECT_EQ(list.Count(), 8u);
  EXPECT_STREQ(list.GetItem(0), "\x81\x41\xB0\xA1");
  EXPECT_STREQ(list.GetItem(7), "with \"quotes\"");

  // A whole list written out reads back the same, its count included.
  ASSERT_TRUE(list.LoadText("1 = \"b\"\r\n4 = \"\"\r\n"));
  TextList again;
  ASSERT_TRUE(again.LoadText(WriteTextList(list).c_str()));
  EXPECT_EQ(again.Count(), 5u);
  EXPECT_STREQ(again.GetItem(1), "b");
  // Empty items 0, 2 and 3 get no line, but item 4 does: as the highest number it alone carries
  // the count of 5.
  EXPECT_EQ(WriteTextList(list), "1 = \"b\"\r\n4 = \"\"\r\n");
}

// The table read the plain way: each line split at blanks with string
// operations. Sets `*count` and `items` (number to text), or returns false
// where the parse must fail.
bool PlainTable(const std::string& text, uint32_t* count, std::map<uint32_t, std::string>* items) {
  *count = 0;
  items->clear();
  // CR counts as a blank, so one in the middle of a line separates tokens just as a space does.
  const std::string blanks = " \t\r";
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    // Without a final LF the line runs to the end of the text, and start then lands past it, which
    // ends the loop.
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(start, lf - start);
    start = lf + 1;
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos || line[first] == ';') continue;
    const size_t firstEnd = std::min(line.find_first_of(blanks, first), line.size());
    const size_t second = line.find_first_not_of(blanks, firstEnd);
    // The second token must be exactly "=", followed by a blank or by the end of the line.
    if (second == std::string::npos || line[second] != '=' ||
        (second + 1 < line.size() && blanks.find(line[second + 1]) == std::string::npos)) {
      continue;
    }
    // The rest begins after the blank that ends "=", and ends before a CR
    // that ends the line.
    const size_t rest = std::min(second + 2, line.size());
    // A CR that itself ended "=" has already been skipped and must stay: for "5 =\r" rest is 4 and
    // the size is 4. Removing it would put rest beyond the line, and substr would throw.
    if (!line.empty() && line.back() == '\r' && line.size() - 1 >= rest) line.pop_back();
    const std::string restText = line.substr(rest);
    const std::string token = line.substr(first, firstEnd - first);
    size_t d = token[0] == '+' || token[0] == '-' ? 1 : 0;
    uint64_t number = 0;
    // Stopping once the number reaches the cap keeps long digit runs from overflowing: 4000000000
    // stops at 400000, already out of range. A token without digits leaves 0.
    for (; d < token.size() && token[d] >= '0' && token[d] <= '9' && number < TextList::kMaxItems; ++d) {
      number = number * 10 + static_cast<uint32_t>(token[d] - '0');
    }
    // "-0" is accepted as 0; any other negative number is out of range.
    const bool inRange = number < TextList::kMaxItems && !(token[0] == '-' && number != 0);
    const size_t open = restText.find('"'), close = restText.rfind('"');
    // One quote makes open and close equal and so holds no text. With more, the outermost pair
    // counts, and inner quotes stay in the text.
    const bool hasText = open != std::string::npos && close != open;
    // An out-of-range number fails the whole table only when it has a text; otherwise its line is
    // passed over and does not raise the count.
    if (!inRange) {
      if (hasText) return false;
      continue;
    }
    *count = std::max(*count, static_cast<uint32_t>(number) + 1);
    // Assigning lets a later text replace an earlier one, while a later line without a text leaves
    // the earlier one standing.
    if (hasText) (*items)[static_cast<uint32_t>(number)] = restText.substr(open + 1, close - open - 1);
  }
  return true;
}

// Random tables made mostly of entry lines, well formed or nearly so, with
// blanks, signs, quotes, comments, CP949 characters and lines of every
// length, read alike by the table and the plain reading.
TEST(TextListTest, RandomTablesReadAsLineByLine) {
  // A fixed seed gives the same tables on each run, so the round named in a failure can be
  // repeated.
  uint32_t seed = 45;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after very few steps, so the low eight are
    // dropped.
    return (seed >> 8) % bound;
  };
  // 99999 and 100000 lie on either side of the item cap, and "\xC6" is a lead byte without its
  // trail, so whatever piece comes next may follow it directly.
  const char* const pieces[] = {" ", "\t", "\r", "\r\n", "\n", "=", " = ", "\"", ";", "-", "+", "0", "7",
                                "42", "99999", "100000", "\xB0\xA1", "\x81\x41", "\xC6", "ab", "x\"y"};
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    for (int lines = 1 + static_cast<int>(next(12)); lines > 0; --lines) {
      if (next(3) != 0) {  // an entry line, perhaps with a long text
        text += next(8) == 0 ? " " : "";
        // Three in four numbers are below 40, so repeats are common; the rest go up to 199999, and
        // about half of those are out of range.
        text += std::to_string(next(4) == 0 ? next(200000) : next(40));
        text += next(6) == 0 ? "\t=\t" : " = ";
        text += "\"";
        for (int n = static_cast<int>(next(next(4) == 0 ? 90 : 30)); n > 0; --n) text += static_cast<char>('a' + next(26));
        text += next(5) == 0 ? "" : "\"";
      }
      for (int n = static_cast<int>(next(4)); n > 0; --n) text += pieces[next(std::size(pieces))];
      text += next(4) == 0 ? "\n" : "\r\n";
    }
    // Takes one byte only, so a text ending in CR LF now ends in a lone CR.
    if (next(3) == 0) text.pop_back();  // no final line end
    uint32_t count = 0;
    std::map<uint32_t, std::string> items;
    // A single bare LF removed above leaves an empty text, which PlainTable would accept with a
    // count of 0.
    const bool parses = !text.empty() && PlainTable(text, &count, &items);  // an empty text fails
    SCOPED_TRACE("round " + std::to_string(round));
    TextList list;
    ASSERT_EQ(list.LoadText(text.c_str()), parses);
    // PlainTable may have filled count and items before it failed, so a failing table is compared
    // with an empty one instead.
    ExpectTable(list, {"random", text, parses, parses ? count : 0, parses ? items : std::map<uint32_t, std::string>{}});
  }
}

class TextListFileTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ must stay declared before folder_, which needs
  // its path; folder_ is also destroyed first.
  TextListFileTest() : folder_(dir_.path()) {}
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(TextListFileTest, LoadsAFile) {
  // Written with a slash and a capital N but loaded with a backslash and a small n, so the lookup
  // must accept both differences.
  dir_.Write("RosterData/Names.txt", "; names\r\n0 = \"\xB0\xA1\"\r\n1 = \"b\"\r\n");
  TextList list;
  ASSERT_TRUE(list.LoadFile("RosterData\\names.txt"));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_STREQ(list.GetItem(0), "\xB0\xA1");
  // A missing file also empties the list, so the two names loaded before are gone.
  EXPECT_FALSE(list.LoadFile("RosterData\\none.txt"));
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
