// goodsmith's dialog driven as a user drives it, on the offscreen platform:
// choosing slots, typing into the fields, the buttons and what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstring>

#include "platform/appkit/table_dialog.h"
#include "testsupport/temp_game_dir.h"
#include "tools/common/tests/dialog_test_support.h"
#include "tools/goodsmith/app/goodsmith_dlg.h"

namespace {

using plat::appkit::Control;
using tabletest::AnsweringPrompts;

// Members are built in this order, so the scripted prompts are in place before the dialog exists.
// They are destroyed in reverse, so the dialog goes while its prompts are still there.
class GoodsmithDialogTest : public ::testing::Test {
 protected:
  // The tests give control ids as plain numbers, so renumbering a control breaks them even if the
  // dialog still agrees with itself.
  QLineEdit* Field(int control) { return Control<QLineEdit>(&dialog, control); }
  QListWidget* List() { return Control<QListWidget>(&dialog, 1000); }
  void Press(int control) { Control<QPushButton>(&dialog, control)->click(); }
  QString PathOf(const char* name) { return QString::fromStdString((dir.path() / name).string()); }

  testsupport::TempGameDir dir;
  AnsweringPrompts prompts;
  plat::appkit::ScopedPrompts scoped{prompts};
  CGoodsmithDlg dialog;
};

TEST_F(GoodsmithDialogTest, OpensWithTheSlotsAndItsControls) {
  EXPECT_EQ(dialog.windowTitle(), "Goodsmith");
  ASSERT_EQ(List()->count(), 32);
  EXPECT_EQ(List()->item(0)->text(), "00 Null");
  EXPECT_EQ(List()->item(1)->text(), "01 Food Small");
  EXPECT_EQ(List()->item(31)->text(), "31 Null");
  // No entry is chosen, yet the fields are already filled from a slot: the price below reads "0"
  // and the name is empty.
  EXPECT_EQ(List()->currentRow(), -1);
  EXPECT_FALSE(Field(1005)->isEnabled());
  EXPECT_EQ(Field(1002)->text(), "0");
  EXPECT_EQ(Field(1001)->text(), "");
  EXPECT_EQ(Control<QPushButton>(&dialog, 1016)->text(), "저장(&S)");
  EXPECT_EQ(Control<QPushButton>(&dialog, 1017)->text(), "불러오기(&L)");
  EXPECT_EQ(Control<QPushButton>(&dialog, 1)->text(), "확인");
  EXPECT_EQ(Control<QPushButton>(&dialog, 2)->text(), "취소");
  EXPECT_EQ(dialog.findChild<QMenu*>("windowMenu")->actions().last()->text(), "Goodsmith 정보(&A)...");
}

TEST_F(GoodsmithDialogTest, TypedFieldsReachTheSlotAndTheFile) {
  dialog.show();
  List()->setCurrentRow(4);
  Field(1001)->setText("Food Big");
  Field(1006)->setText("3 17 40");
  // Sent as key strokes because setText would not raise textEdited, the signal that turns the
  // letter into upper case.
  QTest::keyClicks(Field(1019), "a");
  EXPECT_EQ(Field(1019)->text(), "A");
  // Leaving row 4 is what stores its fields, so the record is looked at only after this.
  List()->setCurrentRow(5);
  const ItemSlotRecord& slot = dialog.Editor().Table().records[4];
  EXPECT_STREQ(slot.name, "Food Big");
  EXPECT_EQ(slot.usableCount, 3);
  EXPECT_EQ(slot.shortcut, 'A');
  List()->setCurrentRow(4);
  EXPECT_EQ(Field(1006)->text(), "3 17 40");
  // Nobody typed this 3; it is the number of units in the list stored above.
  EXPECT_EQ(Field(1005)->text(), "3");

  // Save stores the shown slot before asking for the file.
  Field(1007)->setText("250");
  prompts.file = PathOf("out.itm");
  Press(1016);
  EXPECT_EQ(prompts.messages, QStringList());
  EXPECT_EQ(prompts.filters.last(), "Goodsmith File(*.ITM) (*.ITM *.itm);;모든파일(*.*) (*) / ITM");
  const std::string file = dir.Read("out.itm");
  // 32 records of 372 bytes make 11904, so the file has no header.
  ASSERT_EQ(file.size(), 11904u);
  int32_t hp = 0;
  // Slot 4 starts at 4 * 372 = 1488 and the value lies 208 bytes in, at 1696. It is copied out
  // because the string's bytes need not be aligned for an int32_t.
  std::memcpy(&hp, file.data() + 4 * 372 + 208, 4);
  EXPECT_EQ(hp, 250);

  // Cancelled dialogs say nothing.
  prompts.file.clear();
  Press(1016);
  Press(1017);
  EXPECT_EQ(prompts.messages, QStringList());
}

// With no row chosen, the typed price goes to slot 0, where the editor starts.
TEST_F(GoodsmithDialogTest, SaveWithNoSlotChosenStoresIntoTheCurrentSlot) {
  Field(1003)->setText("12");
  prompts.file = PathOf("out.itm");
  Press(1016);
  EXPECT_EQ(dialog.Editor().Table().records[0].price2, 12);
  EXPECT_EQ(dir.Read("out.itm").size(), 11904u);
}

TEST_F(GoodsmithDialogTest, ARefusedFieldKeepsTheSlotChosenAndIsFocused) {
  dialog.show();
  List()->setCurrentRow(7);
  Field(1010)->setText("1e3");
  // Choosing row 8 tries to store slot 7 first. The text "1e3" is refused as an integer, so the
  // highlight is expected back on 7.
  List()->setCurrentRow(8);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_EQ(prompts.messages[0], "MP: Please enter an integer.");
  EXPECT_EQ(List()->currentRow(), 7);
  EXPECT_EQ(dialog.focusWidget(), Field(1010));
}

TEST_F(GoodsmithDialogTest, ALoadedTableShowsItsSlots) {
  // Most values depend on the slot number, so a record loaded into the wrong place would show.
  // Slot 3 should read units 3 and 67 and shortcut D.
  ItemSlotTable table{};
  for (int s = 0; s < ITEM_SLOT_COUNT; ++s) {
    ItemSlotRecord& r = table.records[s];
    std::snprintf(r.name, sizeof r.name, "Slot %d", s);
    r.price = s * 10;
    r.price2 = s * 20;
    r.buildTime = s + 1;
    r.usableCount = 2;
    r.usableTypes[0] = s;
    r.usableTypes[1] = s + 64;
    // All entries are -1, yet the field is expected to show a single "-1".
    for (int i = 0; i < ITEM_SLOT_UNIT_CAPACITY; ++i) r.changingTypes[i] = -1;
    r.hp = 100 + s;
    r.vp = -s;
    r.special[3] = 9;
    // The remainder keeps the shortcut within A to Z; slot 26 starts again at A.
    r.shortcut = static_cast<uint8_t>('A' + s % 26);
  }
  dir.Write("table.ITM", WriteItemSlotFile(table));
  // Chosen before the load: the fields checked afterwards are slot 3's, so loading must keep the
  // current slot.
  List()->setCurrentRow(3);
  prompts.file = PathOf("table.ITM");
  Press(1017);
  EXPECT_EQ(prompts.messages, QStringList());
  EXPECT_EQ(Field(1001)->text(), "Slot 3");
  EXPECT_EQ(Field(1006)->text(), "3 67");
  EXPECT_EQ(Field(1018)->text(), "-1");
  EXPECT_EQ(Field(1019)->text(), "D");
  EXPECT_TRUE(tabletest::DialogMatchesGolden(dialog, FEN_TABLE_GOLDEN_DIR, "goodsmith_table_loaded"));

  // The unit editor's item table of the same extension is refused.
  dir.Write("roster.itm", std::string(8 + 3 * 652, '\0'));
  // The file's 8 + 3 * 652 = 1964 bytes make five 372-byte records with 104 left over, so its size
  // alone is enough to refuse it.
  prompts.file = PathOf("roster.itm");
  Press(1017);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].endsWith("roster.itm: 1,964 bytes are not a whole number of 372-byte records"))
      << prompts.messages[0].toStdString();
  // The refused load must leave the earlier table on screen.
  EXPECT_EQ(Field(1001)->text(), "Slot 3");
}

}  // namespace
