// The parameter dialogs, alliance, voice list, tech sheet and select unit
// dialogs offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>

#include "game/media/map_media.h"
#include "landwright/scenario/ally_dialog.h"
#include "landwright/scenario/mp3_list_dialog.h"
#include "landwright/scenario/select_unit_dialog.h"
#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/scenario/trigger_tech.h"
#include "landwright/scenario/wizard/hot_static.h"
#include "landwright/scenario/wizard/param_dialogs.h"
#include "landwright/scenario/wizard/trigger_fields.h"
#include "world/items/item_table.h"

namespace {

// The tests fill the global voice list and item table. This destructor empties them before the
// base one ends the app.
class ScenarioDialogsTest : public scenario_test::ScenarioFixture {
 protected:
  ~ScenarioDialogsTest() override {
    gMapMedia.voices.clear();
    std::memset(gItemTable, 0, sizeof gItemTable);
    gItemCount = 0;
  }
};

TEST_F(ScenarioDialogsTest, ScoreTakesSevenDigitsEitherWayAndEmptyIsZero) {
  Start();
  CProTriggerScoreDlg d;
  d.value = 12;
  d.OnInitDialog();
  EXPECT_EQ(d.Edit()->text(), QStringLiteral("12"));
  // The value follows each change of the text, with no accept needed. Empty text reads as 0, yet
  // it is the one text here that is not acceptable input.
  for (const char* text : {"-9999999", "9999999", ""}) {
    d.Edit()->setText(QString::fromLatin1(text));
    EXPECT_EQ(d.value, QString::fromLatin1(text).toInt()) << text;
    EXPECT_EQ(d.Edit()->hasAcceptableInput(), *text != 0) << text;
  }
  // Eight digits, one more than the edit accepts.
  d.Edit()->setText(QStringLiteral("10000000"));
  EXPECT_FALSE(d.Edit()->hasAcceptableInput());
}

TEST_F(ScenarioDialogsTest, FlagBoxesEnableTheirNumbers) {
  Start();
  CProTriggerMp3Dlg mp3;
  mp3.use = 1;
  mp3.number = 4;
  mp3.OnInitDialog();
  QWidget* number = mp3.findChild<QWidget*>(QStringLiteral("1161"));
  QWidget* browse = mp3.findChild<QWidget*>(QStringLiteral("1133"));
  EXPECT_TRUE(mp3.Box()->isChecked());
  // A flag that is already set checks the box at opening but leaves the number and browse button
  // disabled; only a click on the box enables them.
  EXPECT_FALSE(number->isEnabled());
  EXPECT_FALSE(browse->isEnabled());
  // The first click turns the flag off and the second turns it on again, which enables both
  // controls.
  mp3.Box()->click();
  EXPECT_EQ(mp3.use, 0);
  mp3.Box()->click();
  EXPECT_TRUE(number->isEnabled());
  EXPECT_TRUE(browse->isEnabled());
  mp3.accept();
  EXPECT_EQ(mp3.use, 1);
  EXPECT_EQ(mp3.number, 4);

  CProTriggerXyDlg xy;
  xy.OnInitDialog();
  // Start was given no texts here, so this is the title expected without one.
  EXPECT_EQ(xy.windowTitle(), QStringLiteral("Position"));
  // One click sets the flag, so the coordinates below can be taken over on accept, a negative one
  // included.
  xy.Box()->click();
  xy.findChild<QLineEdit*>(QStringLiteral("1260"))->setText(QStringLiteral("-40"));
  xy.findChild<QLineEdit*>(QStringLiteral("1262"))->setText(QStringLiteral("300"));
  xy.accept();
  EXPECT_EQ(xy.use, 1);
  EXPECT_EQ(xy.x, -40);
  EXPECT_EQ(xy.y, 300);
}

// A list dialog offers OK only while an entry is chosen.
TEST_F(ScenarioDialogsTest, ListDialogsNeedAChoiceForOk) {
  Start();
  CProTriggerTeamDlg empty;
  empty.OnInitDialog();
  EXPECT_EQ(empty.List()->count(), 0);
  EXPECT_FALSE(empty.OkButton()->isEnabled());
  CProTriggerSpecialIndexDlg index;
  // The list has entries 0-9.
  index.value = 12;  // past the list: nothing chosen
  index.SetCaption(QStringLiteral("ignored?"));
  index.OnInitDialog();
  EXPECT_EQ(index.List()->count(), 10);
  EXPECT_FALSE(index.OkButton()->isEnabled());
  // The last valid entry; choosing it must enable OK.
  index.List()->setCurrentIndex(9);
  EXPECT_TRUE(index.OkButton()->isEnabled());
  index.accept();
  EXPECT_EQ(index.value, 9);
  CProTriggerUpgradeDlg upgrades;
  upgrades.OnInitDialog();
  EXPECT_EQ(upgrades.List()->count(), 64);
}

// Links of kinds only actions have do nothing in a condition sentence.
TEST_F(ScenarioDialogsTest, ActionOnlyLinksDoNothingForConditions) {
  // Gives each of the six link kinds a text.
  Start("843 = \"Text\"\n844 = \"Voice\"\n857 = \"Alliance\"\n858 = \"New name\"\n862 = \"Tech\"\n864 = \"Position\"\n");
  CMyHotStatic control;
  ConditionFields condition;
  control.BindCondition(&condition);
  control.ParseSentence(QStringLiteral("[Text][Voice][Alliance][New name][Tech][Position]"));
  // Six links with a plain segment before, between and after them make 13, so the links sit at the
  // odd positions 1 to 11.
  ASSERT_EQ(control.Segments().size(), 13u);
  for (size_t i = 1; i < 13; i += 2) {
    // Flags the one link the click should act on; it is cleared again so that the next round has a
    // single flagged link.
    control.Segments()[i].flags = 1;
    control.OnHotLinkClick();  // a dialog would wait here for ever
    control.Segments()[i].flags = 0;
    // The link must keep its text after the click.
    EXPECT_EQ(control.Segments()[i].text.isEmpty(), false);
  }
}

TEST_F(ScenarioDialogsTest, AllianceBoxesAreTheMasksBits) {
  Start();
  // Row 7, column 6 of the alliance grid is bit 5 of mask 6, and nothing else.
  std::array<int32_t, 8> allies{}, vision{};
  // Each player starts with only its own bit set, as in player 6's mask of 64.
  for (int i = 0; i < 8; ++i) allies[i] = vision[i] = 1 << i;
  // Set up before RunAllyDialog, which does not return until the dialog closes; the callback must
  // therefore end in accept.
  WhenOpen<CAllyDialog>([](CAllyDialog& d) {
    EXPECT_TRUE(d.Box(false, 0, 0)->isChecked());
    // A player's box for itself is checked and locked.
    EXPECT_FALSE(d.Box(false, 0, 0)->isEnabled());
    EXPECT_EQ(d.Box(false, 6, 5)->objectName(), QStringLiteral("1408"));
    EXPECT_EQ(d.Box(true, 1, 5)->objectName(), QStringLiteral("1416"));
    EXPECT_EQ(d.Box(true, 2, 0)->objectName(), QStringLiteral("1419"));
    EXPECT_EQ(d.Box(false, 7, 7)->objectName(), QStringLiteral("1566"));
    // Sets bit 5 in the alliance mask of player 6 only: 64 | 32 = 96. Player 5's mask is not
    // changed to match, and vision stays as it was.
    d.Box(false, 6, 5)->click();
    d.accept();
  });
  ASSERT_TRUE(RunAllyDialog(nullptr, allies, vision));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(allies[i], i == 6 ? (1 << 6 | 1 << 5) : 1 << i) << i;
    EXPECT_EQ(vision[i], 1 << i) << i;
  }
  // Reset and OK: every player with itself only.
  WhenOpen<CAllyDialog>([](CAllyDialog& d) {
    d.OnReset();
    d.accept();
  });
  ASSERT_TRUE(RunAllyDialog(nullptr, allies, vision));
  // Reset took mask 6 from 96 back to 64.
  EXPECT_EQ(allies[6], 1 << 6);
}

