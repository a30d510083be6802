// The scenario windows with the sample content's texts, offscreen, as golden
// pictures; and every trigger code described with the content's formats.
#include <gtest/gtest.h>

#include <QTabBar>

#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <vector>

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
#include "landwright/scenario/wizard/segment_exchange.h"
#include "landwright/scenario/wizard/trigger_fields.h"
#include "landwright/scenario/wizard/trigger_wizard.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

// Starts the whole editor on the sample content at the head of each test, then lets windows and
// describing functions read global state such as gTriggerBlock, which the tests fill by hand. Two
// tests work on text and stored values alone: they describe every code, and they compare what a
// sentence's links can set with what the code stores. The picture tests build a window, call
// OnInitDialog, usually settle its size and pass it to Golden. PaintIcons has to run before a
// window that shows unit icons is drawn. The destructor resets the side interface and the palette
// store, because both outlive a single test.
class ScenarioGoldensTest : public scenario_test::ScenarioFixture {
 protected:
  void StartContent() {
    app_ = std::make_unique<CLandwrightApp>();
    ASSERT_TRUE(app_->InitInstance(testsupport::BuildPath(FEN_CONTENT_DIR), {}));
    // Boxes raised while the editor starts are dropped, so the recorder holds just what the test
    // itself causes.
    boxes_.boxes.clear();
    TriggerNamesFill();
  }
  // Unit icons of a code-drawn strip through a palette of our own.
  static void PaintIcons() {
    // The store is emptied first, so the palette made here is loaded into a fresh store and then
    // takes slot 0 of the side interface.
    PaletteStoreReset();
    PaletteFile palette{};
    for (int i = 0; i < 256; ++i) {
      // The casts wrap modulo 256, which keeps the colours distinct yet repeatable: entry 37
      // becomes 37, 218 and 3, since 37 * 7 is 259.
      palette.entries[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                        static_cast<uint8_t>(i * 7), 0};
    }
    gSideInterface.palettes[0] = PaletteLoadFromMemory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&palette), sizeof palette));
    // The strip is a column of 38 by 38 frames, one byte a pixel, so a byte count can serve as the
    // index bound. Byte 1500 lies in frame 1 at y 1, x 18; its value is 11 for the frame, 90 for
    // the odd 6-pixel checker square and 1 for the row, 102 in all. Frame, checker and row each
    // change the value, so a wrong frame or a shifted row shows in the picture.
    for (size_t p = 0; p < sizeof gIconBanks.units; ++p) {
      const size_t frame = p / (38 * 38), y = p / 38 % 38, x = p % 38;
      gIconBanks.units[p] = static_cast<uint8_t>(frame * 11 + (x / 6 + y / 6) % 2 * 90 + y);
    }
  }
  // This body runs before the base fixture is destroyed, so the editor in app_ still exists while
  // the globals are reset.
  ~ScenarioGoldensTest() override {
    SideInterfaceReset();
    PaletteStoreReset();
  }
};

// A text that only numbers its code ("Condition 12: ...", "Action 3") tells a
// map maker nothing.
bool Placeholder(const std::string& text) {
  // The pattern is anchored to the start, so a sentence that merely mentions "Action 3" further on
  // is not taken for a placeholder.
  return std::regex_search(text, std::regex("^(Condition|Action) [0-9]+"));
}

