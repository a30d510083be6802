// goodsmith's dialog without its window: the slot list, the unit lists, the
// fields moved between controls and records, and the files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "testsupport/temp_game_dir.h"
#include "tools/goodsmith/core/item_slot_editor.h"
#include "tools/goodsmith/core/slot_list_names.h"

namespace {

using testsupport::TempGameDir;

// Reads by byte offset instead of by member, so the tests pin down the record's layout as well as
// its values.
int32_t At(const ItemSlotRecord& r, size_t offset) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, 4);
  return v;
}

TEST(GoodsmithSlotList, HoldsTheThirtyTwoSlotsInNumberOrder) {
  const std::vector<std::string> expected = {
      "00 Null", "01 Food Small", "02 Food Middle", "03 Food Large", "04 Food Big", "05 Soldier's Fire Bow",
      "06 Soldier's Poison Bow", "07 Knight's Spear", "08 Dino's Fang", "09 Powerman's Shield",
      "10 Medical Plant", "11 Medical Herb", "12 위장의 물약", "13 Dragon's Pearl", "14 망각의 시간",
      "15 천상검", "16 백금상자", "17 화산신의 창", "18 Tarnic검", "19 네투카의 검", "20 티라노의 눈",
      "21 달의 방패", "22 뉴얼리의 지팡이", "23 Null", "24 Null", "25 Null", "26 Null", "27 Null", "28 Null",
      "29 Null", "30 Null", "31 Null"};
  std::vector<std::string> shown;
  // Compared as UTF-8, the encoding of the literals above; the entries themselves are CP949.
  for (const std::string& entry : GoodsmithSlotEntries()) shown.push_back(plat::cp949::ToUtf8(entry));
  EXPECT_EQ(shown, expected);
}