TEST_F(ScenarioDialogsTest, TechPagesEditOnePlayerAtATime) {
  Start();
  uint8_t units[8][96], buildings[8][74];
  // Every unit starts allowed, so whatever the page clears shows up as 0.
  std::memset(units, 1, sizeof units);
  std::memset(buildings, 0, sizeof buildings);
  // A value no check box would write, so a rewrite of the building table would be noticed.
  buildings[3][70] = 7;
  WhenOpen<CTriggerTech>([](CTriggerTech& sheet) {
    TechPage& page = sheet.m_units;
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(page.Box(i)->isChecked()) << i;
    EXPECT_EQ(page.Box(16)->objectName(), QStringLiteral("1047"));
    // Player 3's box stays checked across a switch to player 5 and back.
    page.findChild<QAbstractButton*>(QStringLiteral("1023"))->click();
    page.findChild<QAbstractButton*>(QStringLiteral("1095"))->click();  // clear player unit
    for (int i = 0; i < 64; ++i) ASSERT_FALSE(page.Box(i)->isChecked()) << i;
    // The only unit of player 3 that is allowed again after the clear.
    page.Box(3)->click();
    page.findChild<QAbstractButton*>(QStringLiteral("1025"))->click();
    page.findChild<QAbstractButton*>(QStringLiteral("1023"))->click();
    EXPECT_TRUE(page.Box(3)->isChecked());
    ASSERT_TRUE(sheet.PressOk());
  });
  ASSERT_TRUE(RunTriggerTech(nullptr, QStringLiteral("Tech"), units, buildings));
  // The clear covers all 96 entries of the row, also those past the page's 64 boxes.
  for (int t = 0; t < 96; ++t) ASSERT_EQ(units[2][t], t == 3 ? 1 : 0) << t;
  // Player 5 was only looked at, so its row keeps its ones up to the last entry.
  EXPECT_EQ(units[4][95], 1);
  // The building page was never shown: its table came back untouched.
  EXPECT_EQ(buildings[3][70], 7);
  // Cancel must make the run answer false.
  WhenOpen<CTriggerTech>([](CTriggerTech& sheet) { sheet.PressCancel(); });
  EXPECT_FALSE(RunTriggerTech(nullptr, QStringLiteral("Tech"), units, buildings));
}

