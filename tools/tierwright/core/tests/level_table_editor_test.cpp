// tierwright's dialog without its window: the unit list, moving values
// between the controls, the fields and the table, and the files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fs/fault_injector.h"
#include "testsupport/temp_game_dir.h"
#include "tools/tierwright/core/level_table_editor.h"
#include "tools/tierwright/core/unit_list_names.h"

namespace {

using testsupport::TempGameDir;

// Copies four bytes out, since an offset into character data need not be aligned for an int32_t.
// The offset is not checked, so the caller first asserts the file's size.
int32_t At(const std::string& file, size_t offset) {
  int32_t v;
  std::memcpy(&v, file.data() + offset, 4);
  return v;
}

// The list is written out in full instead of being computed, so that a wrong number, a shifted
// name or a missing "Null" shows up. Numbers below 10 carry a leading zero.
TEST(TierwrightUnitList, HoldsTheHundredSeventyTypesInNumberOrderAndNothingElse) {
  const std::vector<std::string> expected = {
      "00 BuildMan", "01 PowerMan", "02 Giant", "03 Soldier", "04 Knight", "05 Revolver", "06 BowMachine",
      "07 Squadron", "08 Flattop", "09 Chief", "10 Null", "11 Null", "12 Null", "13 Null", "14 Null", "15 Null",
      "16 Wizard", "17 RedElf", "18 WhiteElf", "19 Ranger", "20 BlueElf", "21 Unicorn", "22 Pixie",
      "23 ManaSpread", "24 ElfRug", "25 Dragon", "26 Pheonix", "27 AngelElf", "28 Null", "29 Null", "30 Null",
      "31 Null", "32 Dinos", "33 Masos", "34 Velocis", "35 TwinVelocis", "36 Dilopos", "37 Rhamphos",
      "38 TwinRhamphos", "39 Pteras", "40 Trices", "41 Dsungari", "42 EggThrower", "43 Mutant", "44 Tyranos",
      "45 Null", "46 Null", "47 Null", "48 Insect", "49 Skeleton", "50 MudMan", "51 DeathEye", "52 Phantom",
      "53 Gargoyle", "54 Celberos", "55 Warlock", "56 KingDemon", "57 DarkBat", "58 Deca", "59 RiseZombie1",
      "60 RiseZombie2", "61 Null", "62 Null", "63 Null", "64 Tyrano", "65 Triceratops", "66 Ceratosaurus",
      "67 Pachycephalosaurus", "68 Dilophosaurus", "69 Velociraptor", "70 Brachiosaurus", "71 Stegosaurus",
      "72 Parasaurolophos", "73 Saltasaurus", "74 Protoceratops", "75 Galimimus", "76 Psittacosaurus",
      "77 Pteranodon", "78 Rhamphorhynchus", "79 Plesiosaurus", "80 Peloneusaurus", "81 Null", "82 Null",
      "83 Alien01", "84 Alien02", "85 Alien03", "86 AlienShip", "87 NoxiousWeed", "88 Poisonous", "89 Treant",
      "90 DemonFlower", "91 Null", "92 Null", "93 Null", "94 Null", "95 Null", "96 Sanctury", "97 Null",
      "98 House", "99 StoneTower", "100 PowerHouse", "101 SoldierHouse", "102 SkyHouse", "103 BlackSmith",
      "104 LandIncreaser", "105 SkyIncreaser", "106 Trap", "107 Null", "108 Null", "109 Null", "110 Null",
      "111 Null", "112 Heaven", "113 Null", "114 Tree", "115 Bubble", "116 RedHall", "117 BlueHall",
      "118 ManaHall", "119 SkyHall", "120 RedLibrary", "121 BlueLibrary", "122 ManaLibrary", "123 Null",
      "124 Null", "125 Null", "126 Null", "127 Null", "128 TyranoNest", "129 Null", "130 Nest", "131 Ascomoid",
      "132 EggNest", "133 LandNest", "134 SkyNest", "135 ThrowNest", "136 UpgradeNest", "137 LandNisdos",
      "138 SkyNisdos", "139 Null", "140 Null", "141 Null", "142 Null", "143 Null", "144 DemonDen", "145 Null",
      "146 Tomb", "147 Volcano", "148 DeathDen", "149 FlyDen", "150 MagicDen", "151 Hell", "152 DirtyPortal",
      "153 HighPortal", "154 Null", "155 Null", "156 Null", "157 Null", "158 Null", "159 Null",
      "160 SpaceShuttle", "161 Null", "162 Null", "163 Null", "164 WarpGate", "165 Null", "166 Null",
      "167 Null", "168 Null", "169 Null",
  };
  EXPECT_EQ(TierwrightUnitEntries(), expected);
}

// Follows one edit from the control texts through the table to its bytes in the file.
TEST(LevelTableEditor, ASelectionStoresTheShownRowBeforeShowingTheNext) {
  LevelTableEditor editor;
  LevelTableTexts controls = editor.FieldTexts();
  // An empty result means accepted. This step also stores the untouched zeros into row 0, the
  // editor's first row.
  ASSERT_FALSE(editor.SelectRow(5, controls));
  controls = editor.FieldTexts();
  // Index 10 is the first level of the second group, since each group takes ten values.
  controls[10] = "20";  // control 1011: range at level 1
  ASSERT_FALSE(editor.SelectRow(6, controls));
  EXPECT_EQ(editor.CurrentRow(), 6);
  EXPECT_EQ(LevelTableShownValue(editor.Table().rows[5], 10), 20);
  // Row 6 was never edited, so a 20 here would mean the old text had stayed on show.
  EXPECT_EQ(editor.FieldTexts()[10], "0");

  TempGameDir dir;
  ASSERT_TRUE(editor.SaveTo(dir.path(), "units.kdr").done);
  const std::string file = dir.Read("units.kdr");
  // 170 rows of 320 bytes; the length is asserted before the read below.
  ASSERT_EQ(file.size(), 54400u);
  // Row 5 begins at byte 1600, and value 10 lies ten four-byte integers further, at 1640.
  EXPECT_EQ(At(file, 5 * 320 + 40), 20);
}

// Each control text stored into a field and shown again, and then the text
// shown before the edit typed back: the field follows every edit.
TEST(LevelTableEditor, StoredTextsShowAsDecimalsAndEveryEditIsRead) {
  // One typed text, the number it must store and the text shown afterwards.
  struct Case {
    const char* typed;
    int32_t value;
    const char* shown;
  };
  // Covers both ends of the 32-bit range, a plus sign, surrounding blanks and line ends, a
  // negative zero and leading zeros.
  const Case cases[] = {
      {"2147483647", INT32_MAX, "2147483647"}, {"-2147483648", INT32_MIN, "-2147483648"},
      {" +12 ", 12, "12"},                     {"-0", 0, "0"},
      {"007", 7, "7"},                         {"\t-5\r\n", -5, "-5"},
  };
  for (const Case& c : cases) {
    // A fresh editor for each case, so no field or text is left over from the one before.
    LevelTableEditor editor;
    const LevelTableTexts before = editor.FieldTexts();
    LevelTableTexts controls = before;
    controls[7] = c.typed;
    // Row 2 is stored to without being selected: the store takes its row from the argument, not
    // from the current row.
    ASSERT_FALSE(editor.LevelTableStore(2, controls)) << c.typed;
    EXPECT_EQ(LevelTableShownValue(editor.Table().rows[2], 7), c.value) << c.typed;
    EXPECT_EQ(editor.FieldTexts()[7], c.shown) << c.typed;
    // The old "0" now differs from a shown text such as "12", so it counts as an edit and is read.
    // Comparing with the text from before the first store would miss it and leave the 12 in place.
    // For "-0" the shown text is "0" already and nothing needs reading.
    ASSERT_FALSE(editor.LevelTableStore(2, before)) << c.typed;
    EXPECT_EQ(LevelTableShownValue(editor.Table().rows[2], 7), 0) << c.typed;
    EXPECT_EQ(editor.FieldTexts(), before) << c.typed;
  }
}

// Puts a good edit ahead of a bad one to show that a row is stored whole or not at all.
TEST(LevelTableEditor, ARefusedFieldStoresNothingAndKeepsTheShownRow) {
  LevelTableEditor editor;
  ASSERT_FALSE(editor.SelectRow(3, editor.FieldTexts()));
  LevelTableTexts controls = editor.FieldTexts();
  // Value 0 is read successfully before the loop reaches value 25 and gives up.
  controls[0] = "7";
  controls[25] = "2.5";
  const std::optional<FieldRefusal> refused = editor.SelectRow(4, controls);
  ASSERT_TRUE(refused);
  // The refusal names the control, 1001 + 25.
  EXPECT_EQ(refused->control, 1026);
  // Only the ASCII part of the label is searched for, as the rest of the message is in CP949.
  EXPECT_NE(refused->message.find("OP/Time"), std::string::npos) << refused->message;
  // Value 25 is the sixth level of its group, 25 % 10 + 1.
  EXPECT_NE(refused->message.find(" 6: Please enter an integer."), std::string::npos) << refused->message;
  EXPECT_EQ(editor.CurrentRow(), 3);
  EXPECT_EQ(LevelTableShownValue(editor.Table().rows[3], 0), 0);  // not even the good field
}

// Takes one editor through a full load, a round trip, a one-row load and two failed loads; each
// part builds on the table the one before left.
TEST(LevelTableEditor, LoadAndSaveKeepTheHiddenValuesAndCheckTheFile) {
  TempGameDir dir;
  LevelTable loaded{};
  for (int r = 0; r < LEVEL_TABLE_ROWS; ++r) {
    // The 20 values without controls get numbers that differ from row to row, so losing or
    // swapping them changes the saved file.
    for (int k = 0; k < 20; ++k) loaded.rows[r].kept[k] = r * 100 + k - 7;
    for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) SetLevelTableShownValue(loaded.rows[r], k, r - k);
  }
  dir.Write("in.KDR", WriteLevelTableFile(loaded));
  LevelTableEditor editor;
  const TableFileOutcome load = editor.LoadFrom(dir.path(), "in.KDR");
  ASSERT_TRUE(load.done);
  EXPECT_EQ(load.message, "");
  // Value 3 of row 0 is 0 - 3. The load shows the current row by itself, without a selection.
  EXPECT_EQ(editor.FieldTexts()[3], "-3");  // row 0 shown
  // Every row shown and stored back as it is gives the file it came from.
  for (int r = 1; r <= LEVEL_TABLE_ROWS; ++r) {
    // A row is stored when it is left, so the loop goes on until 170 % 170 = 0: choosing row 0
    // again is what stores row 169.
    ASSERT_FALSE(editor.SelectRow(r % LEVEL_TABLE_ROWS, editor.FieldTexts()));
  }
  ASSERT_TRUE(editor.SaveTo(dir.path(), "out.kdr").done);
  // Comparing whole files covers the hidden values as well as the shown ones.
  EXPECT_EQ(dir.Read("out.kdr"), dir.Read("in.KDR"));

