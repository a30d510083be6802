// tierwright's dialog driven as a user drives it, on the offscreen platform:
// choosing types, editing values, the buttons and what the dialog shows.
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
#include "tools/tierwright/app/tierwright_dlg.h"

namespace {

using plat::appkit::Control;
using tabletest::AnsweringPrompts;

// Each test gets its own folder, scripted prompts and dialog. Members are built from top to
// bottom, so the prompts are in place before the dialog exists, and the dialog is destroyed before
// them.
class TierwrightDialogTest : public ::testing::Test {
 protected:
  QLineEdit* Value(int control) { return Control<QLineEdit>(&dialog, control); }
  QListWidget* List() { return Control<QListWidget>(&dialog, 1000); }
  void Press(int control) { Control<QPushButton>(&dialog, control)->click(); }
  // Reads one value of the saved file at a byte offset. The expected size is 170 rows of 320
  // bytes, 54400. A size mismatch does not stop the test, so the second check keeps the copy
  // inside the file and gives 0 when it is too short.
  int32_t SavedAt(size_t offset) {
    const std::string file = dir.Read("out.kdr");
    EXPECT_EQ(file.size(), 54400u);
    int32_t v = 0;
    if (file.size() >= offset + 4) std::memcpy(&v, file.data() + offset, 4);
    return v;
  }

  testsupport::TempGameDir dir;
  AnsweringPrompts prompts;
  plat::appkit::ScopedPrompts scoped{prompts};
  CTierwrightDlg dialog;
};

TEST_F(TierwrightDialogTest, OpensWithTheListAndNothingChosen) {
  EXPECT_EQ(dialog.windowTitle(), "Tierwright");
  ASSERT_EQ(List()->count(), 170);
  EXPECT_EQ(List()->item(0)->text(), "00 BuildMan");
  EXPECT_EQ(List()->item(169)->text(), "169 Null");
  // The list starts without a choice, although the editor already counts row 0 as its current row.
  EXPECT_EQ(List()->currentRow(), -1);
  EXPECT_EQ(Value(1060)->text(), "0");
  EXPECT_EQ(Value(1030)->alignment(), Qt::AlignCenter);
  EXPECT_EQ(Control<QPushButton>(&dialog, 1061)->text(), "&Save KDR File");
  EXPECT_EQ(Control<QPushButton>(&dialog, 1062)->text(), "&Load KDR File");
  EXPECT_EQ(Control<QPushButton>(&dialog, 1)->text(), "끝냄(&Q)");
  const QMenu* menu = dialog.findChild<QMenu*>("windowMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->actions().first()->isSeparator());
  EXPECT_EQ(menu->actions().last()->text(), "Tierwright 정보(&A)...");
}

TEST_F(TierwrightDialogTest, ValuesReachTheFileByChoosingAnotherTypeOrBySaving) {
  // This first choice also stores the untouched zeros into row 0, the row the editor starts on.
  List()->setCurrentRow(5);
  Value(1011)->setText("20");
  List()->setCurrentRow(6);
  // Row 6 is still zero here, so the 20 left the screen with row 5.
  EXPECT_EQ(Value(1011)->text(), "0");
  // Saving stores the shown type first.
  Value(1011)->setText("33");
  prompts.file = QString::fromStdString((dir.path() / "out.kdr").string());
  Press(1061);
  EXPECT_EQ(prompts.messages, QStringList());
  // The recorded entry joins the filter and the suffix the dialog passes.
  EXPECT_EQ(prompts.filters.last(), "Tierwright File(*.KDR) (*.KDR *.kdr);;모든파일(*.*) (*) / KDR");
  // Control 1011 is value 10, 40 bytes into its row, so row 5 has it at 1640 and row 6 at 1960.
  EXPECT_EQ(SavedAt(5 * 320 + 40), 20);
  EXPECT_EQ(SavedAt(6 * 320 + 40), 33);

  // Cancelled dialogs say nothing and change nothing.
  prompts.file.clear();
  // An empty file name in the prompts plays the part of a cancelled dialog.
  Press(1061);
  Press(1062);
  EXPECT_EQ(prompts.messages, QStringList());
}

TEST_F(TierwrightDialogTest, AFieldThatIsNoIntegerKeepsTheTypeChosenAndIsFocused) {
  dialog.show();
  List()->setCurrentRow(3);
  Value(1001)->setText("12");
  Value(1002)->setText("x");
  // Leaving row 3 reads its texts in order: "12" is accepted, then "x" is refused, and the choice
  // of row 4 is undone.
  List()->setCurrentRow(4);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_EQ(prompts.messages[0], "연사속도증가(%) 2: Please enter an integer.");
  EXPECT_EQ(List()->currentRow(), 3);
  EXPECT_EQ(dialog.Editor().CurrentRow(), 3);
  EXPECT_EQ(dialog.focusWidget(), Value(1002));
  // The valid 12 was not stored either, since one refused field holds back the whole row.
  EXPECT_EQ(LevelTableShownValue(dialog.Editor().Table().rows[3], 0), 0);
  // Save refuses likewise and asks for no file.
  prompts.file = QString::fromStdString((dir.path() / "out.kdr").string());
  // The bad text is still on the screen, so the store before the save is refused a second time.
  Press(1061);
  EXPECT_EQ(prompts.messages.size(), 2);
  EXPECT_TRUE(prompts.filters.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir / "out.kdr"));
}

TEST_F(TierwrightDialogTest, ALoadedTableShowsItsRows) {
  LevelTable table{};
  for (int r = 0; r < LEVEL_TABLE_ROWS; ++r) {
    // The formula gives neighbouring cells different values, so a shifted row or column would
    // show.
    for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) SetLevelTableShownValue(table.rows[r], k, r * 3 + k - 40);
  }
  dir.Write("table.KDR", WriteLevelTableFile(table));
  List()->setCurrentRow(25);
  Value(1001)->setText("777");  // overwritten by the load, not stored
  prompts.file = QString::fromStdString((dir.path() / "table.KDR").string());
  Press(1062);
  EXPECT_EQ(prompts.messages, QStringList());
  // Row 25 stays the current row across the load: its first value is 25 * 3 + 0 - 40 = 35 and its
  // last 25 * 3 + 59 - 40 = 94.
  EXPECT_EQ(Value(1001)->text(), "35");
  EXPECT_EQ(Value(1060)->text(), "94");
  EXPECT_TRUE(tabletest::DialogMatchesGolden(dialog, FEN_TABLE_GOLDEN_DIR, "tierwright_table_loaded"));

  // A file that is not a level table is refused, naming its size.
  dir.Write("short.KDR", std::string(100, '\0'));
  prompts.file = QString::fromStdString((dir.path() / "short.KDR").string());
  Press(1062);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].endsWith("short.KDR: 100 bytes are not a whole number of 320-byte rows"))
      << prompts.messages[0].toStdString();
  EXPECT_TRUE(prompts.errors[0]);
  // The refused file left the earlier loaded row on the screen.
  EXPECT_EQ(Value(1001)->text(), "35");
}

}  // namespace
