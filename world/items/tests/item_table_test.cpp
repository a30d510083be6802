/*
 * Checks that loading an item table file replaces the global table and count on success and leaves
 * both alone on failure. The fixture resets the table before and after each test because it is
 * global state.
 */
#include "world/items/item_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "world/records/table_files.h"
#include "world/types/tests/types_fixture.h"

namespace {

class ItemTableTest : public types_test::TypesTest {
 protected:
  ItemTableTest() { ItemTableReset(); }
  ~ItemTableTest() override { ItemTableReset(); }
};

TEST_F(ItemTableTest, LoadsVersion101AndNamesFromTheTextTables) {
  std::vector<ItemRecord> recs(4);
  recs[3].purpose = ITEM_ARMOUR;
  ASSERT_TRUE(gItemNames.LoadText("3 = \"Hide\"\n"));
  ASSERT_TRUE(gItemDescriptions.LoadText("0 = \"nothing\"\n"));
  // The two empty members put the table at index 2, and the extra "tail" shows that bytes after
  // the last record do not fail the load.
  AddMembers(ITEM_ARCHIVE, {"", "", WriteItemTableFile(ITEM_TABLE_VERSION, recs) + "tail"});
  ASSERT_TRUE(LoadItemTable());
  EXPECT_EQ(gItemCount, 4);
  EXPECT_STREQ(gItemTable[3].name, "Hide");
  EXPECT_STREQ(gItemTable[0].description, "nothing");
  EXPECT_EQ(ItemFind(3)->purpose, ITEM_ARMOUR);
  EXPECT_EQ(ItemFind(0), nullptr);
  EXPECT_EQ(ItemFind(4), nullptr);
  EXPECT_EQ(gItemOffsets[149], 149 * 652);
}

TEST_F(ItemTableTest, RefusedFilesLeaveTheTable) {
  // In turn a wrong version, one record too many, and a file cut at 700 bytes, too short for three
  // records of 652.
  const std::string files[] = {WriteItemTableFile(100, std::vector<ItemRecord>(2)),
                               WriteItemTableFile(101, std::vector<ItemRecord>(151)),
                               WriteItemTableFile(101, std::vector<ItemRecord>(3)).substr(0, 700)};
  gItemTable[1].op = 9;
  for (const std::string& file : files) {
    // Each bad file in turn as member 2 of a fresh archive.
    ArchiveClose();
    std::filesystem::remove(dir_.path() / ITEM_ARCHIVE);
    AddMembers(ITEM_ARCHIVE, {"", "", file});
    EXPECT_FALSE(LoadItemTable());
    EXPECT_EQ(gItemTable[1].op, 9);
    EXPECT_EQ(gItemCount, 0);
  }
}

}  // namespace