  // A file of one row changes row 0 only and says how many it held.
  LevelTable one{};
  SetLevelTableShownValue(one.rows[0], 0, 99);
  // Writes the 320 bytes of a single row, a whole number of rows but fewer than the table holds.
  dir.Write("one.kdr", std::string(plat::RecordBytes(one.rows[0])));
  const TableFileOutcome partial = editor.LoadFrom(dir.path(), "one.kdr");
  // A short table counts as loaded: the outcome is done and no error, yet it still carries a
  // message.
  EXPECT_TRUE(partial.done);
  EXPECT_FALSE(partial.error);
  EXPECT_EQ(partial.message, "one.kdr: holds 1 of 170 rows; the others were kept");
  // Row 0 is current again after the loop, so its new value appears at once.
  EXPECT_EQ(editor.FieldTexts()[0], "99");
  // Row 1 still equals the first file's row in all its bytes, hidden values included.
  EXPECT_EQ(std::memcmp(&editor.Table().rows[1], &loaded.rows[1], sizeof(LevelTableRow)), 0);

  // Refused files and missing files name themselves and change nothing.
  const std::string before = WriteLevelTableFile(editor.Table());
  // 500 bytes are one row and 180 bytes over, which no count of rows can match.
  dir.Write("odd.kdr", std::string(500, '\1'));
  const TableFileOutcome odd = editor.LoadFrom(dir.path(), "odd.kdr");
  EXPECT_FALSE(odd.done);
  EXPECT_TRUE(odd.error);
  EXPECT_EQ(odd.message, "File Open Error\nodd.kdr: 500 bytes are not a whole number of 320-byte rows");
  const TableFileOutcome missing = editor.LoadFrom(dir.path(), "none.kdr");
  EXPECT_EQ(missing.message, "File Open Error\nnone.kdr: No such file or directory");
  EXPECT_EQ(WriteLevelTableFile(editor.Table()), before);
}

// Checks two ways a save can fail: a full disk and a folder that does not exist.
TEST(LevelTableEditor, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  TempGameDir dir;
  dir.Write("keep.kdr", "old");
  LevelTableEditor editor;
  {
    // The inner block limits the injected fault, so the read and the second save below run without
    // it.
    plat::fs::ScopedFaults faults;
    plat::fs::InjectDiskFull();
    const TableFileOutcome save = editor.SaveTo(dir.path(), "keep.kdr");
    EXPECT_FALSE(save.done);
    EXPECT_TRUE(save.error);
    EXPECT_TRUE(save.message.starts_with("File Save Error\nkeep.kdr: ")) << save.message;
  }
  // The old contents survive in full, neither cut short nor replaced by part of the new table.
  EXPECT_EQ(dir.Read("keep.kdr"), "old");
  // The save does not create the folder; it reports the system's reason instead.
  const TableFileOutcome folder = editor.SaveTo(dir.path(), "missing/x.kdr");
  EXPECT_EQ(folder.message, "File Save Error\nmissing/x.kdr: No such file or directory");
}

}  // namespace
