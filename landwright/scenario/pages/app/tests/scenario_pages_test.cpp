// The scenario sheet with its pages over the map's blocks and override
// tables: what confirming, cancelling and leaving pages unshown write, and
// that what the pages store is what the game applies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "game/media/map_media.h"
#include "game/session/scenario_block.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/avatar_select_dialog.h"
#include "landwright/scenario/pages/app/forces_page.h"
#include "landwright/scenario/pages/app/map_page.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "landwright/scenario/pages/app/scenario_pages_install.h"
#include "landwright/scenario/pages/app/unit_building_page.h"
#include "landwright/scenario/pages/app/unit_level_up_dlg.h"
#include "landwright/scenario/pages/app/upgrade_page.h"
#include "landwright/scenario/pages/map_password.h"
#include "landwright/scenario/scenario_pages.h"
#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/scenario/unit_properties.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/widget_golden.h"
#include "w95_lib/archive/archive_writer.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace {

using namespace scenario_pages;

// The values are page indexes in the sheet, since Page() hands them straight to SetActivePage.
// kAvatarTab has no test here but holds index 4, which keeps the upgrade page at 5 and the mission
// page at 8.
enum Tab { kMapTab, kPlayerTab, kForcesTab, kUnitTab, kAvatarTab, kUpgradeTab, kMagicTab, kWeaponTab, kMissionTab };

// Group labels of the unit tree, which the trigger texts bring to the set.
const std::string kTexts9 = "77 = \"Primitive\"\n78 = \"Elf\"\n81 = \"Units\"\n82 = \"Buildings\"\n";

// The content set's editor texts, as the fixture takes them.
std::string ContentTexts(const char* file) {
  // A file that cannot be opened gives an empty string, because the loop below never runs.
  std::ifstream in(testsupport::SourcePath(std::string("content/texts/") + file));
  std::string line, out;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    // Keeps lines of the form number, tab, text; a line holding 12, a tab and Name becomes 12 =
    // "Name". Empty lines, # lines and lines without a tab are skipped.
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    out += line.substr(0, tab) + " = \"" + line.substr(tab + 1) + "\"\n";
  }
  return out;
}

// Gives each test fresh global blocks, tables and overrides with a few known master records. The
// sheet is opened by the first Page() call, so a test must set its blocks before that call to have
// the pages load them.
class ScenarioPagesTest : public scenario_test::ScenarioFixture {
 protected:
  void SetUp() override {
    Start(kTexts9 + ContentTexts("editor_texts.txt"), ContentTexts("editor_captions.txt"));
    ScenarioPagesInstall();
    boxes_.boxes.clear();  // what the editor said at start-up
    MapHeaderBlockReset();
    PlayerSlotsReset();
    UpgradeTableReset();
    std::memset(&gMapProperties, 0, sizeof gMapProperties);
    std::memset(&gScenarioBlock, 0, sizeof gScenarioBlock);
    // These records are written after the table resets above, which come first so that they cannot
    // disturb them. The tests count on their values: type 5 is Raider, upgrade 2 is Spears with 3
    // levels.
    std::strcpy(gUnitTypes[5].name, "Raider");
    gUnitTypes[5].hp = 120;
    std::strcpy(gUpgradeTable[2].name, "Spears");
    gUpgradeTable[2].maxLevel = 3;
    gWeaponTable[3].advantageDamage[7] = 90;
    gMagicTable[4].mpCost = 25;
    ASSERT_TRUE(OverridesAlloc(OverrideCounts{}));
  }
  // The sheet over the blocks as the test set them; page 0 is made at once.
  void Open() {
    sheet_ = std::make_unique<UnitProperties>(QStringLiteral("Properties"));
    sheet_->OnInitDialog();
  }
  void TearDown() override {
    // The sheet goes first, so its pages are gone before the tables and overrides they work on are
    // restored and freed.
    sheet_.reset();
    RestoreMasterTables();
    OverridesFree();
    // The dialog seams are globals; an answer left in place would also serve the dialogs of the
    // next test.
    gRunMapPassword = nullptr;
    gRunUnitLevelUp = nullptr;
    gRunUpgradeDetail = nullptr;
    gRunAvatarSelect = nullptr;
    UpgradeTableReset();
    MapHeaderBlockReset();
    PlayerSlotsReset();
  }
  // Returns the page as a widget after making it the active one. Showing a page matters in itself,
  // as a page that was not shown writes nothing on OK.
  QWidget* Page(Tab tab) {
    if (!sheet_) Open();
    EXPECT_TRUE(sheet_->SetActivePage(tab));
    return sheet_->GetPage(tab);
  }
  static void Type(QWidget* page, int control, const char* text) { SetEditText(page, control, text); }
  // A click on a disabled button does nothing in Qt, so tests first tick a page's enable box
  // before pressing the buttons that depend on it.
  static void Click(QWidget* page, int control) { qobject_cast<QAbstractButton*>(ControlOf(page, control))->click(); }

