// The scenario windows with the sample content's texts, offscreen, as golden
// pictures; and every trigger code described with the content's formats.
#include <gtest/gtest.h>

#include <QTabBar>

#include <cstring>
#include <functional>
#include <memory>

#include "game/ui/side_interface.h"
#include "landwright/scenario/ally_dialog.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/mp3_list_dialog.h"
#include "landwright/scenario/select_unit_dialog.h"
#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/scenario/trigger_describe.h"
#include "landwright/scenario/trigger_names.h"
#include "landwright/scenario/trigger_tech.h"
#include "landwright/scenario/unit_pro_avatar.h"
#include "landwright/scenario/unit_pro_trigger.h"
#include "landwright/scenario/unit_properties.h"
#include "landwright/scenario/wizard/hot_static.h"
#include "landwright/scenario/wizard/param_dialogs.h"
#include "landwright/scenario/wizard/trigger_wizard.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

class ScenarioGoldensTest : public scenario_test::ScenarioFixture {
 protected:
  void StartContent() {
    app_ = std::make_unique<CLandwrightApp>();
    ASSERT_TRUE(app_->InitInstance(testsupport::BuildPath(FEN_CONTENT_DIR), {}));
    boxes_.boxes.clear();
    TriggerNamesFill();
  }
  // Unit icons of a code-drawn strip through a palette of our own.
  static void PaintIcons() {
    PaletteStoreReset();
    PaletteFile palette{};
    for (int i = 0; i < 256; ++i) {
      palette.entries[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                        static_cast<uint8_t>(i * 7), 0};
    }
    gSideInterface.palettes[0] = PaletteLoadFromMemory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&palette), sizeof palette));
    for (size_t p = 0; p < sizeof gIconBanks.units; ++p) {
      const size_t frame = p / (38 * 38), y = p / 38 % 38, x = p % 38;
      gIconBanks.units[p] = static_cast<uint8_t>(frame * 11 + (x / 6 + y / 6) % 2 * 90 + y);
    }
  }
  ~ScenarioGoldensTest() override {
    SideInterfaceReset();
    PaletteStoreReset();
  }
};

TEST_F(ScenarioGoldensTest, EveryCodeIsDescribedWithTheContentsFormats) {
  StartContent();
  std::strcpy(gTriggerBlock.teams[1].name, "Raiders");
  for (int code = 0; code < kTriggerConditionCodes; ++code) {
    TriggerCondition c{};
    c.code = code;
    c.p[0] = c.p[1] = c.p[2] = 1;
    const std::string d = DescribeCondition(gTriggerBlock, c);
    EXPECT_TRUE(d.starts_with("Condition " + std::to_string(code))) << d;
    EXPECT_EQ(d.find('%'), std::string::npos) << d;
  }
  for (int code = 0; code < kTriggerActionCodes; ++code) {
    TriggerAction a{};
    a.code = code;
    const int32_t one = 1;
    for (int p = 0; p < 8; ++p) std::memcpy(a.params + p * 4, &one, 4);
    const std::string d = DescribeAction(gTriggerBlock, a);
    EXPECT_TRUE(d.starts_with("Action " + std::to_string(code))) << d;
    EXPECT_EQ(d.find('%'), std::string::npos) << d;
  }
  // Every sentence the wizard offers is there, its brackets only around
  // keywords.
  CMyHotStatic control;
  for (const auto& [first, count] : {std::pair{1200u, 48u}, std::pair{1300u, 121u}}) {
    for (uint32_t i = 0; i < count; ++i) {
      const QString sentence = Text9(first + i);
      EXPECT_FALSE(sentence.isEmpty()) << first + i;
      control.ParseSentence(sentence);
      const auto& segments = control.Segments();
      for (size_t k = 1; k < segments.size(); k += 2) {
        EXPECT_GE(segments[k].kind, 0) << first + i << ": " << segments[k].text.toStdString();
      }
    }
  }
  // Action 87 names the unit type of its third value.
  TriggerAction a{};
  a.code = 87;
  const int32_t values[3] = {1, 0, 3};
  std::memcpy(a.params, values, sizeof values);
  EXPECT_EQ(DescribeAction(gTriggerBlock, a), "Action 87: team Raiders, location , unit " +
                                                  std::string(gUnitTypeNames.GetItem(3)));
}