TEST_F(ScenarioGoldensTest, EveryCodeIsDescribedWithTheContentsFormats) {
  StartContent();
  // Slot 1 gets the name because the records below carry the value 1 in their parameters.
  std::strcpy(gTriggerBlock.teams[1].name, "Raiders");
  for (int code = 0; code < kTriggerConditionCodes; ++code) {
    TriggerCondition c{};
    c.code = code;
    c.p[0] = c.p[1] = c.p[2] = 1;
    const std::string d = DescribeCondition(gTriggerBlock, c);
    EXPECT_FALSE(d.empty() || Placeholder(d)) << code << ": " << d;
    // A percent sign left in the result means a format conversion was not filled in.
    EXPECT_EQ(d.find('%'), std::string::npos) << d;
  }
  for (int code = 0; code < kTriggerActionCodes; ++code) {
    TriggerAction a{};
    a.code = code;
    const int32_t one = 1;
    // The parameters are raw bytes, so each 32-bit value is copied in at its offset, p * 4; the
    // eight ones cover bytes 0 to 31.
    for (int p = 0; p < 8; ++p) std::memcpy(a.params + p * 4, &one, 4);
    const std::string d = DescribeAction(gTriggerBlock, a);
    EXPECT_FALSE(d.empty() || Placeholder(d)) << code << ": " << d;
    EXPECT_EQ(d.find('%'), std::string::npos) << d;
  }
  // Every sentence the wizard offers is there, its brackets only around
  // keywords.
  CMyHotStatic control;
  // Each pair is a first text number and a count: 1200 to 1247 for the conditions and 1300 to 1420
  // for the actions.
  for (const auto& [first, count] : {std::pair{1200u, 48u}, std::pair{1300u, 121u}}) {
    for (uint32_t i = 0; i < count; ++i) {
      const QString sentence = Text9(first + i);
      EXPECT_FALSE(sentence.isEmpty()) << first + i;
      EXPECT_FALSE(Placeholder(sentence.toStdString())) << first + i << ": " << sentence.toStdString();
      control.ParseSentence(sentence);
      const auto& segments = control.Segments();
      // ParseSentence alternates plain text and bracketed words, beginning with plain text, so the
      // words sit at the odd indexes. A negative kind there would be a word that no link stands
      // for.
      for (size_t k = 1; k < segments.size(); k += 2) {
        EXPECT_GE(segments[k].kind, 0) << first + i << ": " << segments[k].text.toStdString();
      }
    }
  }
  // Action 87 names the unit type of its third value.
  TriggerAction a{};
  a.code = 87;
  // The values fill the three places of the format in order: 1 names the team in slot 1, 0 leaves
  // nothing between the commas, and 3 picks item 3 of the unit type names.
  const int32_t values[3] = {1, 0, 3};
  std::memcpy(a.params, values, sizeof values);
  EXPECT_EQ(DescribeAction(gTriggerBlock, a),
            "Nothing happens (Raiders, , " + std::string(gUnitTypeNames.GetItem(3)) + ")");
}

