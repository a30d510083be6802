/*
 * Loads the unit records of a folder in one go and checks the report lines, the error count and
 * the global records. The names table decides how many types are tried and the file list gives
 * their file names, so a test starts the tables with its own texts, writes record files and then
 * loads.
 */
#include "tools/rostermill/core/load_all_units.h"

#include <gtest/gtest.h>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_record_files.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/tests/record_fixtures.h"

namespace {

class LoadAllTest : public ::testing::Test {
 protected:
  LoadAllTest() : folder_(dir_.path()) { RosterNameTablesReset(); }
  // The tables are global and would otherwise carry over into the next test.
  ~LoadAllTest() override { RosterNameTablesReset(); }

  // Items 170 to 172 of the file list hold the base folder, the record ending and the bundle
  // ending. The backslash before the closing quote of item 170 is plain text, not an escape.
  void Start(const std::string& names,
             const std::string& files = "0 = \"Raider\"\n1 = \"Archer\"\n2 = \"Golem\"\n3 = \"Wyrm\"\n"
                                        "170 = \"A\\\"\n171 = \".rmd\"\n172 = \".chr\"\n") {
    dir_.Write("RosterData/_UnitNames.txt", names);
    dir_.Write("RosterData/_UnitFileList.txt", files);
    RostermillStart();
  }
  // The hit points are the one field changed, so they tell which file a record came from.
  void WriteRecord(const std::string& file, int32_t hp) {
    UnitTypeRecord r = record_test::UnitRecord();
    r.hp = static_cast<uint32_t>(hp);
    dir_.Write(file, plat::RecordBytes(r));
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(LoadAllTest, ListsEachFileAndWhyItFailed) {
  Start("0 = \"a\"\n1 = \"b\"\n2 = \"c\"\n3 = \"d\"\n");
  WriteRecord("A/Raider.rmd", 11);
  WriteRecord("A/Golem.rmd", 13);
  dir_.Write("A/Wyrm.rmd", "short");
  // A marker for type 1, whose file is missing.
  gRosterUnits[1].hp = 77;
  const LoadAllResult result = LoadAllUnitRecords("A\\");
  ASSERT_EQ(result.lines.size(), 6u);
  EXPECT_EQ(result.lines[0], "           Raider.rmd");
  // Compares the start alone, as the reason in brackets is not pinned down.
  EXPECT_EQ(result.lines[1].rfind("Error - Archer.rmd (", 0), 0u) << result.lines[1];
  EXPECT_EQ(result.lines[2], "           Golem.rmd");
  EXPECT_NE(result.lines[3].find("화일 크기가 맞지 않음"), std::string::npos) << result.lines[3];
  EXPECT_EQ(result.lines[4], std::string(66, '-'));
  EXPECT_EQ(result.lines[5], "Done, 2 Error(s)");
  EXPECT_EQ(gRosterUnits[0].hp, 11u);
  EXPECT_EQ(gRosterUnits[1].hp, 77u);  // a failed file leaves its record
}

TEST_F(LoadAllTest, ReloadFromAnotherFolderMovesLaterFiles) {
  Start("0 = \"a\"\n");
  WriteRecord("B/Raider.rmd", 42);
  EXPECT_EQ(LoadAllUnitRecords("B\\").errors, 0);
  EXPECT_EQ(gRosterUnits[0].hp, 42u);
  // The folder passed in replaces item 170, "A\", so later record and bundle names both point to
  // B.
  EXPECT_EQ(UnitRecordFileName(0), "B\\Raider.rmd");
  EXPECT_EQ(UnitBundleFileName(0), "B\\Raider.chr");
}

TEST_F(LoadAllTest, ShortFileListGrowsToTakeTheBaseFolder) {
  // A list that stops before the base folder's item still takes it, keeping
  // its own items, quotes inside texts included.
  Start("0 = \"a\"\n1 = \"b\"\n", "0 = \"Raider\"\n1 = \"Ar\"cher\"\n");
  // This list has no endings, so the record file is plain "Raider". The second type's file is not
  // written, which makes the one error below.
  WriteRecord("C/Raider", 5);
  EXPECT_EQ(LoadAllUnitRecords("C\\").errors, 1);
  EXPECT_EQ(gRosterUnits[0].hp, 5u);
  // Items 0 to 170, the last being the base folder.
  EXPECT_EQ(gRosterNames.unitFileList.Count(), 171u);
  EXPECT_EQ(UnitRecordFileName(1), "C\\Ar\"cher");
}

TEST_F(LoadAllTest, NoTypesGivesOnlyTheClosingLines) {
  // Without names no type is tried, although the file list still has four.
  Start("");
  const LoadAllResult result = LoadAllUnitRecords("A\\");
  EXPECT_EQ(result.lines, (std::vector<std::string>{std::string(66, '-'), "Done, 0 Error(s)"}));
}

}  // namespace