TEST_F(ScenarioDialogsTest, SelectUnitAnswersTheButtonsNumber) {
  Start("702 = \"Items\"\n");
  gItemCount = 29;  // records 1-28, one hidden: 27 on the pages
  // With index equal to the record number, the expected item answers can be read as record
  // numbers.
  for (int r = 1; r < gItemCount; ++r) gItemTable[r].index = r;
  gItemTable[5].flags = 1;
  const auto pages = SelectItemPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 26u);
  // Page 0 holds records 1-4 and 6-27, which leaves only record 28.
  EXPECT_EQ(pages[1], std::vector<int32_t>{28});

  // Owner, kind and group are list entries counted from 0, and button is a position on the bar.
  // {0, 1, 1, 4} is player 1, tribe 1, buildings, fifth button: 117. {9, 0, 0, 5} is the first
  // item page, where position 5 is record 7 because 5 is hidden.
  const struct {
    int owner, kind, group, button;
    int32_t expected;
  } cases[] = {{0, 0, 0, 0, 0}, {0, 1, 1, 4, 117}, {3, 3, 0, 17, 87}, {3, 3, 0, 16, 90}, {8, 1, 0, 3, 163},
               {9, 1, 0, 0, 28}, {9, 0, 0, 5, 7}};
  for (const auto& c : cases) {
    WhenOpen<CSelectUnitDialog>([c](CSelectUnitDialog& d) {
      // The order matters: an owner change refills the other two lists, and a kind change puts the
      // group back to units.
      d.Owner()->setCurrentIndex(c.owner);
      d.Kind()->setCurrentIndex(c.kind);
      if (c.group) d.Group()->setCurrentIndex(c.group);
      // Position 0 needs no click, as each rebuild presses the first button.
      if (c.button) d.ToolBar()->Buttons()->button(32773 + c.button)->click();
      d.accept();
    });
    // Starts at -1 because 0 is a valid answer, the one expected from the first case.
    int32_t number = -1;
    ASSERT_TRUE(RunSelectUnitDialog(nullptr, &number));
    EXPECT_EQ(number, c.expected) << c.owner << "/" << c.kind << "/" << c.group << "/" << c.button;
  }
  // Opening: player 1, tribe 0, units, 21 buttons, the first pressed.
  CSelectUnitDialog d;
  // The last case left the owner at 11, so this also shows that opening resets the selection.
  d.OnInitDialog();
  EXPECT_EQ(d.ToolBar()->Entries().size(), 21u);
  EXPECT_TRUE(d.ToolBar()->Buttons()->button(32773)->isChecked());
  EXPECT_EQ(gSelectOwner, 2);
}