// Each sentence's links set every value its code stores, and each link sets
// a value of its page: a trigger made by clicking the links of the sentence
// stores what one made with every value set stores.
TEST_F(ScenarioGoldensTest, EverySentenceSetsWhatItsCodeStores) {
  StartContent();
  // With slots 0 to 3 all in use there is no gap before them, so positions 1 to 3 in a list are
  // also slots 1 to 3 in the record.
  for (int i = 0; i < 4; ++i) {
    gTriggerBlock.teams[i].inUse = 1;
    gTriggerBlock.locations[i].inUse = 1;
    gTriggerBlock.triggers[i].inUse = 1;
  }
  CMyHotStatic control;
  // Gives the kinds of a sentence's links in reading order; plain segments, whose kind is
  // negative, are left out.
  const auto links = [&control](uint32_t text) {
    control.ParseSentence(Text9(text));
    std::vector<int32_t> kinds;
    for (const HotSegment& s : control.Segments())
      if (s.kind >= 0) kinds.push_back(s.kind);
    return kinds;
  };
  for (int code = 0; code < kTriggerConditionCodes; ++code) {
    SCOPED_TRACE("condition " + std::to_string(code) + ": " + Text9(1200 + code).toStdString());
    ConditionFields all;
    all.code = code;
    int32_t n = 1;
    // The values run 2, 3, 1, 2 and so on, so number gets 2, player 3 and score 1. None is 0, and
    // neighbours in the list differ, so a link that sets the field next to the right one changes
    // the stored result.
    for (int32_t* f : {&all.number, &all.player, &all.score, &all.resource, &all.count, &all.count2, &all.upgrade,
                       &all.location, &all.team, &all.command, &all.trigger, &all.specialIndex, &all.value,
                       &all.special, &all.direction, &all.unitType}) {
      *f = n++ % 3 + 1;  // positions 1-3 name teams, locations and triggers in use
    }
    // This set starts from the defaults and receives only what the links reach. A value that the
    // code stores but no link sets therefore keeps its default and shows as a difference below.
    ConditionFields clicked;
    clicked.code = code;
    for (int32_t kind : links(1200 + code)) {
      // The second argument stands for the condition page and the third for the action page; the
      // null one leaves that page out of the lookup. The same kind is then looked up in the full
      // set, so source and target are the same field.
      int32_t* to = SegmentField(kind, &clicked, nullptr);
      ASSERT_NE(to, nullptr) << "link " << kind << " sets nothing on the condition page";
      *to = *SegmentField(kind, &all, nullptr);
    }
    TriggerCondition want{}, got{};
    StoreCondition(all, want);
    StoreCondition(clicked, got);
    EXPECT_EQ(std::vector<int32_t>(std::begin(got.p), std::end(got.p)),
              std::vector<int32_t>(std::begin(want.p), std::end(want.p)));
  }
  for (int code = 0; code < kTriggerActionCodes; ++code) {
    SCOPED_TRACE("action " + std::to_string(code) + ": " + Text9(1300 + code).toStdString());
    ActionFields all;
    all.code = code;
    int32_t n = 1;
    for (int32_t* f : {&all.unitType, &all.unitType2, &all.magic, &all.location, &all.count, &all.player,
                       &all.player2, &all.location2, &all.command, &all.number, &all.resource, &all.score,
                       &all.trigger, &all.team, &all.special, &all.value, &all.voiceOn, &all.voiceNumber,
                       &all.positionOn, &all.positionX, &all.positionY, &all.team2, &all.upgrade, &all.direction}) {
      *f = n++ % 3 + 1;
    }
    all.text = "Hold the bridge";
    all.newName = "Guard";
    all.allies.fill(0xFF);
    all.vision.fill(0x0F);
    std::memset(all.unitAvailability, 0, sizeof all.unitAvailability);
    std::memset(all.buildingAvailability, 0, sizeof all.buildingAvailability);
    ActionFields clicked;
    clicked.code = code;
    for (int32_t kind : links(1300 + code)) {
      // These kinds set a text, an array or several fields at once, which a single int32_t pointer
      // cannot express. The continue moves on to the next link, past the SegmentField lookup meant
      // for the others.
      switch (kind) {
        case 12: clicked.text = all.text; continue;
        case 27: clicked.newName = all.newName; continue;
        case 13: clicked.voiceOn = all.voiceOn, clicked.voiceNumber = all.voiceNumber; continue;
        case 33:
          clicked.positionOn = all.positionOn, clicked.positionX = all.positionX, clicked.positionY = all.positionY;
          continue;
        case 26: clicked.allies = all.allies, clicked.vision = all.vision; continue;
        case 31:
          std::memcpy(clicked.unitAvailability, all.unitAvailability, sizeof all.unitAvailability);
          std::memcpy(clicked.buildingAvailability, all.buildingAvailability, sizeof all.buildingAvailability);
          continue;
        default: break;
      }
      int32_t* to = SegmentField(kind, nullptr, &clicked);
      ASSERT_NE(to, nullptr) << "link " << kind << " sets nothing on the action page";
      *to = *SegmentField(kind, nullptr, &all);
    }
    // Both records start zeroed, so bytes that StoreAction leaves alone are equal and the whole
    // parameter area can be compared, text included.
    TriggerAction want{}, got{};
    StoreAction(all, want);
    StoreAction(clicked, got);
    EXPECT_EQ(std::memcmp(want.params, got.params, sizeof want.params), 0);
  }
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
    // Action 1 keeps its text in the parameter bytes themselves, hence the cast to char.
    std::strcpy(reinterpret_cast<char*>(t.action.params), r == 0 ? "" : "Welcome");
  }
  UnitProperties sheet(QStringLiteral("Scenario properties"));
  sheet.OnInitDialog();
  // Page 9 is the trigger page; the sheet is initialised before it is turned there.
  sheet.SetActivePage(9);
  sheet.resize(760, 420);
  EXPECT_TRUE(Golden(sheet, "sheet_triggers"));

  Trigger_Property_Sheet wizard(QStringLiteral("Trigger wizard"));
  // The code is set before OnInitDialog so that the action page comes up on action 20 when Next
  // reaches it.
  wizard.m_action.fields.code = 20;
  wizard.SetWizardMode();
  wizard.OnInitDialog();
  wizard.resize(420, 170);
  EXPECT_TRUE(Golden(wizard, "wizard_condition"));
  ASSERT_TRUE(wizard.PressNext());
  CMyHotStatic* sentence = wizard.m_action.Sentence();
  // Plain text, link and plain text are the least that a sentence with one link splits into; the
  // indexes below rely on it.
  ASSERT_GE(sentence->Segments().size(), 3u);
  // The link begins where segment 0 ends, and its edge pixel does not count as over it, so the
  // pointer is put 2 pixels in.
  sentence->HoverAt(sentence->Segments()[0].width + 2);
  ASSERT_TRUE(sentence->Segments()[1].Hovered());
  EXPECT_TRUE(Golden(wizard, "wizard_action_hovered"));
}

