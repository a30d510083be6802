// The editor's window driven on the offscreen platform: the category tree
// and view switching, the unit form's save with its files, the questions
// about unsaved edits, the load-all dialog, and pictures of the window.
// The engine's stores name members "slots", which Qt defines as a keyword:
// the keyword goes before their headers (this file uses none of Qt's).
#include <QObject>
#undef slots
#include "world/types/tests/types_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include "platform/appkit/prompts.h"
#include "platform/records/packed.h"
#include "testsupport/widget_golden.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/rostermill/app/folder_browser.h"
#include "tools/rostermill/app/character_view.h"
#include "tools/rostermill/app/doodad_view.h"
#include "tools/rostermill/app/table_views.h"
#include "tools/rostermill/app/weapon_view.h"
#include "tools/rostermill/app/left_view.h"
#include "tools/rostermill/app/load_all_dialog.h"
#include "tools/rostermill/app/rostermill_app.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/roster_tables.h"

namespace {

// Plays the user at message and file boxes. Message keeps the text for a test to check, and the
// two file questions return whatever the test put in open or save. Both start empty, which the
// weapon view takes as a cancelled choice.
class Answers : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle&) override { messages << text; }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return open; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return save; }
  QStringList messages;
  QString open, save;
};

// Each test gets a small game folder under dir_, the real window over it, and hooks that catch
// questions and sounds. The constructor writes the files before InitInstance, because the tree and
// the forms show what those files hold.
class RostermillWindowTest : public types_test::TypesTest {
 protected:
  RostermillWindowTest() : prompts_(answers_) {
    // The name tables are shared by the whole process, so names left by an earlier test are
    // cleared before this folder's names are read.
    RosterNameTablesReset();
    dir_.Write("RosterData/_UnitNames.txt", "0 = \"Raider\"\n1 = \"Archer\"\n2 = \"Keep\"\n");
    // Entries 0 to 2 hold a unit's folder and file stem, 170 the base folder, 171 and 172 the
    // extensions. Joined for unit 0 they give Units\Raider\Raider.rmd, the path WriteRecord fills,
    // and Units\Raider\Raider.chr, the bundle a save writes beside it.
    dir_.Write("RosterData/_UnitFileList.txt",
               "0 = \"Raider\\Raider\"\n1 = \"Archer\\Archer\"\n2 = \"Keep\\Keep\"\n170 = \"Units\\\"\n171 = \".rmd\"\n"
               "172 = \".chr\"\n");
    dir_.Write("RosterData/_WeaponNames.txt", "0 = \"Club\"\n1 = \"Bow\"\n");
    // The Units list runs on to a second line and ends at -1. The tree numbers its records in this
    // order: 0 is the Units heading, 1 to 3 its units, 4 Buildings, 5 Weapons, 6 Items, 7
    // Upgrades, 8 Doodads, 9 Misc. Another unit here would move the numbers the tests pass to
    // Choose.
    dir_.Write("RosterData/_LeftViewMenu.txt",
               "; categories\n0, \"Units\", CHARACTER 0 1\n 2 -1\n0, \"Buildings\", BUILDING\n0, \"Weapons\", WEAPON\n"
               "0, \"Items\", ITEM\n0, \"Upgrades\", UPGRADE\n0, \"Doodads\", DOODAD\n0, \"Misc\", MISC\n");
    // The three units have the same media. Within a unit the frames take seeds 1 to 3, so a frame
    // loaded in the wrong place fails a pixel comparison.
    for (const char* unit : {"Raider", "Archer", "Keep"}) {
      const std::string media = std::string("Units/") + unit;
      dir_.Write(media + "/SPR/unit.pnt", record_test::Palette(2));
      dir_.Write(media + "/SPR/g0a.spz", record_test::Sprite(1, 12, 10));
      dir_.Write(media + "/SPR/g0b.spz", record_test::Sprite(2, 12, 10));
      dir_.Write(media + "/SPR/a2a.spz", record_test::Sprite(3, 14, 8));
      dir_.Write(media + "/SOUND/sel.wav", record_test::Wave(1));
    }
    // The other editors' names, media and icons.
    dir_.Write("RosterData/_ItemNames.txt", "0 = \"None\"\n1 = \"Apple\"\n2 = \"Sword\"\n");
    dir_.Write("RosterData/_UpgradeNames.txt", "0 = \"Armour\"\n1 = \"Speed\"\n");
    dir_.Write("RosterData/Item.pnt", record_test::Palette(7));
    std::string icons;
    // Three blocks of 1444 bytes, which the item view counts as three icons. The term i / 1444 *
    // 50 adds a further shift per block, so the blocks begin with the bytes 0, 174 and 92.
    for (int i = 0; i < 3 * 1444; ++i) icons += static_cast<char>((i * 7 + i / 1444 * 50) % 256);
    dir_.Write("RosterData/Item.trt", icons);
    dir_.Write("Media/Bolt/w.pnt", record_test::Palette(4));
    // The digit in the name is the sprite's seed, so b2 differs from the other three. These four
    // files are the frameCount of 4 that the weapon test expects.
    for (const char* f : {"a1", "b1", "b2", "c1"}) dir_.Write(std::string("Media/Bolt/") + f + ".spz", record_test::Sprite(f[1] - '0', 16, 12));
    dir_.Write("Media/Bolt/hit.wav", record_test::Wave(2));
    dir_.Write("Doodad/Tree/t.pnt", record_test::Palette(5));
    for (const char* f : {"b", "a"}) dir_.Write(std::string("Doodad/Tree/") + f + ".spz", record_test::Sprite(*f - 'a', 30, 40));
    WriteRecord(0, "Raider", 0);
    WriteRecord(1, "Archer", 0);
    WriteRecord(2, "Keep", 2);
    // Set before the application exists, so that a question or a sound raised while it starts is
    // also caught here and does not reach a real dialog or the speaker.
    CCharacterView::AskSave() = [this](QWidget*, const QString& text) {
      asked_ << text;
      return answer_;
    };
    CCharacterView::PlaySound() = [this](const std::string& path) { played_.push_back(path); };
    // The settings live in a file inside the test's folder, so a run neither reads nor changes the
    // settings of the user who starts it.
    app_ = std::make_unique<CRostermillApp>(
        std::make_unique<QSettings>(QString::fromStdString((dir_ / "rostermill.ini").string()), QSettings::IniFormat));
    app_->InitInstance();
    // The pictures compared later depend on the window's size, so each test starts from the same
    // one.
    Frame().showNormal();
    Frame().resize(1100, 760);
  }
  // The window goes first, while the name tables, the prompts and the hooks' members still exist.
  // Only then are the tables cleared for the next test.
  ~RostermillWindowTest() override {
    app_.reset();
    RosterNameTablesReset();
  }

