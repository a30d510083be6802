// The trigger page in the scenario sheet, its wizard and the sentence
// control, driven offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <string>

#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/scenario/trigger_file.h"
#include "landwright/scenario/unit_pro_trigger.h"
#include "landwright/scenario/unit_properties.h"
#include "landwright/scenario/wizard/hot_static.h"
#include "landwright/scenario/wizard/param_dialogs.h"
#include "landwright/scenario/wizard/trigger_wizard.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"

namespace {

using plat::appkit::PropertySheet;

// Exercises adding, editing, renaming, deleting, saving and loading triggers through the real page
// and wizard, and checks the outcome in gTriggerBlock and in the list. The small text table stands
// in for the content: a code's descriptions sit at 900 plus the code for conditions and 1000 plus
// the code for actions, its wizard sentences at 1200 and 1300 plus the code. Wizard and dialogs
// are modal, so an answer is queued with WhenOpen before the call that opens them and runs inside
// their loop. The page edits the global block directly, and the sheet's Cancel puts it back.
const char kTexts9[] =
    "101 = \"Red\"\r\n102 = \"Blue\"\r\n250 = \"Wizard\"\r\n251 = \"Trigger\"\r\n252 = \"Name\"\r\n"
    "253 = \"If\"\r\n254 = \"Then\"\r\n600 = \"Too many triggers\"\r\n801 = \"Triggers\"\r\n802 = \"Saved\"\r\n"
    "831 = \"Player\"\r\n833 = \"Team\"\r\n865 = \"Direction\"\r\n"
    "900 = \"Always\"\r\n917 = \"%s is dead\"\r\n1001 = \"Say %s\"\r\n1020 = \"Kill %s\"\r\n1110 = \"Show %s\"\r\n"
    "1200 = \"Always\"\r\n1217 = \"When [Team] is dead\"\r\n1301 = \"Say [Text]\"\r\n"
    "1320 = \"Kill [Team] now\"\r\n1390 = \"Turn [Team] to [Direction]\"\r\n";

class TriggerPageTest : public scenario_test::ScenarioFixture {
 protected:
  // Teams and triggers use slots 0 and 2 and leave slot 1 free. The gap matters: row or position 1
  // means slot 2, and the first free record is 1. The counter is set by hand because the records
  // are written without going through the page.
  void StartWithTriggers() {
    Start(kTexts9);
    std::strcpy(gTriggerBlock.teams[0].name, "Raiders");
    std::strcpy(gTriggerBlock.teams[2].name, "Guards");
    gTriggerBlock.teams[0].inUse = gTriggerBlock.teams[2].inUse = 1;
    for (int r : {0, 2}) {
      gTriggerBlock.triggers[r].inUse = 1;
      std::snprintf(gTriggerBlock.triggers[r].name, 136, "T%d", r);
    }
    gTriggerBlock.triggerCount = 2;
    boxes_.boxes.clear();
  }
  // The sheet shown on its trigger page.
  UnitProTrigger& OpenTriggers(UnitProperties& sheet) {
    // The page exists for use once the sheet is initialised, so this comes before turning to it.
    // The cast relies on the kTrigger page being a UnitProTrigger, and the reference is good only
    // while the sheet lives.
    sheet.OnInitDialog();
    EXPECT_TRUE(sheet.SetActivePage(9));
    return static_cast<UnitProTrigger&>(*sheet.Page(UnitProperties::kTrigger));
  }
  // Adds a trigger, the wizard answered by `answer`.
  template <class Answer>
  void Add(UnitProTrigger& page, Answer answer) {
    // The answer is queued first because OnAddTrigger does not return until the wizard closes. It
    // must therefore end in Finish or Cancel, or the test would hang.
    WhenOpen<Trigger_Property_Sheet>(answer);
    page.OnAddTrigger();
  }
  static void Finish(Trigger_Property_Sheet& w) {
    ASSERT_TRUE(w.PressNext());
    ASSERT_TRUE(w.PressFinish());
  }
};

TEST_F(TriggerPageTest, AddTakesTheFirstFreeRecordAndCancelGoesBack) {
  StartWithTriggers();
  {
    UnitProperties sheet(QStringLiteral("Properties"));
    UnitProTrigger& page = OpenTriggers(sheet);
    EXPECT_EQ(page.List()->count(), 2);
    // Condition 0 reads text 900, while the table has no text 1000 for action 0, so the last part
    // stays empty.
    EXPECT_EQ(page.List()->item(0)->text(), QStringLiteral("Name : T0\nIf : Always\nThen : "));
    Add(page, [](Trigger_Property_Sheet& w) { w.PressCancel(); });
    EXPECT_EQ(page.List()->count(), 2);
    Add(page, [](Trigger_Property_Sheet& w) {
      // The list's order is not the order of the codes, so a code is turned into its index first.
      w.m_condition.List()->setCurrentIndex(IndexFromConditionCode(17));
      w.m_condition.Keep()->setChecked(true);
      ASSERT_TRUE(w.PressNext());
      w.m_action.List()->setCurrentIndex(IndexFromActionCode(20));
      ASSERT_TRUE(w.PressFinish());
    });
    const TriggerRecord& added = gTriggerBlock.triggers[1];
    EXPECT_TRUE(added.inUse);
    EXPECT_STREQ(added.name, "Trigger 2");
    EXPECT_EQ(added.keep, 1);
    EXPECT_EQ(added.condition.code, 17);
    EXPECT_EQ(added.action.code, 20);
    EXPECT_EQ(gTriggerBlock.triggerCount, 3u);
    EXPECT_EQ(page.List()->count(), 3);
    // The new line stands between T0 and T2 because the list follows the records' order. No team
    // was chosen in the wizard, so both sentences name position 0, Raiders.
    EXPECT_EQ(page.List()->item(1)->text(), QStringLiteral("Name : Trigger 2\nIf : Raiders is dead\nThen : Kill Raiders"));
    // Cancel: the record is free again, the counter keeps its count.
    sheet.PressCancel();
  }
  EXPECT_FALSE(gTriggerBlock.triggers[1].inUse);
  EXPECT_EQ(gTriggerBlock.triggerCount, 3u);
}

TEST_F(TriggerPageTest, DeleteRenameAndTheLimit) {
  StartWithTriggers();
  UnitProperties sheet(QStringLiteral("Properties"));
  UnitProTrigger& page = OpenTriggers(sheet);
  // Nothing happens without a chosen line.
  page.OnDeleteTrigger();
  page.OnRenameTrigger();
  EXPECT_EQ(page.List()->count(), 2);
  // Row 1 is record 2, since record 1 is free and has no line.
  page.List()->setCurrentRow(1);
  // The edit is found by its object name, which is the control's number as text.
  page.findChild<QLineEdit*>(QStringLiteral("1139"))->setText(QStringLiteral("Renamed"));
  page.OnRenameTrigger();
  EXPECT_STREQ(gTriggerBlock.triggers[2].name, "Renamed");
  EXPECT_EQ(page.List()->currentRow(), 1);
  page.OnDeleteTrigger();
  EXPECT_EQ(page.List()->count(), 1);
  // Deleting leaves no line chosen, whereas renaming above kept the row.
  EXPECT_EQ(page.List()->currentRow(), -1);
  EXPECT_EQ(gTriggerBlock.triggerCount, 1u);
  // The records are filled behind the page's back, so its list has to be rebuilt before the next
  // step.
  for (auto& r : gTriggerBlock.triggers) r.inUse = 1;
  page.RefreshTriggerList();
  boxes_.boxes.clear();
  // No answer is queued here, so a wizard opening after all would hold the test in its modal loop.
  page.OnAddTrigger();  // no wizard: the limit box
  EXPECT_EQ(boxes_.boxes, std::vector<std::string>{"Landwright|Too many triggers"});
}

TEST_F(TriggerPageTest, SaveLoadAndCancelKeepsWhatWasLoaded) {
  StartWithTriggers();
  const std::string file = (dir_ / "set.kqv").string();
  // The recorder answers both file prompts with this one path, so loading reads back what saving
  // wrote.
  boxes_.saveName = boxes_.openName = QString::fromStdString(file);
  {
    UnitProperties sheet(QStringLiteral("Properties"));
    UnitProTrigger& page = OpenTriggers(sheet);
    // The mark is set before saving to show that it does not come back with the file: after
    // loading it is 0.
    gTriggerBlock.triggers[2].fired = 1;
    page.SaveTriggerFile();
    EXPECT_EQ(boxes_.boxes, std::vector<std::string>{"Triggers|Saved"});
    // Another block, then the file loaded over it.
    TriggerBlockReset();
    page.LoadTriggerFile();
    EXPECT_EQ(page.List()->count(), 2);
    EXPECT_EQ(gTriggerBlock.triggers[2].fired, 0);
    std::strcpy(gTriggerBlock.triggers[0].name, "Changed after loading");
    sheet.PressCancel();
  }
  // The name typed over the loaded one is gone after Cancel, and the loaded name is back.
  EXPECT_STREQ(gTriggerBlock.triggers[0].name, "T0");
  EXPECT_STREQ(gTriggerBlock.teams[2].name, "Guards");

  // A file that is no trigger file is refused by name and changes nothing.
  dir_.Write("junk.kqv", "junk");
  boxes_.openName = QString::fromStdString((dir_ / "junk.kqv").string());
  boxes_.boxes.clear();
  UnitProperties sheet(QStringLiteral("Properties"));
  UnitProTrigger& page = OpenTriggers(sheet);
  page.LoadTriggerFile();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  // Only part of the message is compared, because the whole text may also carry the caption and
  // the folder.
  EXPECT_NE(boxes_.boxes[0].find("junk.kqv: not a trigger file"), std::string::npos) << boxes_.boxes[0];
  EXPECT_EQ(page.List()->count(), 2);
}

// Editing reopens the wizard on the stored values; teams are positions
// there and slots in the record. A code the lists do not offer is shown as
// its own entry and kept with its parameters.
TEST_F(TriggerPageTest, EditShowsStoredValuesAndKeepsUnlistedCodes) {
  StartWithTriggers();
  // The reference points into the global block, so after the edit it shows what the wizard stored.
  TriggerRecord& r = gTriggerBlock.triggers[2];
  r.condition.code = 6;  // not offered
  r.condition.p[0] = 3, r.condition.p[1] = 44, r.condition.p[2] = 5;
  r.action.code = 90;
  // The record holds the team's slot, 2. The wizard counts only teams in use, Raiders at 0 and
  // Guards at 1, so it must show 1, and storing must turn that into 2 again.
  int32_t team = 2, direction = 1;
  std::memcpy(r.action.params, &team, 4);
  std::memcpy(r.action.params + 4, &direction, 4);
  UnitProperties sheet(QStringLiteral("Properties"));
  UnitProTrigger& page = OpenTriggers(sheet);
  page.List()->setCurrentRow(1);
  // The steps run inside OnEditTrigger's modal loop, and each link's dialog opens a further loop
  // within it. Every dialog's answer is therefore queued just before the click that opens it.
  WhenOpen<Trigger_Property_Sheet>([](Trigger_Property_Sheet& w) {
    w.OnInitDialog();
    EXPECT_EQ(w.m_condition.List()->currentText(), QStringLiteral("(6)"));
    EXPECT_EQ(w.m_condition.fields.code, 6);
    ASSERT_TRUE(w.PressNext());
    EXPECT_EQ(w.m_action.fields.team, 1);
    EXPECT_EQ(w.m_action.fields.direction, 1);
    // The team link opens its dialog on position 1; the direction on the top button.
    CMyHotStatic* sentence = w.m_action.Sentence();
    // Action 90's sentence splits into "Turn [", "Team", "] to [", "Direction" and "]", which puts
    // the links at 1 and 3.
    ASSERT_EQ(sentence->Segments().size(), 5u);
    WhenOpen<CProTriggerTeamDlg>([](CProTriggerTeamDlg& d) {
      EXPECT_EQ(d.List()->count(), 2);
      EXPECT_EQ(d.List()->currentIndex(), 1);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Team"));
      d.accept();
    });
    // Setting the flag marks the link as hovered without a mouse, and a click acts on the hovered
    // link.
    sentence->Segments()[1].flags = 1;
    sentence->OnHotLinkClick();
    EXPECT_EQ(sentence->Segments()[1].text, QStringLiteral("Guards"));
    WhenOpen<CProTriggerDirectDlg>([](CProTriggerDirectDlg& d) {
      // Directions count from 1 and buttons from 0, so the stored direction 1 is button 0.
      EXPECT_TRUE(d.Button(0)->isChecked());
      d.accept();
    });
    // The first link's mark is cleared before the next is set, so that only one link is hovered
    // when the click comes.
    sentence->Segments()[1].flags = 0;
    sentence->Segments()[3].flags = 1;
    sentence->OnHotLinkClick();
    EXPECT_EQ(sentence->Segments()[3].text, QStringLiteral("1"));
    ASSERT_TRUE(w.PressFinish());
  });
  page.OnEditTrigger();
  EXPECT_EQ(r.condition.code, 6);
  // An unlisted code keeps its parameters through the edit, although the wizard offers no way to
  // show them as choices.
  EXPECT_EQ(r.condition.p[1], 44);
  EXPECT_EQ(r.action.code, 90);
  int32_t stored[2];
  std::memcpy(stored, r.action.params, 8);
  EXPECT_EQ(stored[0], 2);
  EXPECT_EQ(stored[1], 1);
  EXPECT_EQ(page.List()->currentRow(), 1);
}

TEST_F(TriggerPageTest, SentencesSplitIntoPlainTextAndLinks) {
  Start(kTexts9);
  CMyHotStatic control;
  // The brackets stay with the plain text, so a sentence that starts with a link still has "[" as
  // segment 0 and links keep to odd indexes. An unknown word is split off too, but with kind -1,
  // and an empty sentence gives one empty segment.
  const struct {
    const char* sentence;
    std::vector<std::pair<const char*, int>> segments;
  } cases[] = {
      {"No brackets", {{"No brackets", -1}}},
      {"Move [Team] to [Player] now", {{"Move [", -1}, {"Team", 2}, {"] to [", -1}, {"Player", 0}, {"] now", -1}}},
      {"[Team][Player]", {{"[", -1}, {"Team", 2}, {"][", -1}, {"Player", 0}, {"]", -1}}},
      {"Odd [Word] here", {{"Odd [", -1}, {"Word", -1}, {"] here", -1}}},
      {"", {{"", -1}}},
  };
  for (const auto& c : cases) {
    control.ParseSentence(QString::fromUtf8(c.sentence));
    // Both sides are built as std::string, because pairs of const char pointers would compare
    // addresses and not letters.
    std::vector<std::pair<std::string, int>> got, expected;
    for (const HotSegment& s : control.Segments()) got.emplace_back(s.text.toStdString(), s.kind);
    for (const auto& [text, kind] : c.segments) expected.emplace_back(text, kind);
    EXPECT_EQ(got, expected) << c.sentence;
  }
  // The link's left edge itself is not over it; one pixel right is.
  control.ParseSentence(QStringLiteral("Kill [Team] now"));
  const int left = control.Segments()[0].width;
  control.HoverAt(left);
  EXPECT_FALSE(control.Segments()[1].Hovered());
  control.HoverAt(left + 1);
  EXPECT_TRUE(control.Segments()[1].Hovered());
  // The right edge, the left edge plus the link's width, is already outside, so leaving by it
  // clears the hover.
  control.HoverAt(left + control.Segments()[1].width);
  EXPECT_FALSE(control.Segments()[1].Hovered());
  // A click with nothing hovered, or on a page-less control, opens nothing.
  control.OnHotLinkClick();
  control.HoverAt(left + 1);
  control.OnHotLinkClick();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
