/*
 * Covers the small naming helpers and the start of the editor: starting loads the text tables from
 * the game folder and sets the display to 555 colour, after which file names are put together from
 * the file list. The other two tests check pure text functions, one for the folder status line and
 * one for bundle names, and need no folder.
 */
#include <gtest/gtest.h>

#include "testsupport/temp_game_dir.h"
#include "tools/rostermill/core/bundle_file_name.h"
#include "tools/rostermill/core/folder_status.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/game_folder.h"

namespace {

TEST(RosterNames, StartLoadsTheTablesInA555Display) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  dir.Write("RosterData/_UnitNames.txt", "0 = \"Worker\"\n100 = \"Keep\"\n");
  dir.Write("RosterData/_MagicNames.txt", "; magic\n2 = \"Heal\"\n");
  dir.Write("RosterData/_UnitFileList.txt", "0 = \"worker\"\n170 = \"D:\\Units\\\"\n171 = \".rmd\"\n172 = \".chr\"\n");
  // Cleared first, so the colour values below must come from the start.
  DisplayStateReset();
  RostermillStart();
  EXPECT_EQ(gDisplayState.is555, 1u);
  // Red takes bits 10 to 14, hence the mask 0x7C00 and the shift of 10.
  EXPECT_EQ(gDisplayState.redMask, 0x7C00u);
  EXPECT_EQ(gDisplayState.redShift, 10);
  EXPECT_STREQ(gRosterNames.unitNames.GetItem(0), "Worker");
  // The count is the highest index plus one, so names at 0 and 100 make 101 items. Reading past
  // the end gives an empty text.
  EXPECT_EQ(gRosterNames.unitNames.Count(), 101u);
  EXPECT_STREQ(gRosterNames.unitNames.GetItem(169), "");
  EXPECT_STREQ(gRosterNames.magicNames.GetItem(2), "Heal");
  EXPECT_EQ(gRosterNames.weaponNames.Count(), 0u) << "a missing file leaves its table empty";
  EXPECT_EQ(UnitRecordFileName(0), "D:\\Units\\worker.rmd");
  EXPECT_EQ(UnitBundleFileName(0), "D:\\Units\\worker.chr");
  // Type 1 has no file item, which leaves the folder and the ending with nothing between them.
  EXPECT_EQ(UnitBundleFileName(1), "D:\\Units\\.chr");
  RosterNameTablesReset();
  DisplayStateReset();
}

TEST(RosterNames, FolderStatusEndsInOneSeparator) {
  // Either kind of slash at the end counts as a separator, and an empty path becomes "/".
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"}, {"/home/ann", "/home/ann/"}, {"/home/ann/", "/home/ann/"}, {"C:\\", "C:\\"}, {"", "/"}};
  for (auto [in, out] : cases) EXPECT_EQ(FolderBrowserStatusText(in), out) << in;
}

TEST(RosterNames, BundleNamesStayPlainFileNames) {
  // Device names are refused in either case and with an ending, as "nul.txt" shows, but "COM0" and
  // "console" are not device names. Bytes above 127 are allowed.
  const std::pair<const char*, bool> cases[] = {
      {"Bolt", true},  {"\xB0\xA1\xB3\xAA", true}, {"a.b", true},   {"", false},      {".", false},
      {"..", false},   {"a\\b", false},            {"a/b", false},  {"c:x", false},   {"CON", false},
      {"nul.txt", false}, {"com1", false},         {"COM0", true},  {"console", true},
  };
  for (auto [name, usable] : cases) EXPECT_EQ(BundleFileNameUsable(name), usable) << name;
}

}  // namespace