  // Hit points of 100 + type tell the records apart: Raider 100, Archer 101, Keep 102. Tests look
  // for these numbers to see whether a form or a file still holds the unedited record.
  void WriteRecord(int type, const char* name, int kind) {
    UnitTypeRecord r = record_test::UnitRecord();
    plat::SetFieldText(r.name, name);
    r.unitKind = kind;
    r.hp = 100 + type;
    dir_.Write(std::string("Units/") + name + "/" + name + ".rmd", plat::RecordBytes(r));
  }
  // Reads the file on disk, so a test sees what a save really wrote and not what the form still
  // holds in memory.
  UnitTypeRecord Stored(const char* file) { return plat::LoadRecordAt<UnitTypeRecord>(dir_.Read(file).data()); }

  CMainFrame& Frame() { return app_->Frame(); }
  CCharacterView& Form() { return *Frame().CharacterView(); }
  // Null when the control with this id is not a line edit, so a wrong id fails at the first use.
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Form().Control(id)); }
  // The record counts all entries of the menu, headings included, so it is not the unit's type:
  // type 0, Raider, is record 1.
  void Choose(size_t record) { Frame().LeftView()->setCurrentItem(Frame().LeftView()->ItemOf(record)); }
  // Sends real key presses, because setText does not emit textEdited and a form may tell the
  // user's edits from its own by that signal. Selecting everything first makes the new text
  // replace the old.
  void Type(int id, const QString& text) {
    QLineEdit* edit = Edit(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  ::testing::AssertionResult Golden(QWidget& widget, const char* name) {
    return testsupport::MatchesWidgetGolden(widget, name, FEN_ROSTER_WINDOW_GOLDEN_DIR);
  }

  // Declared ahead of prompts_, which refers to it: it is built first and destroyed last.
  Answers answers_;
  plat::appkit::ScopedPrompts prompts_;
  QStringList asked_;
  // Cancel unless a test chooses otherwise, so a question no test expected does not write a file.
  SaveAnswer answer_ = SaveAnswer::kCancel;
  std::vector<std::string> played_;
  std::unique_ptr<CRostermillApp> app_;
};

TEST_F(RostermillWindowTest, TreeChoosesTheViewOfEachKind) {
  CLeftView& tree = *Frame().LeftView();
  // One top item for each of the seven categories in the menu file.
  ASSERT_EQ(tree.topLevelItemCount(), 7);
  ASSERT_EQ(tree.topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(tree.topLevelItem(0)->child(2)->text(0), "2) Keep");
  EXPECT_EQ(Frame().Splitter()->widget(0), &tree);
  EXPECT_EQ(tree.width(), 180);  // the window's growth went to the right pane
  // The heading is chosen at start and chooses nothing: the plain pane stays.
  QWidget* plain = Frame().ShownView();
  // View 1 is the unit form, and it must not be showing while a heading is selected.
  EXPECT_EQ(Frame().View(1) != plain, true);

  Choose(2);  // 1) Archer
  EXPECT_EQ(Frame().ShownView(), Frame().View(1));
  EXPECT_EQ(Edit(1010)->text(), "Archer");
  // 100 + type, with type 1 for Archer.
  EXPECT_EQ(Edit(1082)->text(), "101");
  EXPECT_TRUE(Form().Messages().contains(QStringLiteral("로드 완료")));
  EXPECT_EQ(plat::FieldText(gRosterUnits[1].dataFolder).ends_with("Archer"), true);

  Choose(4);  // Buildings
  EXPECT_EQ(Frame().ShownView(), Frame().View(2));
  // Weapons, items, upgrades and doodads each have their editor.
  EXPECT_NE(dynamic_cast<CWeaphonView*>(Frame().View(4)), nullptr);
  EXPECT_NE(dynamic_cast<CItemView*>(Frame().View(5)), nullptr);
  EXPECT_NE(dynamic_cast<CUpgradeView*>(Frame().View(6)), nullptr);
  EXPECT_NE(dynamic_cast<Doodad_View*>(Frame().View(7)), nullptr);
  // From Weapons to Doodads the view is one below the tree record: record 5 shows view 4, and
  // record 8 shows view 7.
  for (int i = 0; i < 4; ++i) {
    Choose(5 + i);
    EXPECT_EQ(Frame().ShownView(), Frame().View(4 + i)) << i;
  }
  Choose(9);
  EXPECT_EQ(Frame().ShownView(), Frame().View(8));
}

TEST_F(RostermillWindowTest, ToolBarAndDisabledCommands) {
  const QList<QAction*> bar = Frame().ToolBar()->actions();
  // Five commands at 0 to 4, the separator at 5 and About at 6.
  ASSERT_EQ(bar.size(), 7);
  EXPECT_TRUE(bar[5]->isSeparator());
  EXPECT_EQ(bar[0], Frame().Action(ID_LOAD_ALL_UNITS));
  EXPECT_EQ(bar[0]->toolTip(), QStringLiteral("모든 캐릭 읽기"));
  EXPECT_EQ(bar[6], Frame().Action(ID_APP_ABOUT));
  for (int id : {ID_SAVE_ALL_UNITS, ID_TOOL_3, ID_TOOL_4, ID_TOOL_5, ID_FILE_OPEN}) {
    EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
  }
  for (QAction* a : bar) {
    if (!a->isSeparator()) {
      // value(0) gives an invalid size when the icon has no picture, so a missing icon fails the
      // comparison without an access out of range.
      EXPECT_EQ(a->icon().availableSizes().value(0), QSize(32, 31));
    }
  }
  auto* levelUp = qobject_cast<QPushButton*>(Form().Control(1486));
  EXPECT_FALSE(levelUp->isEnabled());
  EXPECT_FALSE(levelUp->toolTip().isEmpty());
}

TEST_F(RostermillWindowTest, SaveWritesBothFilesAndTheyCarryTheEdit) {
  Choose(1);  // 0) Raider
  // Any number other than Raider's stored 100 would do. It has to show up in the record file and
  // again in the record loaded from the bundle.
  Type(1082, "4321");
  EXPECT_TRUE(Form().Modified(0));
  Frame().Action(ID_FILE_SAVE)->trigger();
  EXPECT_FALSE(Form().Modified(0));
  // The last message names the .chr bundle; the record file is checked by its content on the next
  // line.
  EXPECT_EQ(Form().Messages().last(), QStringLiteral("(^.^) 저장 완료 (Units\\Raider\\Raider.chr)"));
  EXPECT_EQ(Stored("Units/Raider/Raider.rmd").hp, 4321u);

  // The bundle goes through the packer into the unit archive and back out
  // through the game's loader: the record but its name and version, and the
  // frames as their files hold them.
  ASSERT_TRUE(gUnitTypeNames.LoadText("0 = \"Scout\"\n"));
  // ASSERT stops the test here, since the comparisons below would read stale globals if the
  // archive or the load failed.
  ASSERT_TRUE(ArchiveAddCopy("VK7_09.QVC", "Units\\Raider\\Raider.chr", 8));
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 0));
  // Both are copies, so blanking fields below leaves the editor's and the game's own records
  // alone.
  UnitTypeRecord expected = gRosterUnits[0], loaded = gUnitTypes[0];
  EXPECT_EQ(loaded.hp, 4321u);
  // The two fields are made equal in both copies, which lets one byte comparison cover all the
  // rest of the record.
  for (UnitTypeRecord* r : {&expected, &loaded}) {
    r->version = 0;
    plat::SetFieldText(r->name, "");
  }
  EXPECT_EQ(plat::RecordBytes(loaded), plat::RecordBytes(expected));
  // The unit's first two frames are g0a and g0b, written with seeds 1 and 2 at 12 by 10. Sprite
  // takes the seed first, Pixels takes it last.
  EXPECT_EQ(Decoded(gUnitFirstSprite[0][0]), record_test::Pixels(12, 10, 1));
  EXPECT_EQ(Decoded(gUnitFirstSprite[0][0] + 1), record_test::Pixels(12, 10, 2));
}

