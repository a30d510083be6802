/*
 * Shows the map's weapon overrides as a list page with eight percents per weapon. OnInitDialog
 * builds the controls, LoadEntry fills them from copy_, and StoreEntry passes their texts to
 * WeaponStoreEntry, which reports a refused one. Labels, spin boxes and edits share one index,
 * which is also the percent's place in the entry.
 */
#include "landwright/scenario/pages/app/weapon_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/record_names.h"

using namespace scenario_pages;

namespace {

// Labels of the eight percents, in element order.
constexpr int kPercentLabels[WEAPON_PERCENT_COUNT] = {1227, 1228, 1229, 1230, 1231, 1215, 1216, 1217};
// The numbers follow no sequence, so a spin box must be looked up here by its index.
constexpr int kPercentSpins[WEAPON_PERCENT_COUNT] = {1109, 1110, 1111, 1226, 1113, 1219, 1221, 1108};
// Indexes 0 to 4 are the secondary group on the page, 5 to 7 the primary one.
const char* const kPercentTexts[WEAPON_PERCENT_COUNT] = {"Land unit",  "Building unit", "Fly unit",    "Sky unit",
                                                          "Water unit", "Small unit",    "Medium unit", "Large unit"};

}  // namespace

UnitProWeapon::UnitProWeapon() : OverrideListPage(223, gOverrides.weapons) {}

void UnitProWeapon::OnInitDialog() {
  if (!OpenCopy()) return;
  QGridLayout* grid = BuildHead(1163, QStringLiteral("&Restore defaults for all weapon"),
                                QStringLiteral("&Enable user settings"), 14);
  grid->addWidget(NewCaption(this, 1213, QStringLiteral("Primary demage advantage( + - %)")), 3, 1, 1, 2);
  int row = 4;
  // The primary group comes first on the page but last in the arrays, so the indexes are listed by
  // hand; screen order and stored order differ.
  for (int k : {5, 6, 7}) {
    grid->addWidget(NewLabel(this, kPercentLabels[k], QString::fromLatin1(kPercentTexts[k])), row, 1);
    grid->addWidget(NewSpinEdit(this, kWeaponPercentEdits[k], kPercentSpins[k], 0, WEAPON_PERCENT_MAX), row++, 2);
  }
  grid->addWidget(NewCaption(this, 1214, QStringLiteral("Secondary demage advantage( + - %)")), row++, 1, 1, 2);
  for (int k : {0, 1, 2, 3, 4}) {
    grid->addWidget(NewLabel(this, kPercentLabels[k], QString::fromLatin1(kPercentTexts[k])), row, 1);
    grid->addWidget(NewSpinEdit(this, kWeaponPercentEdits[k], kPercentSpins[k], 0, WEAPON_PERCENT_MAX), row++, 2);
  }
  grid->addWidget(NewLabel(this, 1232, QStringLiteral("* Secondary demage source is primary demage result value.")),
                  row++, 1, 1, 2);
  AddReset(grid, 1098, row, 1);
  FillList(WeaponNames());
  // Position i takes text item 362 + i: 1215, at index 4, gets item 366.
  const int captions[] = {1163, 1195, 1176, 1213, 1215, 1216, 1217, 1214, 1227, 1228, 1229, 1230, 1231, 1232, 1098};
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(362 + i));
}

void UnitProWeapon::LoadEntry(int32_t n) {
  if (!copy_.Has(n)) return;
  const WeaponEntryView v = WeaponLoadEntry(copy_.At(n));
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k) SetEditText(this, kWeaponPercentEdits[k], v.percents[k]);
  UpdateControls();
}

// `n` must be an entry of copy_; unlike LoadEntry, this does not test it.
RangedRead UnitProWeapon::StoreEntry(int32_t n) {
  WeaponEntryView v;
  v.enabled = ShownEnabled();
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k) v.percents[k] = EditText(this, kWeaponPercentEdits[k]);
  return WeaponStoreEntry(v, copy_.At(n));
}

void UnitProWeapon::UpdateControls() {
  const bool on = ShownEnabled();
  SetChecked(this, 1195, on);
  // The check box 1195 is not listed, so it stays usable while the rest is disabled.
  EnableControls(this, {1176, 1213, 1214, 1215, 1216, 1217, 1227, 1228, 1229, 1230, 1231, 1232, 1098}, on);
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k) EnableControls(this, {kWeaponPercentEdits[k], kPercentSpins[k]}, on);
}