TEST_F(ScenarioGoldensTest, ParameterDialogs) {
  StartContent();
  std::strcpy(gTriggerBlock.teams[2].name, "Guards");
  gTriggerBlock.teams[2].inUse = 1;
  // The table holds factories, so each dialog is built only when its turn comes. Starting values
  // are set inside the factory, ahead of OnInitDialog in the loop.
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
    // The raw pointer from the factory is owned here and deleted through the base class, which
    // works because a QWidget's destructor is virtual.
    std::unique_ptr<CProTriggerDlg> d(k.make());
    d->OnInitDialog();
    d->adjustSize();
    EXPECT_TRUE(Golden(*d, (std::string("param_") + k.name).c_str())) << k.name;
  }
}

TEST_F(ScenarioGoldensTest, AllianceVoicesTechAndAvatars) {
  StartContent();
  CAllyDialog ally;
  // The table is eight values wide, so this is index 53: row 6, column 5. A single set value off
  // the diagonal would show rows and columns being swapped.
  ally.values[6 * 8 + 5] = 1;
  ally.OnInitDialog();
  ally.adjustSize();
  EXPECT_TRUE(Golden(ally, "ally"));

  CMp3ListDialog voices;
  voices.OnInitDialog();
  voices.resize(640, 300);
  EXPECT_TRUE(Golden(voices, "mp3_list"));

  CTriggerTech tech(QStringLiteral("Unit and building availability"));
  // Every byte is set to 1 before OnInitDialog, so the page is built from these values.
  std::memset(tech.m_units.units, 1, sizeof tech.m_units.units);
  tech.OnInitDialog();
  tech.adjustSize();
  EXPECT_TRUE(Golden(tech, "tech_units"));
  tech.SetActivePage(1);
  EXPECT_TRUE(Golden(tech, "tech_buildings"));

  // The icons have to be in the banks before the avatar page is drawn from them.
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
    // The pixel format is a static setting of the class, so it is switched before the dialog is
    // built and not on the dialog.
    CSelectUnitToolBarParent::SetRgb555(rgb555);
    CSelectUnitDialog d;
    d.OnInitDialog();
    EXPECT_TRUE(Golden(d, rgb555 ? "select_unit_555" : "select_unit_565")) << rgb555;
  }
  // The setting outlives the dialogs, so it is put back for whatever test runs next. EXPECT does
  // not leave the test on a failed picture, so this line is still reached.
  CSelectUnitToolBarParent::SetRgb555(false);
}

}  // namespace