  std::unique_ptr<UnitProperties> sheet_;
};

// Two actions take effect at once and outlive Cancel: the alliance reset and the password dialog's
// OK. The typed title waits for the sheet's OK and is lost.
TEST_F(ScenarioPagesTest, CancelWritesNothingButResetsAndThePasswordStay) {
  std::strcpy(gMapProperties.title, "Old");
  gMapProperties.width = gMapProperties.height = 128;
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) gPlayerSlots.allianceMask[i] = 0xFF;
  QWidget* map = Page(kMapTab);
  EXPECT_EQ(EditText(map, 1038), "Old");
  Type(map, 1038, "New title");
  Click(map, 1163);
  // Answers the dialog from code instead of a modal loop: the new password is typed into both
  // boxes, then OnOK decides the result.
  gRunMapPassword = [](CMapPasswordDialog& d) {
    EXPECT_TRUE(ControlOf(&d, 1391)->isHidden()) << "no old password box without a password";
    SetEditText(&d, 1395, "lock");
    SetEditText(&d, 1396, "lock");
    d.OnOK();
    return d.result();
  };
  Click(map, 1390);
  sheet_->PressCancel();
  EXPECT_STREQ(gMapProperties.title, "Old");
  // The reset leaves each slot allied with itself alone, so slot 3 goes from 0xFF to 0x08.
  EXPECT_EQ(gPlayerSlots.allianceMask[3], 1u << 3);
  EXPECT_EQ(gPlayerSlots.allianceMask[19], 1u << 19);
  EXPECT_TRUE(MapPasswordMatches(gScenarioBlock.password, "lock"));
}

TEST_F(ScenarioPagesTest, UnshownPagesWriteNothing) {
  std::strcpy(gPlayerSlots.names[1], "Bob");
  gPlayerSlots.tribes[12] = 3;
  gOverrides.units.working[5].hp = 77;
  gOverrides.forces.working[0].members = 0x0F;
  // The snapshots are taken before the sheet opens, so a write made while opening would show up as
  // well as one made on OK.
  const PlayerSetupBlock players = gPlayerSlots;
  const std::vector<UnitOverride> units = gOverrides.units.working;
  Page(kMapTab);
  ASSERT_TRUE(sheet_->PressOk());
  EXPECT_EQ(std::memcmp(&players, &gPlayerSlots, sizeof players), 0);
  EXPECT_EQ(std::memcmp(units.data(), gOverrides.units.working.data(), gOverrides.units.ByteSize()), 0);
  EXPECT_EQ(gOverrides.forces.working[0].members, 0x0Fu);
}

