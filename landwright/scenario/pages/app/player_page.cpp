/*
 * Builds the player page, one row per slot with the user radio, name, tribe, controller and berry
 * count, and carries those values to and from the map. LoadFromBlock fills fields_ from the player
 * slots and map header and pushes it to the controls. ReadControls goes the other way, and
 * SaveToBlock stores the result only if every berry number was accepted. The slot index ties
 * everything together: it is the grid row less one, the radio's group id and the index into each
 * array of fields_.
 */
#include "landwright/scenario/pages/app/player_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/page_controls.h"

using namespace scenario_pages;

namespace {

// The radio and berry numbers do not run in slot order (slot 2 has berry edit 1037), so they need
// tables. Name, tribe and controller numbers are a base plus the slot: slot 3 has name edit 1244.
constexpr int kUserRadios[PLAYER_PAGE_SLOTS] = {1093, 1094, 1099, 1100, 1101, 1102, 1103, 1104};
const char* const kUserTexts[PLAYER_PAGE_SLOTS] = {"&1 Orange", "&2 Blue",  "&3 Red", "&4 Purple",
                                                   "&5 Brown",  "&6 Yellow", "&7 Mud", "&8 Teal"};
constexpr int kBerryEdits[PLAYER_PAGE_SLOTS] = {1038, 1039, 1037, 1041, 1042, 1043, 1044, 1045};
constexpr int kNameEdit = 1241, kTribeList = 1006, kControllerList = 1022;

}  // namespace

UnitProPlayer::UnitProPlayer() : PropertyPage(144) {}

void UnitProPlayer::OnInitDialog() {
  setWindowTitle(Text9(806));
  auto* grid = new QGridLayout(this);
  auto* users = new QButtonGroup(this);
  users->setObjectName(QStringLiteral("users"));
  grid->addWidget(NewCaption(this, 1334, QStringLiteral("User Player")), 0, 0);
  grid->addWidget(NewCaption(this, 1108, QStringLiteral("Name")), 0, 1);
  grid->addWidget(NewCaption(this, 1329, QStringLiteral("Tribe")), 0, 2);
  grid->addWidget(NewCaption(this, 1330, QStringLiteral("Controller")), 0, 3);
  grid->addWidget(NewCaption(this, 1331, QStringLiteral("Berry")), 0, 4);
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    QRadioButton* r = NewRadio(this, kUserRadios[i], QString::fromLatin1(kUserTexts[i]));
    // The slot becomes the button's id, so checkedId gives the user's slot directly, or -1 when no
    // radio is checked.
    users->addButton(r, i);
    grid->addWidget(r, 1 + i, 0);
    grid->addWidget(NewEdit(this, kNameEdit + i, PLAYER_NAME_SIZE), 1 + i, 1);
    QComboBox* tribe = NewCombo(this, kTribeList + i);
    tribe->addItems({QStringLiteral("Primitive"), QStringLiteral("Elf"), QStringLiteral("Tyrano"),
                     QStringLiteral("Demon"), QStringLiteral("Selectable")});
    grid->addWidget(tribe, 1 + i, 2);
    QComboBox* controller = NewCombo(this, kControllerList + i);
    controller->addItems({QStringLiteral("Human"), QStringLiteral("Computer")});
    grid->addWidget(controller, 1 + i, 3);
    QLineEdit* berry = NewEdit(this, kBerryEdits[i]);
    berry->setValidator(new QIntValidator(0, INT32_MAX, berry));
    grid->addWidget(berry, 1 + i, 4);
  }
  QPushButton* dup = NewButton(this, 1001, QStringLiteral("Dup &Bery"));
  grid->addWidget(dup, 9, 4);
  connect(dup, &QPushButton::clicked, this, [this] { OnDupBerry(); });
  LoadFromBlock();
  // Texts run from 342 in this order. Numbers 1332 and 1333 have no control here and are passed
  // over, but they hold their places so that 1001 gets text 349.
  const int captions[] = {1334, 1108, 1329, 1330, 1331, 1332, 1333, 1001};
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(342 + i));
  for (uint32_t i = 0; i < PLAYER_PAGE_SLOTS; ++i) SetCaption(this, kUserRadios[i], Text10(350 + i));
}

void UnitProPlayer::PushControls() {
  QButtonGroup* users = findChild<QButtonGroup*>(QStringLiteral("users"));
  // An exclusive group will not let its checked button be unchecked. Lifting that for the loop
  // allows the old choice to be cleared, even when userSlot matches no button.
  users->setExclusive(false);
  for (QAbstractButton* b : users->buttons()) b->setChecked(users->id(b) == fields_.userSlot);
  users->setExclusive(true);
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    SetEditText(this, kNameEdit + i, fields_.names[i]);
    qobject_cast<QComboBox*>(ControlOf(this, kTribeList + i))->setCurrentIndex(fields_.tribe[i]);
    qobject_cast<QComboBox*>(ControlOf(this, kControllerList + i))->setCurrentIndex(fields_.controller[i]);
    SetEditNumber(this, kBerryEdits[i], fields_.berry[i]);
  }
}

bool UnitProPlayer::ReadControls() {
  fields_.userSlot = findChild<QButtonGroup*>(QStringLiteral("users"))->checkedId();
  // All slots share one RangedRead, so a refusal is reported after the loop, when the fields of
  // every row have been read.
  RangedRead read;
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    fields_.names[i] = EditText(this, kNameEdit + i);
    fields_.tribe[i] = qobject_cast<QComboBox*>(ControlOf(this, kTribeList + i))->currentIndex();
    fields_.controller[i] = qobject_cast<QComboBox*>(ControlOf(this, kControllerList + i))->currentIndex();
    read.Read({kBerryEdits[i], 0, INT32_MAX}, EditText(this, kBerryEdits[i]), fields_.berry[i]);
  }
  ShowRefused(this, read);
  return read.ok;
}

void UnitProPlayer::LoadFromBlock() {
  PlayerPageLoadFromBlock(gPlayerSlots, gMapHeaderBlock, fields_);
  PushControls();
}

bool UnitProPlayer::SaveToBlock() {
  if (!ReadControls()) return false;
  PlayerPageSaveToBlock(fields_, gPlayerSlots, gMapHeaderBlock);
  return true;
}

bool UnitProPlayer::OnApply() { return SaveToBlock(); }

bool UnitProPlayer::OnKillActive() {
  // ReadControls writes fields_ as it goes, so a refused read would leave it partly changed. The
  // copy puts back the earlier values, while the controls keep what was typed.
  PlayerPageFields keep = fields_;
  const bool ok = ReadControls();
  if (ok) return true;
  fields_ = keep;
  return false;
}

void UnitProPlayer::OnDupBerry() {
  // Reading first brings the typed values into fields_; otherwise the push below would overwrite
  // unsaved edits in every row with older values.
  ReadControls();
  PlayerPageCopyBerry(fields_);
  PushControls();
}