TEST_F(ScenarioGoldensTest, SheetWizardAndHoveredLink) {
  StartContent();
  std::strcpy(gTriggerBlock.teams[0].name, "Raiders");
  gTriggerBlock.teams[0].inUse = 1;
  for (int r : {0, 1}) {
    TriggerRecord& t = gTriggerBlock.triggers[r];
    t.inUse = 1;
    std::snprintf(t.name, sizeof t.name, "Trigger %d", r + 1);
    t.condition.code = r == 0 ? 17 : 1;
    t.condition.p[0] = 30;
    t.action.code = r == 0 ? 20 : 1;
    std::strcpy(reinterpret_cast<char*>(t.action.params), r == 0 ? "" : "Welcome");
  }
  UnitProperties sheet(QStringLiteral("Scenario properties"));
  sheet.OnInitDialog();
  sheet.SetActivePage(9);
  sheet.resize(760, 420);
  EXPECT_TRUE(Golden(sheet, "sheet_triggers"));

  Trigger_Property_Sheet wizard(QStringLiteral("Trigger wizard"));
  wizard.m_action.fields.code = 20;
  wizard.SetWizardMode();
  wizard.OnInitDialog();
  wizard.resize(420, 170);
  EXPECT_TRUE(Golden(wizard, "wizard_condition"));
  ASSERT_TRUE(wizard.PressNext());
  CMyHotStatic* sentence = wizard.m_action.Sentence();
  ASSERT_GE(sentence->Segments().size(), 3u);
  sentence->HoverAt(sentence->Segments()[0].width + 2);
  ASSERT_TRUE(sentence->Segments()[1].Hovered());
  EXPECT_TRUE(Golden(wizard, "wizard_action_hovered"));
}

TEST_F(ScenarioGoldensTest, ParameterDialogs) {
  StartContent();
  std::strcpy(gTriggerBlock.teams[2].name, "Guards");
  gTriggerBlock.teams[2].inUse = 1;
  const struct {
    const char* name;
    std::function<CProTriggerDlg*()> make;
  } dialogs[] = {
      {"player", [] { return new CProTriggerPlayerDlg; }},
      {"team", [] { return new CProTriggerTeamDlg; }},
      {"location", [] { return new CProTriggerLocationDlg; }},
      {"command", [] { return new CProTriggerCommandDlg; }},
      {"trigger", [] { return new CProTriggerTriggerDlg; }},
      {"special", [] { return new CProTriggerSpecialDlg; }},
      {"new_name", [] { auto* d = new CProTriggerNewNameDlg; d->text = "Hero"; return d; }},
      {"text", [] { auto* d = new CProTriggerTextDlg; d->text = "Line one\r\nLine two"; return d; }},
      {"mp3", [] { auto* d = new CProTriggerMp3Dlg; d->use = 1; d->number = 3; return d; }},
      {"position", [] { auto* d = new CProTriggerXyDlg; d->x = 120; d->y = 80; return d; }},
      {"direction", [] { auto* d = new CProTriggerDirectDlg; d->value = 2; return d; }},
      {"upgrade", [] { return new CProTriggerUpgradeDlg; }},
      {"special_index", [] { return new CProTriggerSpecialIndexDlg; }},
      {"item_index", [] { return new CProTriggerItemIndexDlg; }},
      {"magic", [] { return new CProTriggerMagicDlg; }},
      {"info", [] { return new CProTriggerInfoDlg; }},
      {"score", [] { auto* d = new CProTriggerScoreDlg; d->value = -9999999; return d; }},
  };
  for (const auto& k : dialogs) {
    std::unique_ptr<CProTriggerDlg> d(k.make());
    d->OnInitDialog();
    d->adjustSize();
    EXPECT_TRUE(Golden(*d, (std::string("param_") + k.name).c_str())) << k.name;
  }
}

TEST_F(ScenarioGoldensTest, AllianceVoicesTechAndAvatars) {
  StartContent();
  CAllyDialog ally;
  ally.values[6 * 8 + 5] = 1;
  ally.OnInitDialog();
  ally.adjustSize();
  EXPECT_TRUE(Golden(ally, "ally"));

  CMp3ListDialog voices;
  voices.OnInitDialog();
  voices.resize(640, 300);
  EXPECT_TRUE(Golden(voices, "mp3_list"));

  CTriggerTech tech(QStringLiteral("Unit and building availability"));
  std::memset(tech.m_units.units, 1, sizeof tech.m_units.units);
  tech.OnInitDialog();
  tech.adjustSize();
  EXPECT_TRUE(Golden(tech, "tech_units"));
  tech.SetActivePage(1);
  EXPECT_TRUE(Golden(tech, "tech_buildings"));

  PaintIcons();
  UnitProAvatar avatars;
  avatars.OnInitDialog();
  avatars.SetUnitType(0, 0, 3);
  avatars.SetUnitType(0, 1, -1);
  avatars.resize(720, 420);
  EXPECT_TRUE(Golden(avatars, "avatar_page"));
}

TEST_F(ScenarioGoldensTest, SelectUnitBarsOnBothScreenFormats) {
  StartContent();
  PaintIcons();
  for (const bool rgb555 : {false, true}) {
    CSelectUnitToolBarParent::SetRgb555(rgb555);
    CSelectUnitDialog d;
    d.OnInitDialog();
    EXPECT_TRUE(Golden(d, rgb555 ? "select_unit_555" : "select_unit_565")) << rgb555;
  }
  CSelectUnitToolBarParent::SetRgb555(false);
}

}  // namespace