TEST_F(ScenarioPagesTest, ForcesApplyAfterPlayers) {
  // allies is on and sharedVision off, so the two masks of one slot must come out different below.
  for (ForceRecord& f : gOverrides.forces.working) f.members = 0, f.allies = 1, f.sharedVision = 0;
  gOverrides.forces.working[0].members = 0x03;
  gOverrides.forces.working[1].members = 0x02;  // slot 1 in two forces: the later decides
  // 0x80 marks masks that the forces did not write; it matches none of the values expected for
  // slots 0 and 1.
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) gPlayerSlots.allianceMask[i] = gPlayerSlots.visionMask[i] = 0x80;
  // Both pages are shown so that both apply. The player page writes the 0x80 masks back, and the
  // forces page must then replace those of its members.
  Page(kPlayerTab);
  auto* forces = static_cast<UnitProForces*>(Page(kForcesTab));
  EXPECT_EQ(forces->List(0)->count(), 2);
  EXPECT_EQ(forces->List(1)->count(), 1);
  ASSERT_TRUE(sheet_->PressOk());
  // Slot 0 is in force 0 only, whose members 0x03 become its alliance mask; without shared vision
  // it sees just itself, 0x01.
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 0x03u);
  EXPECT_EQ(gPlayerSlots.visionMask[0], 0x01u);
  EXPECT_EQ(gPlayerSlots.allianceMask[1], 0x02u);
  EXPECT_EQ(gPlayerSlots.allianceMask[5], 0x80u) << "the player page's mask for a slot in no force";
  EXPECT_EQ(gPlayerSlots.allianceMask[12], 0x80u);
}

// A controller applied on the Player page shows in the Forces page's labels
// when that page is shown again; what was not applied does not.
TEST_F(ScenarioPagesTest, ForcesLabelsFollowAppliedControllers) {
  auto* players = Page(kPlayerTab);
  auto* forces = static_cast<UnitProForces*>(Page(kForcesTab));
  // Finds a row by the slot number in its user data, as the row and the list change when a player
  // is moved and the text is what is being tested.
  const auto label = [&](int32_t slot) {
    for (int i = 0; i < FORCE_COUNT; ++i)
      for (int row = 0; row < forces->List(i)->count(); ++row)
        if (forces->List(i)->item(row)->data(Qt::UserRole).toInt() == slot)
          return forces->List(i)->item(row)->text().toStdString();
    return std::string("(slot not listed)");
  };
  EXPECT_NE(label(1).find("Human"), std::string::npos) << label(1);
  // A player is moved before the labels change, so that a refresh which rebuilt the lists from the
  // overrides would be noticed at the end.
  forces->List(0)->item(0)->setSelected(true);
  forces->MoveSelectedPlayers(forces->List(0), forces->List(2));
  Page(kPlayerTab);
  // The controller boxes have the ids 1022 plus the slot, and this one is slot 1. Index 1 is
  // stored as type 1, which the label calls Computer.
  qobject_cast<QComboBox*>(ControlOf(players, 1022 + 1))->setCurrentIndex(1);
  Page(kForcesTab);
  EXPECT_NE(label(1).find("Human"), std::string::npos) << "not applied yet: " << label(1);
  Page(kPlayerTab);
  ASSERT_TRUE(sheet_->PressApply());
  EXPECT_EQ(gPlayerSlots.types[1], 1);
  Page(kForcesTab);
  EXPECT_NE(label(1).find("Computer"), std::string::npos) << label(1);
  EXPECT_EQ(forces->List(2)->count(), 1) << "the move made before stays";
}

TEST_F(ScenarioPagesTest, DraggedPlayersMoveByTheirSlots) {
  // Two slots share a name, so only the slot number kept with the item can tell which of them was
  // moved.
  std::strcpy(gPlayerSlots.names[0], "Twin");
  std::strcpy(gPlayerSlots.names[2], "Twin");
  auto* forces = static_cast<UnitProForces*>(Page(kForcesTab));
  QListWidget* from = forces->List(0);
  ASSERT_EQ(from->count(), 8);
  // Matches the start of the text because a label carries more than the name, such as the
  // controller.
  const QList<QListWidgetItem*> twins = from->findItems(QStringLiteral("Twin"), Qt::MatchStartsWith);
  ASSERT_EQ(twins.size(), 2);
  twins[0]->setSelected(true);
  forces->MoveSelectedPlayers(from, forces->List(3));
  EXPECT_EQ(forces->List(3)->count(), 1);
  EXPECT_TRUE(forces->List(3)->item(0)->isSelected());
  ASSERT_TRUE(sheet_->PressOk());
  const uint32_t moved = gOverrides.forces.working[3].members;
  // Either twin may come first in the list, so slot 0 (0x01) and slot 2 (0x04) are both right.
  // Force 0 must hold exactly the rest: moving 0x04 leaves 0xFB.
  EXPECT_TRUE(moved == 0x01u || moved == 0x04u) << moved;
  EXPECT_EQ(gOverrides.forces.working[0].members, 0xFFu & ~moved);
}