TEST_F(RostermillWindowTest, RefusedFieldKeepsFocusAndStoresNothing) {
  Choose(1);
  // 5000 is outside what this field accepts, so the save has to stop before it writes.
  Type(1253, "5000");
  Frame().Action(ID_FILE_SAVE)->trigger();
  EXPECT_TRUE(Form().Messages().last().contains(QStringLiteral("공격 후 딜레이 값")));
  // On a platform that does not make the window active no widget has the focus, and that case
  // passes too.
  EXPECT_TRUE(Edit(1253)->hasFocus() || QApplication::focusWidget() == nullptr);
  // The file still has the 100 from WriteRecord, and the unsaved mark stays because nothing was
  // saved.
  EXPECT_EQ(Stored("Units/Raider/Raider.rmd").hp, 100u);
  EXPECT_TRUE(Form().Modified(0));
}

TEST_F(RostermillWindowTest, UnsavedEditsAreAskedAbout) {
  Choose(1);
  Type(1082, "777");
  answer_ = SaveAnswer::kCancel;
  // Leaving an edited unit raises the question once. After Cancel the tree has to go back without
  // asking again, hence the count of exactly 1.
  Choose(2);
  EXPECT_EQ(asked_.size(), 1);
  EXPECT_EQ(Frame().LeftView()->currentItem(), Frame().LeftView()->ItemOf(1));  // back to the unit edited
  EXPECT_EQ(Edit(1082)->text(), "777");

  answer_ = SaveAnswer::kDiscard;
  // This is the second question. The later return to Raider asks nothing, because Archer was not
  // edited, so the count below stays at 2.
  Choose(2);
  EXPECT_EQ(Edit(1010)->text(), "Archer");
  Choose(1);  // reloaded from its file: the edit is gone
  EXPECT_EQ(Edit(1082)->text(), "100");
  EXPECT_EQ(asked_.size(), 2);

  Type(1082, "888");
  answer_ = SaveAnswer::kSave;
  // Closing asks the same question as leaving the unit. With Save it returns true only once the
  // record can be found on disk with 888.
  EXPECT_TRUE(Form().ConfirmClose());
  EXPECT_EQ(Stored("Units/Raider/Raider.rmd").hp, 888u);
}

