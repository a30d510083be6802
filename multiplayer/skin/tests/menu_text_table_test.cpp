/*
 * Checks the menu text table, which splits one archive member into lines and hands them out by
 * number, counted from 0. Each test writes its own archive into a temporary game folder, loads
 * member 1 and reads the lines through MenuText. The table is shared by the whole process and
 * keeps its lines until freed, so the fixture frees it before and after each test.
 */
#include "multiplayer/skin/menu_text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

class MenuTextTableTest : public ::testing::Test {
 protected:
  MenuTextTableTest() : folder_(dir_.path()) { MenuTextTableFree(); }
  ~MenuTextTableTest() override { MenuTextTableFree(); }

  // Members take their numbers from the order of the list, so the second text is member 1, the one
  // the tests load.
  void WriteMembers(std::initializer_list<std::string> members) {
    for (const std::string& m : members) {
      ASSERT_TRUE(ArchiveAddEntry("VK7_17.QVC", "TEXT", m.data(), static_cast<uint32_t>(m.size()), 4, ARCHIVE_STORED));
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(MenuTextTableTest, NumbersTheNonEmptyLinesOfMemberOne) {
  // Two CR LF pairs in a row make no empty line: "\xB0\xA1" is line 1.
  WriteMembers({"messages\r\n", "Create Game\r\n\r\n\xB0\xA1\x81\x41\r\nlast"});
  ASSERT_TRUE(MenuTextTableLoad("VK7_17.QVC", 1));
  EXPECT_EQ(gMenuTextTable.Count(), 3u);
  EXPECT_STREQ(MenuText(0), "Create Game");
  EXPECT_STREQ(MenuText(1), "\xB0\xA1\x81\x41");
  EXPECT_STREQ(MenuText(2), "last");
  // A number past the last line gives an empty string, not nullptr, so a caller can use the result
  // unchecked.
  EXPECT_STREQ(MenuText(3), "");
}

TEST_F(MenuTextTableTest, LoadsOnce) {
  WriteMembers({"m\r\n", "first\r\n"});
  ASSERT_TRUE(MenuTextTableLoad("VK7_17.QVC", 1));
  // With the archive gone, the next load can succeed only from the lines already held. Once they
  // are freed, the same call has to read the file and fails.
  std::filesystem::remove(dir_ / "VK7_17.QVC");
  EXPECT_TRUE(MenuTextTableLoad("VK7_17.QVC", 1));  // held already: not read again
  EXPECT_STREQ(MenuText(0), "first");
  MenuTextTableFree();
  EXPECT_STREQ(MenuText(0), "");
  EXPECT_FALSE(MenuTextTableLoad("VK7_17.QVC", 1));
}

TEST_F(MenuTextTableTest, AMissingMemberLeavesNoLines) {
  WriteMembers({"only member 0\r\n"});
  EXPECT_FALSE(MenuTextTableLoad("VK7_17.QVC", 1));
  EXPECT_EQ(gMenuTextTable.Count(), 0u);
  EXPECT_STREQ(MenuText(0), "");
}

}  // namespace