// Follows edits on four pages the whole way: controls, page copy, override tables, map archive,
// and back into the master tables.
TEST_F(ScenarioPagesTest, PagesEditedAreWhatTheGameApplies) {
  // Does by hand what running the dialog involves: takes the fields from the record, lets OnOK
  // read the edits into them, and stores them back. The 9 typed here is the rangeMax expected at
  // the end.
  gRunUnitLevelUp = [](QWidget*, UnitOverride& r) {
    LevelUpFields f = LevelUpFieldsOf(r);
    CUnitLevelUpDlg d(LandwrightLevelUpLayout(Text9, Text10), f, "Raider", nullptr, 1);
    SetEditText(&d, 1500, "9");
    d.OnOK();
    StoreLevelUpFields(f, r);
    return true;
  };
  gRunUpgradeDetail = [](CUpgradeDetailDialog& d) {
    SetEditText(&d, 1392, "50");
    d.OnOK();
    return d.result();
  };
  auto* units = static_cast<UnitProUnitBuilding*>(Page(kUnitTab));
  // Group items carry their text number negated, so -81 is the item labelled Units.
  ASSERT_TRUE(units->Select(-81));
  EXPECT_FALSE(ControlOf(units, 1175)->isEnabled()) << "a group item disables the settings";
  ASSERT_TRUE(units->Select(5));
  Click(units, 1175);
  Type(units, 1197, "Renamed");
  Type(units, 1172, "4321");
  // The level-up values go straight into the page's entry while the name and HP typed above are
  // still only in the controls. Both must survive the store that the next selection causes.
  Click(units, 1135);
  ASSERT_TRUE(units->Select(6));  // stores type 5's values

  QWidget* upgrade = Page(kUpgradeTab);
  qobject_cast<QListWidget*>(ControlOf(upgrade, 1062))->setCurrentRow(2);
  Click(upgrade, 1195);
  Type(upgrade, 1199, "9");
  Type(upgrade, 1005, "3");
  // Opens the detail dialog through the seam above, whose 50 becomes the initial value of formula
  // 0.
  Click(upgrade, 1133);

  QWidget* weapon = Page(kWeaponTab);
  qobject_cast<QListWidget*>(ControlOf(weapon, 1062))->setCurrentRow(3);
  Click(weapon, 1195);
  // Takes the place of the 90 that SetUp gave advantageDamage[7].
  Type(weapon, 1222, "150");

  QWidget* magic = Page(kMagicTab);
  qobject_cast<QListWidget*>(ControlOf(magic, 1062))->setCurrentRow(4);
  Click(magic, 1195);
  Type(magic, 1171, "33");
  // The level's spin never steps below level 1.
  const QList<QToolButton*> arrows = ControlOf(magic, 1212)->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  // The second button steps down and the first steps up, so the box stays at 1 and then reaches 2.
  arrows[1]->click();
  EXPECT_EQ(EditText(magic, 1173), "1");
  arrows[0]->click();
  EXPECT_EQ(EditText(magic, 1173), "2");
  ASSERT_TRUE(sheet_->PressOk());

  // Saved with the map, read back and applied as the game does.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(ArchiveAddEntry("scenario.map", "m", "x", 1, 256, ARCHIVE_STORED));
  ASSERT_TRUE(WriteOverrides("scenario.map"));
  // Empties the overrides, so whatever is applied below can only have come from the archive.
  OverridesReset();
  ASSERT_TRUE(ReadOverrides("scenario.map"));
  // Writes into the master tables themselves; TearDown puts them back for the next test.
  ApplyOverrides();
  EXPECT_STREQ(gUnitTypes[5].name, "Renamed");
  EXPECT_EQ(gUnitTypes[5].hp, 4321u);
  EXPECT_EQ(gUnitTypes[5].rangeMax, 9);
  EXPECT_EQ(gUpgradeTable[2].maxLevel, 9);
  EXPECT_EQ(gUpgradeTable[2].formulas[0].initial, 50);
  EXPECT_EQ(gWeaponTable[3].advantageDamage[7], 150);
  EXPECT_EQ(gMagicTable[4].mpCost, 33);
  // Level 2 in the box is stored as 1: the record counts from zero while the page counts from one.
  EXPECT_EQ(gMagicTable[4].needLevel, 1);
}