// A save that fails keeps the unsaved mark, so leaving the unit still asks.
TEST_F(RostermillWindowTest, AFailedSaveKeepsTheEditMarked) {
  Choose(1);
  Type(1082, "555");
  std::filesystem::remove_all(dir_ / "Units/Raider");  // no folder to write in, even as root
  Frame().Action(ID_FILE_SAVE)->trigger();
  EXPECT_TRUE(Form().Messages().last().contains(QStringLiteral("파일 만들기 에러(RMD)"))) << Form().Messages().last().toStdString();
  EXPECT_TRUE(Form().Modified(0));
  answer_ = SaveAnswer::kCancel;
  // The mark left by the failed save is what makes this change of unit ask.
  Choose(2);
  EXPECT_EQ(asked_.size(), 1);
}

TEST_F(RostermillWindowTest, MirrorBoxStoresNineAndKindSwitchesTheActions) {
  Choose(1);
  auto* mirror = qobject_cast<QCheckBox*>(Form().Control(1179));
  mirror->click();
  // A ticked box is stored as the number 9 and not as 1, so code reading this field must not
  // compare it with true.
  EXPECT_EQ(gRosterUnits[0].mirrorDirections, 9);
  auto* kind = qobject_cast<QComboBox*>(Form().Control(1052));
  auto* actions = qobject_cast<QComboBox*>(Form().Control(1092));
  // Kept as the reference text: kind 1 must leave the action list as kind 0 has it, while kind 2,
  // the kind Keep is written with, replaces it with the building actions.
  const QString unitFirst = actions->itemText(0);
  kind->setCurrentIndex(1);
  EXPECT_EQ(actions->itemText(0), unitFirst);
  kind->setCurrentIndex(2);
  EXPECT_EQ(actions->itemText(0), QStringLiteral(" 0 건설단계 애니"));
}