// The select unit bars' numbers, button by button.
TEST(SelectUnitTablesTest, TribeAndNeutralListsInButtonOrder) {
  // Written out again so that a change of order or number in the dialog's tables fails here; each
  // position is a button, as with 23 before 22 in tribe 1.
  const std::vector<int32_t> tribes[4][2] = {
      {{0, 1, 2, 3, 6, 9, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 91, 92, 93, 94, 95},
       {96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 111}},
      {{16, 17, 18, 19, 20, 21, 23, 22, 24, 25, 26, 27, 28, 29},
       {112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 127}},
      {{32, 33, 34, 35, 36, 40, 42, 44, 37, 38, 39, 41, 43, 45, 46},
       {128, 130, 131, 132, 133, 134, 135, 136, 137, 138, 143}},
      {{48, 49, 50, 54, 55, 58, 59, 60, 56, 51, 52, 53, 57, 61, 62, 63, 90, 87},
       {144, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 159}}};
  for (int t = 0; t < 4; ++t) {
    for (int g = 0; g < 2; ++g) EXPECT_EQ(SelectTribeList(t, g), tribes[t][g]) << t << "/" << g;
  }
  EXPECT_EQ(SelectNeutralList(0).size(), 18u);
  EXPECT_EQ(SelectNeutralList(0).front(), 64);
  EXPECT_EQ(SelectNeutralList(0).back(), 81);
  EXPECT_EQ(SelectNeutralList(1), (std::vector<int32_t>{160, 161, 162, 163}));
  EXPECT_EQ(SelectNeutralList(2), (std::vector<int32_t>{83, 84, 85, 164}));
  EXPECT_TRUE(SelectNeutralList(3).empty());
  // Tribes run from 0 to 3, so 4 must give an empty list.
  EXPECT_TRUE(SelectTribeList(4, 0).empty());
}

TEST_F(ScenarioDialogsTest, VoiceListRowsAndPlayErrors) {
  Start();
  // One voice of each kind: 1 shows its path, 2 shows its member number and path, 3 shows its
  // member number and SINGLE MODE.
  DialogVoiceEntry file{1, {}, 0}, stored{2, {}, 12}, stock{3, {}, 3};
  std::strcpy(file.path, "C:\\voices\\hello.mp3");
  std::strcpy(stored.path, "map.qvk");
  // Filled before OnInitDialog, which makes the rows from it.
  gMapMedia.voices = {file, stored, stock};
  CMp3ListDialog d;
  d.OnInitDialog();
  QTreeWidget* list = d.List();
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("C:\\voices\\hello.mp3"));
  EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("<12> map.qvk "));
  // The first column counts rows from 0.
  EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("2"));
  EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("<3> SINGLE MODE "));
  QWidget* remove = d.findChild<QWidget*>(QStringLiteral("1135"));
  // Delete is offered only once a row is selected.
  EXPECT_FALSE(remove->isEnabled());
  // Deleting the last row leaves the chosen row past the end: play shows its
  // error and delete does nothing.
  list->setCurrentItem(list->topLevelItem(2));
  EXPECT_TRUE(remove->isEnabled());
  d.OnDelete();
  EXPECT_EQ(gMapMedia.voices.size(), 2u);
  // Drops messages recorded so far, so that only the one from OnPlay is compared.
  boxes_.boxes.clear();
  d.OnPlay();
  EXPECT_EQ(boxes_.boxes, std::vector<std::string>{"MP3|Play Error"});
  // The chosen row is still 2 while the list holds rows 0 and 1, so nothing may be removed.
  d.OnDelete();
  EXPECT_EQ(gMapMedia.voices.size(), 2u);
  // Single mode adds a stock voice of the number's edit.
  d.findChild<QCheckBox*>(QStringLiteral("1264"))->setChecked(true);
  d.findChild<QLineEdit*>(QStringLiteral("1265"))->setText(QStringLiteral("9"));
  d.OnAdd();
  ASSERT_EQ(gMapMedia.voices.size(), 3u);
  // The new voice goes to the end with kind 3 and the edit's number as its member.
  EXPECT_EQ(gMapMedia.voices[2].kind, 3u);
  EXPECT_EQ(gMapMedia.voices[2].member, 9);
}

}  // namespace