TEST_F(ScenarioPagesTest, ARefusedFieldKeepsTheSelectionAndStoresNothing) {
  QWidget* weapon = Page(kWeaponTab);
  auto* list = qobject_cast<QListWidget*>(ControlOf(weapon, 1062));
  Click(weapon, 1195);
  // One value that fits and one that does not, so that a partial store would be seen.
  Type(weapon, 1223, "7");
  Type(weapon, 1224, "100000");
  list->setCurrentRow(0);
  EXPECT_TRUE(boxes_.boxes.empty()) << "reselecting the shown entry stores nothing";
  // Leaving entry 0 stores it first; the 100000 is refused, one message appears and the selection
  // returns to row 0.
  list->setCurrentRow(5);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(boxes_.boxes.size(), 1u) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_FALSE(sheet_->PressOk()) << "the sheet stays open on the refused page";
  // The 7 alone would have been accepted, but a refused OK leaves the working table as it was.
  EXPECT_EQ(gOverrides.weapons.working[0].advantageDamage[0], 0);
}

TEST_F(ScenarioPagesTest, AFailedTileSetKeepsTheOldOne) {
  gMapProperties.tileSet = 1;
  QWidget* map = Page(kMapTab);
  Click(map, 1026);  // Winter; the folder holds no tile archive
  // OK still succeeds: a set that cannot be loaded costs one message, and the map keeps number 1.
  ASSERT_TRUE(sheet_->PressOk());
  EXPECT_EQ(gMapProperties.tileSet, 1u);
  ASSERT_EQ(boxes_.boxes.size(), 1u) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_NE(boxes_.boxes[0].find("The terrain set cannot be loaded"), std::string::npos);
}

TEST_F(ScenarioPagesTest, LevelUpDialogPreviewsAndRefusesWideValues) {
  // The figures are small enough to check by hand, and the dialog works on these fields through
  // the reference it is given.
  LevelUpFields f;
  f.formulaKind = 1;
  f.formulaBase = 5;
  f.formulaValue1 = 3;
  f.shares[kShareHp] = 10;
  f.hpGainPercent = 100;
  f.steps[2] = 3;
  f.caps[1] = 10;
  CUnitLevelUpDlg d(RostermillLevelUpLayout(), f, "Raider", nullptr, 5);
  EXPECT_EQ(EditText(&d, 1460), "Raider");
  auto* level = qobject_cast<QSpinBox*>(ControlOf(&d, 1503));
  level->setValue(2);
  // Level 2 gives the base 5 plus one 3, so 8. With an HP share of 10 and a gain of 100 percent
  // the HP figure is the same 8.
  EXPECT_EQ(EditText(&d, 1397), "8");
  EXPECT_EQ(EditText(&d, 1276), "8");
  level->setValue(9);
  // A step of 3 reaches 3 at level 9, as 9 / 3 = 3.
  EXPECT_EQ(EditText(&d, 1316), "3");
  level->setValue(601);
  EXPECT_EQ(EditText(&d, 1316), "3") << "above 600 the figures stay";
  // 300 does not fit the byte behind this field, so neither the preview nor OK may take it over.
  SetEditText(&d, 1512, "300");
  level->setValue(2);
  d.OnOK();
  EXPECT_EQ(f.formulaBase, 5) << "a refused byte stores nothing";
  d.reject();
  EXPECT_EQ(f.formulaBase, 5) << "Cancel after previews leaves the fields";
  EXPECT_EQ(d.result(), 0);
  // 255 and 65535 are the highest values of a byte and a 16-bit field, and must still be accepted.
  // The same dialog object is used again after its refusal and Cancel.
  SetEditText(&d, 1512, "255");
  SetEditText(&d, 1501, "65535");
  d.OnOK();
  EXPECT_EQ(f.formulaBase, 255);
  EXPECT_EQ(f.caps[1], 65535);
}