TEST_F(RostermillWindowTest, SpinsWriteTheirEdits) {
  Choose(1);
  auto* bar = qobject_cast<QSpinBox*>(Form().Control(1186));
  auto* circle = qobject_cast<QSpinBox*>(Form().Control(1180));
  ASSERT_TRUE(bar && circle);
  // Stepping up from 3 gives (3 + 1) x 4 = 16, the width the saved record must hold at the end.
  bar->setValue(3);
  bar->stepUp();
  EXPECT_EQ(Edit(1187)->text(), "16");  // (position + 1) x 4
  EXPECT_EQ(bar->maximum(), 640);
  circle->setValue(70);
  EXPECT_EQ(Edit(1181)->text(), "63");  // the circle's range ends at 63
  // The record must take the numbers shown in the edits, 16 and 63, and not the 70 that was asked
  // for.
  Frame().Action(ID_FILE_SAVE)->trigger();
  EXPECT_EQ(Stored("Units/Raider/Raider.rmd").hpBarWidth, 16);
  EXPECT_EQ(Stored("Units/Raider/Raider.rmd").circleSize, 63);
}

TEST_F(RostermillWindowTest, WindowWithTreeAndUnitForm) {
  Choose(1);
  Edit(1504)->setText(QStringLiteral("Units\\Raider"));  // the test's folder differs from run to run
  EXPECT_TRUE(Golden(Frame(), "window_unit_form"));
}

// Every caption of the unit form shows whole: none is squeezed below the
// width its text needs, in the test's window or in one as small as the
// program opens.
TEST_F(RostermillWindowTest, UnitFormCaptionsAreNotCut) {
  Choose(1);
  for (const QSize size : {QSize(1100, 760), QSize(680, 420)}) {
    Frame().resize(size);
    // Resizing only posts layout work. The events have to run before the widths are measured, or
    // the old layout would be checked.
    QApplication::processEvents();
    for (QWidget* w : Form().widget()->findChildren<QWidget*>()) {
      // Only check boxes and labels carry captions here. Hidden ones are left out because a layout
      // gives them no current width.
      if (!w->isVisible() || (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QLabel*>(w))) continue;
      const QString text = qobject_cast<QCheckBox*>(w) ? qobject_cast<QCheckBox*>(w)->text() : qobject_cast<QLabel*>(w)->text();
      if (text.isEmpty()) continue;
      // The size hint is the width the widget asks for with its whole text, including the box of a
      // check box.
      EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString() << " at " << size.width();
    }
  }
}

