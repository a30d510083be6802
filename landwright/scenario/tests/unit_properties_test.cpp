/*
 * Tests the scenario property sheet: which pages it makes, which of them become tabs, and when
 * closing it marks the map as modified. Some page makers are swapped for ones that build
 * NotedPage, which writes its making, applying and unmaking into a shared string that the tests
 * compare as a whole. The sheet blocks while it is open, so the tests that run it queue their
 * clicks on a timer first, and the sheet's own event loop then delivers them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "landwright/editor/app/landwright_doc.h"
#include "landwright/scenario/scenario_pages.h"
#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/scenario/trigger_file.h"
#include "landwright/scenario/unit_pro_avatar.h"
#include "landwright/scenario/unit_pro_trigger.h"
#include "landwright/scenario/unit_properties.h"
#include "scripting/triggers/trigger_block.h"

namespace {

using plat::appkit::PropertyPage;

// Shared by all noted pages, so a test clears it before the part it wants to compare.
std::string gJournal;

// A page made by a maker, noting its making, applying and unmaking.
template <int Template>
class NotedPage : public PropertyPage {
 public:
  NotedPage() : PropertyPage(Template) { gJournal += "+" + std::to_string(Template) + " "; }
  ~NotedPage() override { gJournal += "-" + std::to_string(Template) + " "; }
  // The comma operator writes the entry first and then returns true, which lets the sheet go on
  // closing.
  bool OnApply() override { return gJournal += "apply" + std::to_string(Template) + " ", true; }
  static PropertyPage* Make() { return new NotedPage; }
};

class UnitPropertiesTest : public scenario_test::ScenarioFixture {};

TEST_F(UnitPropertiesTest, TwelvePagesInOrderTenTabsWithTheirTexts) {
  // The numbers are the ids of the tab texts. Their order here does not matter; the order of the
  // tabs is checked below.
  Start({}, "321 = \"Map\"\n341 = \"Players\"\n529 = \"Forces\"\n511 = \"Rules\"\n471 = \"Avatars\"\n"
            "441 = \"Upgrades\"\n308 = \"Magic\"\n361 = \"Weapons\"\n392 = \"Mission\"\n421 = \"Triggers\"\n");
  ScenarioPageMakers& m = gScenarioPageMakers;
  m.map = NotedPage<153>::Make;
  m.units = NotedPage<145>::Make;
  m.buildings = NotedPage<146>::Make;
  m.scenario = NotedPage<150>::Make;
  gJournal.clear();
  {
    UnitProperties sheet(QStringLiteral("Properties"));
    // The pages are made by the sheet's constructor, before OnInitDialog adds any tab.
    EXPECT_EQ(gJournal, "+153 +145 +146 +150 ");
    sheet.OnInitDialog();
    std::string tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      tabs += sheet.TabText(i).toStdString() + ":" + std::to_string(sheet.GetPage(i)->TemplateId()) + " ";
    }
    EXPECT_EQ(tabs,
              "Map:153 Players:144 Forces:225 Rules:221 Avatars:247 Upgrades:222 Magic:224 Weapons:223 "
              "Mission:150 Triggers:152 ");
    // Made, never added.
    EXPECT_EQ(sheet.GetPageIndex(sheet.Page(UnitProperties::kUnits)), -1);
    EXPECT_EQ(sheet.GetPageIndex(sheet.Page(UnitProperties::kBuildings)), -1);
    EXPECT_FALSE(sheet.Page(UnitProperties::kUnits)->IsCreated());
    EXPECT_EQ(m.player.count, 1u);
    gJournal.clear();
  }
  // Read after the block has destroyed the sheet: the pages go in the reverse order of their
  // making, and the two that never became tabs are freed with the rest.
  EXPECT_EQ(gJournal, "-150 -146 -145 -153 ");
}

// OK at once applies the one page shown and marks the map modified.
TEST_F(UnitPropertiesTest, OkAtOnceMarksTheMapModified) {
  Start();
  gScenarioPageMakers.map = NotedPage<153>::Make;
  gScenarioPageMakers.scenario = NotedPage<150>::Make;
  CLandwrightDoc* doc = App().GetDocument();
  for (const bool ok : {false, true}) {
    doc->SetModified(false);
    gJournal.clear();
    // Must be queued before RunScenarioProperties, which does not return until a button closes the
    // sheet.
    QTimer::singleShot(0, [ok] {
      auto* sheet = qobject_cast<UnitProperties*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      sheet->Button(ok ? "ok" : "cancel")->click();
    });
    EXPECT_EQ(RunScenarioProperties(QStringLiteral("Properties"), doc),
              ok ? UnitProperties::kOk : UnitProperties::kCancel);
    EXPECT_EQ(doc->IsModified(), ok);
    // Only page 153 is applied on OK. Page 150 was made but never shown, so it gets no apply
    // entry.
    EXPECT_EQ(gJournal, ok ? "+153 +150 apply153 -150 -153 " : "+153 +150 -150 -153 ");
  }
}

// A trigger file loaded or the avatars reset change the map whatever ends
// the sheet (Cancel no longer gives it back): the map must ask to be saved.
TEST_F(UnitPropertiesTest, ChangesThatCancelKeepsMarkTheMapModified) {
  Start();
  CLandwrightDoc* doc = App().GetDocument();
  const std::string file = (dir_ / "set.kqv").string();
  TriggerBlockReset();
  std::string why;
  // Writes a valid file first, so that the load in the second case succeeds.
  ASSERT_TRUE(TriggerFileSave(dir_.path(), "set.kqv", gTriggerBlock, &why)) << why;
  boxes_.openName = QString::fromStdString(file);
  // An empty function, so the reset changes no avatar data and the mark must come from the reset
  // itself.
  gLandwrightCalls.avatarBlockClear = [] {};
  struct Case {
    const char* what;
    void (*change)(UnitProperties&);
    bool modified;
  };
  const Case cases[] = {
      {"nothing", [](UnitProperties&) {}, false},
      {"trigger file loaded",
       [](UnitProperties& s) {
         // SetActivePage counts the ten tabs, where Triggers is 9 and Avatars is 4, while Page
         // takes the sheet's own page constants.
         ASSERT_TRUE(s.SetActivePage(9));
         static_cast<UnitProTrigger*>(s.Page(UnitProperties::kTrigger))->LoadTriggerFile();
       },
       true},
      {"avatars reset",
       [](UnitProperties& s) {
         ASSERT_TRUE(s.SetActivePage(4));
         static_cast<UnitProAvatar*>(s.Page(UnitProperties::kAvatar))->findChild<QPushButton*>(QStringLiteral("1163"))->click();
       },
       true},
  };
  for (const Case& c : cases) {
    doc->SetModified(false);
    QTimer::singleShot(0, [&c] {
      auto* sheet = qobject_cast<UnitProperties*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      c.change(*sheet);
      // Every case ends in Cancel, so a modified map can only be due to the change made while the
      // sheet was open.
      sheet->Button("cancel")->click();
    });
    EXPECT_EQ(RunScenarioProperties(QStringLiteral("Properties"), doc), UnitProperties::kCancel) << c.what;
    EXPECT_EQ(doc->IsModified(), c.modified) << c.what;
  }
}

}  // namespace
