/*
 * Writes text members into an archive in a temporary game folder, loads them with LoadTextTables
 * and checks the global message lines and the seven global lists it fills. StandardMembers gives
 * good contents; the failure test spoils or cuts off one member per case. The lists are global and
 * keep their contents between loads, so the fixture resets them around each test, and the failure
 * test before each case as well.
 */
#include "w95_lib/text/text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_list_writer.h"

namespace {

constexpr char kArchive[] = "VK7_17.QVC";

// Member 0 message lines, member 1 menu texts, members 2-8 one numbered table
// each, whose item 0 names the member.
std::vector<std::string> StandardMembers() {
  LineTextWriter messages;
  messages.Line("\xB8\xDE\xBD\xC3\xC1\xF6 0");  // Hangul
  messages.Line("line 1");
  // The bare line ends leave blank lines around the messages; the load test expects a count of 3,
  // so a blank line must not take an index.
  std::vector<std::string> members = {"\r\n" + messages.Text() + "\r\nline 2\r\n", "menu 0\r\n"};
  for (int m = 2; m <= 8; ++m) {
    TextListWriter list;
    list.Comment("member " + std::to_string(m));
    list.Item(0, "m" + std::to_string(m) + " \x81\x41");
    // Makes the count m + 1: member 8 holds items 0 and 8, counts 9, and its items 1 to 7 read as
    // empty.
    list.Item(m, "last");
    members.push_back(list.Text());
  }
  return members;
}

class TextTablesTest : public ::testing::Test {
 protected:
  TextTablesTest() : folder_(dir_.path()) { TextTablesReset(); }
  ~TextTablesTest() override { TextTablesReset(); }

  void WriteArchive(const std::vector<std::string>& members, uint8_t method = ARCHIVE_ZLIB) {
    for (size_t i = 0; i < members.size(); ++i) {
      ASSERT_TRUE(ArchiveAddEntry(kArchive, "T" + std::to_string(i), members[i].data(),
                                  static_cast<uint32_t>(members[i].size()), 16, method));
    }
  }

  // Must stay declared before folder_, which is built from its path and destroyed before it.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(TextTablesTest, LoadsTheMessageLinesAndTheSevenTables) {
  WriteArchive(StandardMembers());
  // The archive was written as VK7_17.QVC, so this also needs a lookup that ignores letter case.
  ASSERT_TRUE(LoadTextTables("vk7_17.qvc", 0));
  EXPECT_EQ(gMessageLines.Count(), 3u);
  EXPECT_STREQ(gMessageLines.Line(0), "\xB8\xDE\xBD\xC3\xC1\xF6 0");
  EXPECT_STREQ(gMessageLines.Line(2), "line 2");
  EXPECT_STREQ(gMessageLines.Line(3), "");
  const TextList* lists[] = {&gUnitTypeNames, &gWeaponNames, &gMagicNames,     &gUpgradeNames,
                             &gUpgradeDescriptions, &gItemNames, &gItemDescriptions};
  for (uint32_t m = 2; m <= 8; ++m) {
    SCOPED_TRACE(m);
    const TextList& list = *lists[m - 2];
    EXPECT_EQ(list.Count(), m + 1);
    EXPECT_EQ(std::string(list.GetItem(0)), "m" + std::to_string(m) + " \x81\x41");
    EXPECT_STREQ(list.GetItem(m), "last");
  }
  FreeMessageLines();
  EXPECT_EQ(gMessageLines.Count(), 0u);
  EXPECT_STREQ(gUnitTypeNames.GetItem(2), "last");  // the tables stay for the run
}

TEST_F(TextTablesTest, AFailingMemberEndsTheLoad) {
  struct Case {
    const char* name;
    int member;           // the member made unusable
    bool missing;         // the archive ends before it
    std::string content;  // else its content
    bool messagesLoaded;
    int listsLoaded;      // tables 2 .. 2 + listsLoaded - 1 hold their items
  };
  // Tables loaded before the failing member keep their items: with member 5 missing, tables 2, 3
  // and 4 remain, hence 3. The number 4000000000 fits in 32 bits but is not below kMaxItems, so
  // its quoted text fails the parse.
  const Case cases[] = {
      {"message member missing", 0, true, "", false, 0},
      {"member 5 missing", 5, true, "", true, 3},
      {"member 4 reads as NULL", 4, false, "null", true, 2},
      {"member 6 is empty", 6, false, "", true, 4},
      {"member 3 holds an out-of-range text", 3, false, "4000000000 = \"x\"\r\n", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextTablesReset();
    std::filesystem::remove(dir_ / "VK7_17.QVC");
    std::vector<std::string> members = StandardMembers();
    if (c.missing) {
      // For member 0 this leaves nothing to write, so the load finds no archive at all.
      members.resize(static_cast<size_t>(c.member));
    } else {
      members[static_cast<size_t>(c.member)] = c.content;
    }
    WriteArchive(members, ARCHIVE_STORED);
    EXPECT_FALSE(LoadTextTables(kArchive, 0));
    EXPECT_EQ(gMessageLines.Count() != 0, c.messagesLoaded);
    const TextList* lists[] = {&gUnitTypeNames, &gWeaponNames, &gMagicNames,     &gUpgradeNames,
                               &gUpgradeDescriptions, &gItemNames, &gItemDescriptions};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lists[i]->Count() != 0, i < c.listsLoaded) << "member " << i + 2;
  }
}

}  // namespace