TEST_F(RostermillWindowTest, BuildingForm) {
  Choose(4);
  EXPECT_TRUE(Golden(*Frame().ShownView(), "building_form"));
}

TEST_F(RostermillWindowTest, LoadAllListsEveryTypeAndReloadMovesLaterSaves) {
  // Archer's record is the one file missing, so the first reading reports one error, on the line
  // of type 1.
  std::filesystem::remove(dir_ / "Units/Archer/Archer.rmd");
  CLoadAllCharDlg dialog(&Frame());
  dialog.resize(480, 360);
  // The constructor has already read everything, as no ReadAll comes before this. The count is
  // asserted because item(4) would be null in a shorter list.
  ASSERT_EQ(dialog.Lines()->count(), 5);
  EXPECT_EQ(dialog.Lines()->item(4)->text(), "Done, 1 Error(s)");
  EXPECT_TRUE(dialog.Lines()->item(1)->text().startsWith("Error - Archer\\Archer.rmd"));
  EXPECT_TRUE(Golden(dialog, "load_all"));

  std::filesystem::create_directories(dir_ / "Other");
  // The base folder ends in a backslash, like entry 170 of the file list. The new folder is empty,
  // so all three units fail.
  dialog.BaseFolder()->setText(QStringLiteral("Other\\"));
  dialog.ReadAll();
  EXPECT_EQ(dialog.Lines()->item(dialog.Lines()->count() - 1)->text(), "Done, 3 Error(s)");
  // The folder typed in the dialog stays in force after the reading, so file names built from now
  // on point below Other.
  EXPECT_EQ(UnitRecordFileName(0), "Other\\Raider\\Raider.rmd");
}

}  // namespace

namespace {

TEST_F(RostermillWindowTest, WeaponViewScansSavesAndPreviews) {
  Choose(5);
  // The cast is unchecked and relies on record 5 showing view 4, whose type the tree test
  // verifies.
  auto& view = *static_cast<CWeaphonView*>(Frame().ShownView());
  view.ScanFolder("Media\\Bolt");
  // One frame for each .spz file in the folder; the palette and the wave are not counted.
  EXPECT_EQ(view.Form().Record().frameCount, 4);
  auto* list = static_cast<QListWidget*>(view.Controls().Control(1244));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 4);
  view.Controls().Edit(1223)->setText("bolt");
  // This handler begins with Sync, so the click also brings the name typed above into the form's
  // values, from which the bundle is called bolt.wpn.
  static_cast<QPushButton*>(view.Controls().Control(1136))->click();  // Moving
  static_cast<QPushButton*>(view.Controls().Control(1220))->click();  // Save
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Media/Bolt/bolt.wpn"));
  EXPECT_EQ(view.Form().info, "(^.^) 저장 완료 (Media\\Bolt\\bolt.wpn)");
  static_cast<QPushButton*>(view.Controls().Control(1240))->click();  // > : the second flight frame
  EXPECT_TRUE(Golden(view, "weapon_view"));
}

TEST_F(RostermillWindowTest, DoodadViewMarksCellsAndSaves) {
  Choose(8);
  auto& view = *static_cast<Doodad_View*>(Frame().ShownView());
  view.ScanFolder("Doodad\\Tree");
  // Five pixels right of and below the page's centre falls inside one cell, so one click has to
  // leave exactly one cell in the record.
  QTest::mouseClick(view.Canvas(), Qt::LeftButton, {}, QPoint(view.Page().centreX + 5, view.Page().centreY + 5));
  EXPECT_EQ(view.Page().record.cellCount, 1);
  view.Controls().Edit(1352)->setText("tree");
  static_cast<QPushButton*>(view.Controls().Control(1364))->click();
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Doodad/Tree/tree.doo"));
  EXPECT_TRUE(Golden(view, "doodad_view"));
}