TEST_F(ScenarioPagesTest, AvatarSelectReturnsTheItemOrNone) {
  ASSERT_TRUE(ArchiveAddEntry("Vk7_19.qvc", "m", "x", 1, 400, ARCHIVE_STORED));
  // The first entry is member 0, so this loop fills up to just below AVATAR_ICON_MEMBER and the
  // icon list added next lands on that very index.
  for (uint32_t i = 1; i < AVATAR_ICON_MEMBER; ++i) ASSERT_TRUE(ArchiveAddEntry("Vk7_19.qvc", "m", "x", 1, 400, ARCHIVE_STORED));
  const std::string list = "0 = \"12\"\r\n1 = \"400\"\r\n";
  ASSERT_TRUE(ArchiveAddEntry("Vk7_19.qvc", "icons", list.data(), static_cast<uint32_t>(list.size()), 400, ARCHIVE_STORED));
  struct Case {
    int row;
    bool chosen;
    int32_t item;
  };
  // The two list lines give three cells, the last of which returns -1 for no avatar. Without a
  // current row nothing is chosen and the caller's 7 stays.
  const Case cases[] = {{-1, false, 7}, {0, true, 12}, {1, true, 400}, {2, true, -1}};
  for (const Case& c : cases) {
    // Static, so that the lambda below can read it without a capture.
    static int row;
    row = c.row;
    gRunAvatarSelect = [](CAvatarSelectDialog& d) {
      EXPECT_EQ(d.Cells()->count(), 3);
      d.Cells()->setCurrentRow(row);
      d.OnOK();
      return d.result();
    };
    int32_t item = 7;
    EXPECT_EQ(RunAvatarSelect(nullptr, nullptr, &item), c.chosen) << c.row;
    EXPECT_EQ(item, c.item) << c.row;
  }
}

// The detail dialog previews from its own copy: Cancel after any previews
// leaves the record, and a refused field keeps the dialog open.
TEST_F(ScenarioPagesTest, UpgradeDetailCancelUndoesEverything) {
  // Formula 1 starts at 0 and grows by 4; the preview at step 4 lies three steps above the start,
  // so 0 + 3 * 4 = 12.
  UpgradeRecord record{};
  record.formulas[1] = {0, 4, 0, 2, {}};
  record.hotkey = 'A';
  const UpgradeRecord before = record;
  {
    CUpgradeDetailDialog d(record);
    EXPECT_EQ(EditText(&d, 1391), "A");
    auto* step = qobject_cast<QSpinBox*>(ControlOf(&d, 1442));
    step->setValue(4);
    EXPECT_EQ(EditText(&d, 1278), "12");
    // Changes the start value in the dialog's copy; at step 1 nothing is added yet, so the preview
    // shows the 99 itself.
    SetEditText(&d, 1393, "99");
    step->setValue(1);
    EXPECT_EQ(EditText(&d, 1278), "99");
    d.reject();
  }
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
  CUpgradeDetailDialog d(record);
  // A negative level count is refused: the result stays 0 and the record is untouched, yet the
  // same dialog can still be corrected and confirmed.
  SetEditText(&d, 1390, "-1");
  d.OnOK();
  EXPECT_EQ(d.result(), 0);
  EXPECT_EQ(record.maxLevel, 0);
  SetEditText(&d, 1390, "7");
  d.OnOK();
  EXPECT_EQ(record.maxLevel, 7);
  // The hotkey is shown as a letter and stored as its character code, so an untouched A returns as
  // 65.
  EXPECT_EQ(record.hotkey, 65);
}

