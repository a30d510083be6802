/*
 * Edits the casting requirements of one magic kind at a time. OnInitDialog builds the controls
 * once the copy is open; LoadEntry then shows a record and StoreEntry gathers the controls into
 * one again, both working on copy_. The required upgrade is kept in upgrade_ beside its combo box,
 * because the box cannot show every value a record may hold.
 */
#include "landwright/scenario/pages/app/magic_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/record_names.h"

using namespace scenario_pages;

UnitProMagic::UnitProMagic() : OverrideListPage(224, gOverrides.magic) {}

void UnitProMagic::OnInitDialog() {
  if (!OpenCopy()) return;
  QGridLayout* grid = BuildHead(1194, QStringLiteral("&Restore defaults for all magic"),
                                QStringLiteral("&Enable user settings for all magic"), 8);
  grid->addWidget(NewCaption(this, 1207, QStringLiteral("Require MP to cast")), 3, 1);
  grid->addWidget(NewSpinEdit(this, 1171, 1187, 0, 9999999), 3, 2);
  grid->addWidget(NewCaption(this, 1206, QStringLiteral("Require HP to cast")), 4, 1);
  grid->addWidget(NewSpinEdit(this, 1172, 1186, 0, 9999999), 4, 2);
  grid->addWidget(NewCaption(this, 1210, QStringLiteral("Require upgrade to cast")), 5, 1);
  upgrades_ = NewCombo(this, 1000);
  // Filled before a record is shown, since LoadEntry checks the upgrade against count().
  upgrades_->addItems(UpgradeNames());
  grid->addWidget(upgrades_, 5, 2);
  QPushButton* none = NewButton(this, 1133, QStringLiteral("&None"));
  grid->addWidget(none, 5, 3);
  grid->addWidget(NewCaption(this, 1211, QStringLiteral("Require unit level to cast")), 6, 1);
  grid->addWidget(NewSpinEdit(this, 1173, 1212, 1, 9999999), 6, 2);
  AddReset(grid, 1257, 7, 1);
  // activated reports user choices only, so code that calls setCurrentIndex has to set upgrade_
  // itself, as the None button and LoadEntry do.
  connect(upgrades_, &QComboBox::activated, this, [this](int index) { upgrade_ = index; });
  connect(none, &QPushButton::clicked, this, [this] {
    upgrade_ = -1;
    upgrades_->setCurrentIndex(-1);
  });
  FillList(MagicNames());
  SetCaption(this, 1194, Text10(301));
  SetCaption(this, 1195, Text10(302));
  SetCaption(this, 1176, Text10(303));
  SetCaption(this, 1207, Text10(304));
  SetCaption(this, 1206, Text10(305));
  SetCaption(this, 1210, Text10(306));
  SetCaption(this, 1133, Text10(4));
  SetCaption(this, 1211, Text10(307));
  SetCaption(this, 1257, Text10(3));
}

void UnitProMagic::LoadEntry(int32_t n) {
  if (!copy_.Has(n)) return;
  const MagicEntryView v = MagicShowRecord(copy_.At(n));
  SetChecked(this, 1195, v.enabled);
  SetEditText(this, 1172, v.hpCost);
  SetEditText(this, 1171, v.mpCost);
  SetEditText(this, 1173, v.level);
  upgrade_ = v.upgrade;
  // An upgrade outside the names shows as no selection, yet upgrade_ keeps it. With 10 names,
  // upgrade 12 gives index -1 and is still stored as 12.
  upgrades_->setCurrentIndex(v.upgrade >= 0 && v.upgrade < upgrades_->count() ? v.upgrade : -1);
  UpdateControls();
}

// The numbers go over as typed text; MagicStoreRecord judges them and its result passes to the
// caller. The upgrade comes from upgrade_, not from the combo box.
RangedRead UnitProMagic::StoreEntry(int32_t n) {
  MagicEntryView v;
  v.enabled = ShownEnabled();
  v.hpCost = EditText(this, 1172);
  v.mpCost = EditText(this, 1171);
  v.level = EditText(this, 1173);
  v.upgrade = upgrade_;
  return MagicStoreRecord(v, copy_.At(n));
}

// The enable box 1195 is left out of the list, so it stays usable and the settings can be switched
// on again.
void UnitProMagic::UpdateControls() {
  EnableControls(this, {1207, 1176, 1171, 1187, 1206, 1172, 1186, 1210, 1000, 1133, 1211, 1173, 1212, 1257},
                 ShownEnabled());
  SetChecked(this, 1195, ShownEnabled());
}
