/*
 * Checks how the editor's item and upgrade tables are made, saved and loaded. The fixture fills
 * the global name tables, RosterTablesMake sizes gRosterTables from them, and the tests save or
 * load files by bare name in a temporary game folder. Each save or load returns whether it worked
 * and appends its message to a list, so the exact Korean texts are compared along with the
 * records. Names and tables are globals, so the fixture resets them around each test.
 */
#include "tools/rostermill/core/roster_tables.h"

#include <gtest/gtest.h>

#include "tools/rostermill/core/tests/roster_fakes.h"

#include <filesystem>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/table_files.h"

namespace {

using roster_test::NameLines;

class RosterTablesTest : public ::testing::Test {
 protected:
  // dir_ is declared before folder_, so the directory exists when folder_ takes its path and is
  // destroyed after it. Keep that order.
  RosterTablesTest() : folder_(dir_.path()) { Make(120, 40); }
  ~RosterTablesTest() override {
    RosterNameTablesReset();
    gRosterTables = {};
  }
  // The names must be loaded before RosterTablesMake, which takes its record counts from them. A
  // test may call this again to get tables of another size. Upgrade descriptions are not loaded,
  // so they come out empty.
  static void Make(int items, int upgrades) {
    RosterNameTablesReset();
    EXPECT_TRUE(gRosterNames.itemNames.LoadText(NameLines(items, "item ").c_str()));
    EXPECT_TRUE(gRosterNames.itemDescriptions.LoadText(NameLines(items, "about ").c_str()));
    EXPECT_TRUE(gRosterNames.upgradeNames.LoadText(NameLines(upgrades, "upgrade ").c_str()));
    RosterTablesMake();
  }
  // file_size throws when the file does not exist, so a save that wrote nothing fails the test
  // instead of reading as 0 bytes.
  size_t FileSize(const char* name) { return std::filesystem::file_size(dir_.path() / name); }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  MessageList boxes_;
};

TEST_F(RosterTablesTest, TablesFollowTheNameTables) {
  ASSERT_EQ(gRosterTables.items.size(), 120u);
  EXPECT_STREQ(gRosterTables.items[7].name, "item 7");
  EXPECT_STREQ(gRosterTables.items[7].description, "about 7");
  EXPECT_EQ(gRosterTables.items[119].changeUnit, -1);
  ASSERT_EQ(gRosterTables.upgrades.size(), 40u);
  EXPECT_STREQ(gRosterTables.upgrades[39].name, "upgrade 39");
  EXPECT_STREQ(gRosterTables.upgrades[39].description, "");
}

TEST_F(RosterTablesTest, SavesWriteEveryRecordAndReport) {
  ASSERT_TRUE(ItemTableSave("a.itm", boxes_));
  ASSERT_TRUE(UpgradeTableSave("a.upi", boxes_));
  // A file is 8 bytes plus its records: 8 + 120 * 652 = 78248 for items, 8 + 40 * 1100 = 44008 for
  // upgrades.
  EXPECT_EQ(FileSize("a.itm"), 78248u);
  EXPECT_EQ(FileSize("a.upi"), 44008u);
  EXPECT_EQ(boxes_, (MessageList{"(^.^) 저장 완료 (a.itm)", "(^.^) 저장 완료 (a.upi)"}));
}

TEST_F(RosterTablesTest, LoadingFewerRecordsKeepsTheRestAndNamesAllAgain) {
  Make(100, 40);
  gRosterTables.items[5].op = 33;
  ASSERT_TRUE(ItemTableSave("small.itm", boxes_));
  // Remaking the table at 120 drops the edit to item 5, so the 33 found below can only come from
  // the file. Item 110 lies past the file's 100 records: its op stays 9, but its name is taken
  // from the name table again.
  Make(120, 40);
  gRosterTables.items[110].op = 9;
  plat::SetFieldText(gRosterTables.items[110].name, "changed");
  ASSERT_TRUE(ItemTableLoad("small.itm", boxes_));
  EXPECT_EQ(gRosterTables.items[5].op, 33);
  EXPECT_EQ(gRosterTables.items[110].op, 9);
  EXPECT_STREQ(gRosterTables.items[110].name, "item 110");
}

TEST_F(RosterTablesTest, RefusedLoadsNameTheReasonAndLeaveTheTable) {
  // 130 records do not fit the table of 120, just as 100 upgrades do not fit 40.
  dir_.Write("big.itm", WriteItemTableFile(101, std::vector<ItemRecord>(130)));
  dir_.Write("old.itm", WriteItemTableFile(100, std::vector<ItemRecord>(3)));
  dir_.Write("cut.itm", WriteItemTableFile(101, std::vector<ItemRecord>(3)).substr(0, 100));
  dir_.Write("long.itm", WriteItemTableFile(101, std::vector<ItemRecord>(3)) + "x");
  dir_.Write("big.upi", WriteUpgradeTableFile(100, std::vector<UpgradeRecord>(100)));
  std::vector<ItemRecord> items(3);
  // The count is out of range in the last record only, and the message names that record by its
  // index, 2. A load that copied records while checking them would already have changed record 0.
  items[2].requiredCount = 1000;
  dir_.Write("counts.itm", WriteItemTableFile(101, items));
  std::vector<UpgradeRecord> upgrades(2);
  upgrades[1].buildingCount = -1;
  dir_.Write("counts.upi", WriteUpgradeTableFile(100, upgrades));
  // Marks in record 0 of both tables; the files carry 0 there, so a partial load would show.
  gRosterTables.items[0].op = 4;
  gRosterTables.upgrades[0].maxLevel = 4;
  struct Case {
    const char* file;
    bool upgrades;
    std::string box;
  };
  const Case cases[] = {
      {"big.itm", false, "아이템 데이타가 너무 큽니다(항목수 조절필요)."},
      {"old.itm", false, "버전이 틀립니다."},
      {"cut.itm", false, "화일 크기가 맞지 않음. 화일크기=100, 프로그램 크기=1964"},
      {"long.itm", false, "화일 크기가 맞지 않음. 화일크기=1965, 프로그램 크기=1964"},
      {"none.itm", false, "해당 화일 열기 실패(none.itm)."},
      {"big.upi", true, "업그레이드 데이타가 너무 큽니다(항목수 조절필요)."},
      {"counts.itm", false, "레코드 값 에러(2: requiredCount)."},
      {"counts.upi", true, "레코드 값 에러(1: buildingCount)."},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    EXPECT_FALSE(c.upgrades ? UpgradeTableLoad(c.file, boxes_) : ItemTableLoad(c.file, boxes_)) << c.file;
    EXPECT_EQ(boxes_, MessageList{c.box}) << c.file;
    EXPECT_EQ(gRosterTables.items[0].op, 4) << c.file;
    EXPECT_EQ(gRosterTables.upgrades[0].maxLevel, 4) << c.file;
  }
}

TEST_F(RosterTablesTest, SavesRefuseTablesTheGameCannotLoad) {
  Make(151, 65);
  // The limits are 150 items and 64 upgrades, each exceeded by one. The refusal must come before
  // the file is opened: the three bytes of "old" survive and new.upi is not created.
  dir_.Write("keep.itm", "old");
  EXPECT_FALSE(ItemTableSave("keep.itm", boxes_));
  EXPECT_FALSE(UpgradeTableSave("new.upi", boxes_));
  EXPECT_EQ(boxes_, (MessageList{"항목이 151개라 게임이 읽을 수 없음(최대 150개). 저장하지 않음.",
                                 "항목이 65개라 게임이 읽을 수 없음(최대 64개). 저장하지 않음."}));
  EXPECT_EQ(FileSize("keep.itm"), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "new.upi"));
}

}  // namespace
