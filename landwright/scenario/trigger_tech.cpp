/*
 * Edits tables of what each player may make, one byte per type, through check boxes.
 * RunTriggerTech copies the caller's two tables into the sheet's pages and copies them back on OK
 * alone. The boxes of a page show a single player's row: Load moves the row into the boxes and
 * Save moves the boxes into the row, so a change of player has to save the old row before it loads
 * the new one. The Set and Clear buttons write to the table directly and then reload the boxes.
 */
#include "landwright/scenario/trigger_tech.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

#include "landwright/scenario/editor_texts.h"
#include "platform/appkit/table_dialog.h"

namespace {

// Box captions in check order; "" marks a hidden box (its bytes change only
// through the buttons).
const char* const kUnitCaptions[64] = {
    "BuildMan", "PowerMan", "Giant", "Soldier", "Knight", "Revolver", "BowMachine", "Squadron", "Flattop", "Chief",
    "PowerMan Item", "Soldier Fire", "Soldier Posion", "Knight Item", "Kalma", "Silvan", "Wizard", "RedElf",
    "WhiteElf", "Ranger", "BlueElf", "Unicorn", "Pixie", "ManaSpread", "Elfrug", "Dragon", "Pheonix", "AngelElf",
    "GreenElf", "DarkElf", "", "", "Dinos", "Masos", "Velocis", "TwinVelocis", "Dilophos", "Rhamphos", "Rhamphos+",
    "Pteras", "Trices", "Dsungari", "EggThrower", "Mutant", "Tyranos", "TwinPteras", "Kentros", "", "Insect",
    "Skeleton", "MudMan", "DeathEye", "Phantom", "Gargoyle", "Kelpa", "Warlock", "KingDemon", "DarkBat", "Deca",
    "RiseZombie1", "RiseZombie2", "Imp", "FemmeFatale", "Nightmare"};
// Box i edits byte i of a row, so a caption's place decides both its byte and its tribe, 16 to
// each: "TyranoNest" at 32 is the first box of the third tribe.
const char* const kBuildingCaptions[64] = {
    "Sanctuary", "", "House", "StoneTower", "PowerHouse", "SoldierHouse", "SkyHouse", "Blacksmith", "LandIncreaser",
    "SkyIncreaser", "Trap", "Power Increaser", "Iron Increaser", "", "", "SummonHouse", "Heaven", "", "Tree",
    "Bubble", "RedHall", "BlueHall", "ManaHall", "SkyHall", "ElfLibrary", "SkyLibrary", "ManaLibrary", "GreenHall",
    "HolyTemple", "Huddle", "", "SummonHall", "TyranoNest", "", "Nest", "Ascomoid", "EggNest", "LandNest", "SkyNest",
    "ThrowNest", "UpgradeNest", "LandNisdos", "SkyNisdos", "", "", "", "", "SummonNest", "DemonDen", "", "Tomb",
    "Volcano", "DeathDen", "FlyDen", "MagicDen", "Hell", "DirtyPortal", "HighPortal", "FlyPortal", "EvilPortal", "",
    "", "", "SummonDen"};
const char* const kTechTribes[4] = {"Primitive tribe", "Elf tribe", "Tyrano tribe", "Demon tribe"};

QPushButton* TechButton(const char* text, int control, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  plat::appkit::SetControlId(b, control);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TechPage::TechPage(int templateId, int width, const char* const* captions, uint32_t pageText)
    : PropertyPage(templateId), width_(width), captions_(captions), pageText_(pageText) {}

// Finds a box by its control number as text. The numbers run from 1030 for box 0 to 1045 for box
// 15 and go on at 1047 for box 16, leaving out 1046. OnInitDialog numbers the boxes by the same
// formula, so the two must change together.
QCheckBox* TechPage::Box(int i) const { return findChild<QCheckBox*>(QString::number(i < 16 ? 1030 + i : 1031 + i)); }

void TechPage::OnInitDialog() {
  auto* players = new QHBoxLayout;
  players->addWidget(new QLabel(QStringLiteral("Player:"), this));
  auto* group = new QButtonGroup(this);
  for (int p = 0; p < 8; ++p) {
    auto* b = new QRadioButton(QStringLiteral("&%1").arg(p + 1), this);
    plat::appkit::SetControlId(b, 1021 + p);
    group->addButton(b, p);
    players->addWidget(b);
  }
  players->addStretch(1);
  connect(group, &QButtonGroup::idClicked, this, &TechPage::OnPlayer);

  // The width is what tells the two pages apart here: 96 is the unit page.
  auto* list = new QGroupBox(width_ == 96 ? QStringLiteral("Makeable Unit List")
                                          : QStringLiteral("Constructable Building List"), this);
  auto* tribes = new QHBoxLayout(list);
  for (int t = 0; t < 4; ++t) {
    auto* tribe = new QGroupBox(QString::fromLatin1(kTechTribes[t]), list);
    auto* boxes = new QVBoxLayout(tribe);
    for (int i = t * 16; i < t * 16 + 16; ++i) {
      auto* box = new QCheckBox(QString::fromLatin1(*captions_[i] ? captions_[i] : "Check1"), tribe);
      plat::appkit::SetControlId(box, i < 16 ? 1030 + i : 1031 + i);
      // A box without a caption is still made, because Load and Save look up all 64; hidden and
      // disabled, it just carries its byte.
      if (!*captions_[i]) {
        box->hide();
        box->setEnabled(false);
      }
      boxes->addWidget(box);
    }
    boxes->addStretch(1);
    tribes->addWidget(tribe);
  }
  auto* buttons = new QHBoxLayout;
  QPushButton* setAll = TechButton("Set &All", 1097, this);
  QPushButton* clearAll = TechButton("Clear A&ll", 1098, this);
  QPushButton* setPlayer = TechButton("&Set player unit", 1096, this);
  QPushButton* clearPlayer = TechButton("&Clear player unit", 1095, this);
  for (QPushButton* b : {setAll, clearAll, setPlayer, clearPlayer}) buttons->addWidget(b);
  connect(setAll, &QPushButton::clicked, this, [this] { OnSetAll(true); });
  connect(clearAll, &QPushButton::clicked, this, [this] { OnSetAll(false); });
  connect(setPlayer, &QPushButton::clicked, this, [this] { OnSetPlayer(true); });
  connect(clearPlayer, &QPushButton::clicked, this, [this] { OnSetPlayer(false); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(players);
  layout->addWidget(list);
  layout->addLayout(buttons);

  if (const QString t = Text9(pageText_); !t.isEmpty()) {
    setWindowTitle(t);
    if (Sheet()) Sheet()->SetTabText(Sheet()->GetPageIndex(this), t);
  }
  player = 0;
  // setChecked does not send idClicked, so the first player's row is loaded by the call below.
  group->button(0)->setChecked(true);
  Load();
}

void TechPage::Load() {
  for (int i = 0; i < 64; ++i) {
    checks_[i] = Row(player)[i];
    Box(i)->setChecked(checks_[i] != 0);
  }
}

// Writes bytes 0 to 63 of the current row as 0 or 1, so any other nonzero value that Load met
// comes back as 1. Bytes from 64 on are not touched here.
void TechPage::Save() {
  for (int i = 0; i < 64; ++i) {
    checks_[i] = Box(i)->isChecked() ? 1 : 0;
    Row(player)[i] = static_cast<uint8_t>(checks_[i]);
  }
}

void TechPage::OnPlayer(int p) {
  Save();
  player = p;
  Load();
}

// Fills whole rows, with the types past the 64 boxes: 8 x 96 = 768 unit bytes or 8 x 74 = 592
// building bytes. Without the Load, the next Save would write the old ticks back.
void TechPage::OnSetAll(bool on) {
  std::memset(table, on ? 1 : 0, static_cast<size_t>(8 * width_));
  Load();
}

void TechPage::OnSetPlayer(bool on) {
  std::memset(Row(player), on ? 1 : 0, static_cast<size_t>(width_));
  Load();
}

bool TechPage::OnApply() {
  Save();
  return true;
}

// The base page works through table, which must point at this page's own array before Load or Save
// runs.
UnitTrigProUnits::UnitTrigProUnits() : TechPage(244, 96, kUnitCaptions, 805) { table = &units[0][0]; }

UnitTrigProBuildings::UnitTrigProBuildings() : TechPage(245, 74, kBuildingCaptions, 803) { table = &buildings[0][0]; }

CTriggerTech::CTriggerTech(const QString& caption, QWidget* parent, int firstPage)
    : PropertySheet(caption, parent, firstPage) {
  m_units.setWindowTitle(QStringLiteral("Units"));
  m_buildings.setWindowTitle(QStringLiteral("Buildings"));
  AddPage(&m_units);
  AddPage(&m_buildings);
}

CTriggerTech::~CTriggerTech() = default;

bool RunTriggerTech(QWidget* parent, const QString& caption, uint8_t units[8][96], uint8_t buildings[8][74]) {
  CTriggerTech sheet(caption, parent, 0);
  // Filled before DoModal, so the pages find the rows in place when they load. The sizes come from
  // the sheet's arrays, since the parameters are only pointers.
  std::memcpy(sheet.m_units.units, units, sizeof sheet.m_units.units);
  std::memcpy(sheet.m_buildings.buildings, buildings, sizeof sheet.m_buildings.buildings);
  if (sheet.DoModal() != CTriggerTech::kOk) return false;
  std::memcpy(units, sheet.m_units.units, sizeof sheet.m_units.units);
  std::memcpy(buildings, sheet.m_buildings.buildings, sizeof sheet.m_buildings.buildings);
  return true;
}