// Only the blank separates: "3,4" is one piece that ends at the comma and gives 3, and a tab ends
// a number in the same way. Pieces without digits, such as "x" and "-", still count as a 0, so
// "12abc x -" gives three numbers.
TEST(GoodsmithUnitList, BlanksAloneSeparateAndEachPieceReadsItsLeadingNumber) {
  struct Case {
    const char* text;
    std::vector<int32_t> numbers;
  };
  const Case cases[] = {
      {"3 17 40", {3, 17, 40}},  {"  3   17 ", {3, 17}},     {"-1", {-1}},      {"+4", {4}},
      {"12abc x -", {12, 0, 0}}, {"3,4", {3}},              {"1\t2", {1}},     {"", {}},
      {"99999999999 -99999999999", {INT32_MAX, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUnitList(c.text), c.numbers);
  }
}

// The offsets used here are 76 for the usable count, 80 for the first of 16 usable types and 144,
// which is 80 + 16 * 4, for the first changing type.
TEST(ItemSlotEditor, UnitListsAndTheShortcutAreStoredAsTheDialogHasThem) {
  ItemSlotEditor editor;
  ItemSlotRecord& slot = editor.Table().records[0];
  slot.changingTypes[0] = 5;
  slot.changingTypes[1] = 6;
  slot.changingTypes[2] = 7;
  editor.ItemSlotShow(0);
  ItemSlotTexts controls = editor.Fields();
  EXPECT_EQ(controls.changing, "5");
  controls.usable = "3 17 40";
  controls.changing = "-1";
  controls.shortcut = "A";  // the edit control has upper-cased a typed "a"
  ASSERT_FALSE(editor.ItemSlotStore(0, controls));
  EXPECT_EQ(At(slot, 76), 3);
  EXPECT_EQ(At(slot, 80), 3);
  EXPECT_EQ(At(slot, 84), 17);
  // The third usable type, at 80 + 2 * 4.
  EXPECT_EQ(At(slot, 88), 40);
  EXPECT_EQ(At(slot, 144), -1);
  // One changing type was given, so only the entry at 144 is replaced; 6 and 7 keep their places
  // after it.
  EXPECT_EQ(At(slot, 148), 6);
  EXPECT_EQ(At(slot, 152), 7);
  EXPECT_EQ(slot.shortcut, 'A');
  EXPECT_EQ(editor.Fields().usableCount, "3");
  // Showing the slot again makes "3 17 40" the list the next store compares with, so the emptied
  // text below counts as an edit.
  editor.ItemSlotShow(0);
  EXPECT_EQ(editor.Fields().usable, "3 17 40");
  EXPECT_EQ(editor.Fields().changing, "-1");
  EXPECT_EQ(editor.Fields().shortcut, "A");

  // Emptied texts: the count becomes 0 and the numbers stay; the changing
  // types and the shortcut likewise.
  controls = editor.Fields();
  controls.usable = "";
  controls.changing = "";
  controls.shortcut = "";
  ASSERT_FALSE(editor.ItemSlotStore(0, controls));
  EXPECT_EQ(At(slot, 76), 0);
  EXPECT_EQ(At(slot, 84), 17);
  EXPECT_EQ(At(slot, 144), -1);
  EXPECT_EQ(slot.shortcut, 0);
  EXPECT_EQ(editor.Fields().usableCount, "0");
  editor.ItemSlotShow(0);
  EXPECT_EQ(editor.Fields().usable, "");
}

// Each case also carries a valid new name and HP. Were the record written before all checks are
// done, those two would show up as a difference in the table's bytes.
TEST(ItemSlotEditor, RefusedFieldsStoreNothingAndKeepTheShownSlot) {
  ItemSlotEditor editor;
  // Stores the untouched start texts into slot 0, which must be accepted, and makes slot 2
  // current.
  ASSERT_FALSE(editor.SelectSlot(2, editor.Fields()));
  const std::string before(plat::RecordBytes(editor.Table()));
  struct Case {
    void (*edit)(ItemSlotTexts&);
    int control;
    const char* message;
  };
  // The control numbers follow from the index: effects[2] is 1007 + 2 = 1009 and specials[3] is
  // 1012 + 3 = 1015.
  const Case cases[] = {
      {[](ItemSlotTexts& t) { t.name = std::string(64, 'n'); }, 1001,
       "이름: a name holds at most 63 bytes, this one 64"},
      {[](ItemSlotTexts& t) { t.effects[2] = "x"; }, 1009, "DP: Please enter an integer."},
      {[](ItemSlotTexts& t) { t.specials[3] = ""; }, 1015, "특수4: Please enter an integer."},
      {[](ItemSlotTexts& t) { t.usable = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"; }, 1006,
       "사용가능 유닛: more than 16 unit types do not fit the slot"},
      {[](ItemSlotTexts& t) { t.changing = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"; }, 1018,
       "변하는 유닛: more than 16 unit types do not fit the slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Taken afresh from the fields each time, so one case's bad text does not carry over into the
    // next.
    ItemSlotTexts controls = editor.Fields();
    controls.effects[0] = "5";
    controls.name = "Food";
    c.edit(controls);
    const std::optional<FieldRefusal> refused = editor.SelectSlot(3, controls);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->control, c.control);
    EXPECT_EQ(plat::cp949::ToUtf8(refused->message), c.message);
    EXPECT_EQ(editor.CurrentSlot(), 2);
    EXPECT_EQ(std::string(plat::RecordBytes(editor.Table())), before);
  }
  // Sixteen numbers and a 63-byte name fit.
  ItemSlotTexts controls = editor.Fields();
  // The largest name that fits: 63 bytes and the terminating zero fill the 64 bytes of the field.
  controls.name = std::string(63, 'n');
  controls.usable = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
  EXPECT_FALSE(editor.SelectSlot(3, controls));
  // The texts went to slot 2, the slot being left, not to slot 3, the one chosen.
  EXPECT_EQ(editor.Table().records[2].usableCount, 16);
}

TEST(ItemSlotEditor, ShownAndStoredBackEveryLoadedSlotSavesTheFileItCameFrom) {
  TempGameDir dir;
  ItemSlotTable loaded{};
  for (int s = 0; s < ITEM_SLOT_COUNT; ++s) {
    ItemSlotRecord& r = loaded.records[s];
    auto* bytes = reinterpret_cast<uint8_t*>(&r);
    // Gives nearly all bytes a value other than zero, so that a store which cleared the rest of
    // the name or the unused list entries would change the file. The sum is cut to 8 bits: slot 1,
    // byte 20 is 7 + 260 = 267, kept as 11.
    for (size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<uint8_t>(s * 7 + i * 13);
    std::memset(r.name + 10, 0, 1);  // a name of 10 bytes, other bytes after it
    // Counts outside the list too: shown cut to the list, never written back.
    r.usableCount = s == 30 ? -3 : s == 31 ? 1000 : s % 17;
  }
  dir.Write("in.ITM", WriteItemSlotFile(loaded));
  ItemSlotEditor editor;
  ASSERT_TRUE(editor.LoadFrom(dir.path(), "in.ITM").done);
  // Each step stores the slot it leaves, so 32 steps starting at slot 0 store all of them; the
  // remainder brings the last step back to slot 0.
  for (int s = 1; s <= ITEM_SLOT_COUNT; ++s) {
    ASSERT_FALSE(editor.SelectSlot(s % ITEM_SLOT_COUNT, editor.Fields()));
  }
  ASSERT_TRUE(editor.SaveTo(dir.path(), "out.itm").done);
  const std::string saved = dir.Read("out.itm");
  // 32 records of 372 bytes.
  EXPECT_EQ(saved.size(), 11904u);
  EXPECT_EQ(saved, dir.Read("in.ITM"));

  // rostermill's item table of the same extension is refused by its size.
  dir.Write("roster.itm", std::string(8 + 2 * 652, '\0'));
  const TableFileOutcome roster = editor.LoadFrom(dir.path(), "roster.itm");
  EXPECT_FALSE(roster.done);
  EXPECT_EQ(roster.message, "File Open Error\nroster.itm: 1,312 bytes are not a whole number of 372-byte records");
  // The refused load has left the table as it was saved.
  EXPECT_EQ(dir.Read("out.itm"), std::string(plat::RecordBytes(editor.Table())));
}

}  // namespace