::testing::AssertionResult PageGolden(QWidget& widget, const std::string& name) {
  // At least 480 by 360, and more where the layout asks for it, so that small pages get a steady
  // size and large ones are not cut off.
  widget.resize(widget.sizeHint().expandedTo(QSize(480, 360)));
  return testsupport::MatchesWidgetGolden(widget, name, FEN_SCENARIO_PAGES_GOLDEN_DIR);
}

// Every page and dialog as it opens over a small scenario.
TEST_F(ScenarioPagesTest, GoldenPagesAndDialogs) {
  std::strcpy(gMapProperties.title, "Ford");
  std::strcpy(gMapProperties.description, "Two banks of a river.");
  gMapProperties.width = gMapProperties.height = 96;
  gMapProperties.tileSet = 2;
  std::strcpy(gPlayerSlots.names[0], "Ana");
  gPlayerSlots.types[1] = 1;
  gPlayerSlots.resourceA[0] = 500;
  std::strcpy(gScenarioBlock.objectives, "Hold the ford.");
  gScenarioBlock.playerCount = 2;
  gMapMedia.startVideo = {MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, 5};
  // Type 5 is enabled, so its page is drawn with active controls.
  gOverrides.units.working[5].enabled = 1;
  for (int i = 0; i < 4; ++i) {
    std::snprintf(gMagicTable[i].name, sizeof gMagicTable[i].name, "Magic %d", i);
    std::snprintf(gWeaponTable[i].name, sizeof gWeaponTable[i].name, "Weapon %d", i);
    std::snprintf(gUpgradeTable[i].name, sizeof gUpgradeTable[i].name, "Upgrade %d", i);
  }
  // The avatar tab is left out here; the avatar select dialog has its own picture at the end.
  const std::pair<Tab, const char*> pages[] = {{kMapTab, "map_page"},         {kPlayerTab, "player_page"},
                                               {kForcesTab, "forces_page"},   {kUnitTab, "unit_building_page"},
                                               {kUpgradeTab, "upgrade_page"}, {kMagicTab, "magic_page"},
                                               {kWeaponTab, "weapon_page"},   {kMissionTab, "mission_page"}};
  for (const auto& [tab, name] : pages) {
    QWidget* page = Page(tab);
    // The unit page opens with no entry shown and its settings disabled, so a type has to be
    // selected first.
    if (tab == kUnitTab) static_cast<UnitProUnitBuilding*>(page)->Select(5);
    EXPECT_TRUE(PageGolden(*page, name));
  }
  // A copy, so that the formula made up for the picture stays out of the upgrade table.
  UpgradeRecord record = gUpgradeTable[2];
  record.formulas[0] = {10, 2, 5, 7, {}};
  CUpgradeDetailDialog detail(record);
  EXPECT_TRUE(PageGolden(detail, "upgrade_detail_dialog"));
  CMapPasswordDialog password;
  EXPECT_TRUE(PageGolden(password, "map_password_dialog"));
  LevelUpFields f;
  f.formulaKind = 4;
  f.formulaValue2 = 2;
  f.shares[kShareHp] = 6;
  f.shares[kShareOp] = 4;
  f.hpGainPercent = f.mpGainPercent = 100;
  f.expBase = 100;
  // Both layouts are drawn over the same fields, which shows their differences in arrangement;
  // only this one is moved to level 4.
  CUnitLevelUpDlg landwright(LandwrightLevelUpLayout(Text9, Text10), f, "Raider", nullptr, 3);
  qobject_cast<QSpinBox*>(ControlOf(&landwright, 1503))->setValue(4);
  EXPECT_TRUE(PageGolden(landwright, "level_up_landwright"));
  CUnitLevelUpDlg rostermill(RostermillLevelUpLayout(), f, "Raider", nullptr, 3);
  EXPECT_TRUE(PageGolden(rostermill, "level_up_rostermill"));
  CAvatarSelectDialog avatars;
  // The dialog is never run here, so its set-up has to be called by hand before it is drawn.
  avatars.OnInitDialog();
  EXPECT_TRUE(PageGolden(avatars, "avatar_select_dialog"));
}

}  // namespace