TEST_F(RostermillWindowTest, CancelledFolderChoiceScansNothing) {
  // The chooser is a hook shared by the whole process, so the one in place is kept and put back at
  // the end.
  const auto dialog = ChooseFolder();
  QString answer;
  // Captures answer by reference, so each press below sees the value assigned just before it. An
  // empty string means the user cancelled.
  ChooseFolder() = [&](QWidget*, const QString&) { return answer; };
  struct Case {
    int32_t entry, button, folder;
    const char* chosen;
  };
  // Entry 5 is Weapons and entry 8 is Doodads; both views derive from FormView, which lets one
  // loop press the buttons of either.
  const Case cases[] = {{5, weapon_id::kChooseFolder, weapon_id::kFolder, "Media\\Bolt"},
                        {8, doodad_id::kChooseFolder, doodad_id::kFolder, "Doodad\\Tree"}};
  for (const Case& c : cases) {
    Choose(c.entry);
    auto& view = *static_cast<FormView*>(Frame().ShownView());
    auto* button = static_cast<QPushButton*>(view.Controls().Control(c.button));
    answer = QString();
    button->click();
    // The first cancel must leave the folder field empty, as it was before the press.
    EXPECT_EQ(view.Controls().Edit(c.folder)->text(), QString()) << c.entry;
    answer = QString::fromUtf8(c.chosen);
    button->click();
    EXPECT_EQ(view.Controls().Edit(c.folder)->text(), answer) << c.entry;
    answer = QString();
    button->click();  // a later cancel keeps the folder shown
    EXPECT_EQ(view.Controls().Edit(c.folder)->text(), QString::fromUtf8(c.chosen)) << c.entry;
  }
  // The replacement refers to the local answer and must not outlive it. The checks above are
  // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
  ChooseFolder() = dialog;
}

TEST_F(RostermillWindowTest, ItemViewChoosesIconsAndSavesTheTable) {
  Choose(6);
  auto& view = *static_cast<CItemView*>(Frame().ShownView());
  EXPECT_EQ(view.IconCount(), 3);
  EXPECT_EQ(view.Controls().Edit(1460)->text(), "None");  // record 0 at start
  view.Controls().Combo(1462)->setCurrentIndex(2);
  EXPECT_EQ(view.Controls().Edit(1460)->text(), "Sword");
  // Picks the last icon without opening a dialog. With three icons that is number 2, the value
  // checked in the table after saving.
  CItemView::ChooseIcon() = [](QWidget*, const StripPicture&, int32_t count) -> std::optional<int32_t> {
    return count - 1;
  };
  static_cast<QPushButton*>(view.Controls().Control(1473))->click();
  view.Controls().Edit(1377)->setText("300");
  answers_.save = QStringLiteral("items.itm");  // below the game folder
  static_cast<QPushButton*>(view.Controls().Control(1483))->click();  // refused: 300 is no unit number
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "items.itm"));
  ASSERT_FALSE(answers_.messages.isEmpty());
  // With valid unit numbers the same button now goes through and writes to the name held in
  // answers_.save.
  view.Controls().Edit(1377)->setText("1 2");
  static_cast<QPushButton*>(view.Controls().Control(1483))->click();
  // 8 bytes plus one record of 652 bytes for each of the three items: 1964 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "items.itm"), 8u + 3 * 652);
  EXPECT_EQ(gRosterTables.items[2].icon, 2);
  EXPECT_TRUE(Golden(view, "item_view"));

  // The dialog is built directly, as the hook set above replaces the way the view would open it.
  CItemIconSelectDlg chooser(&view, view.Icons(), view.IconCount());
  chooser.show();
  chooser.List()->setCurrentRow(1);
  EXPECT_TRUE(Golden(chooser, "item_icon_chooser"));
}

TEST_F(RostermillWindowTest, UpgradeViewShowsValuesAtTheLevel) {
  Choose(7);
  auto& view = *static_cast<CUpgradeView*>(Frame().ShownView());
  view.Controls().Combo(1038)->setCurrentIndex(1);
  EXPECT_EQ(view.Controls().Edit(1300)->text(), "Speed");
  // The value 10, the 5 entered for the second choice of the combo and level 3 together have to
  // show 20. Each edit recalculates the result without a button press.
  view.Controls().Edit(1268)->setText("10");
  view.Controls().Combo(1009)->setCurrentIndex(1);
  view.Controls().Edit(1401)->setText("5");
  view.Controls().Edit(1024)->setText("3");
  EXPECT_EQ(view.Controls().Edit(1272)->text(), "20");
  // The edit has also reached the shared table, though nothing was saved to a file.
  EXPECT_EQ(gRosterTables.upgrades[1].formulas[4].value1, 5);
  EXPECT_TRUE(Golden(view, "upgrade_view"));
}

}  // namespace
