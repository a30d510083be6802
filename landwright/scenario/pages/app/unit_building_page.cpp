/*
 * Edits the unit override table through a copy owned by the page. Choosing a tree item stores the
 * controls into the entry being left and loads the chosen one, and OnApply writes the copy back to
 * gOverrides.units. shown_ ties the controls to an entry and is -1 when there is none, so it must
 * change only after the old entry is stored. The enabled flag lives in the copied entry, and
 * UpdateControls sets the other controls by it. Restoring, resetting and level-up also change the
 * copy alone, so they too wait for OnApply.
 */
#include "landwright/scenario/pages/app/unit_building_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/override_list_page.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "landwright/scenario/pages/app/record_names.h"
#include "landwright/scenario/pages/app/unit_level_up_dlg.h"

using namespace scenario_pages;

// While this is unset, OnSetLevelUp runs the real dialog.
NarrowEntry<bool(QWidget* parent, UnitOverride& record)> gRunUnitLevelUp;

namespace {

constexpr int kEnable = 1175, kName = 1197;
const char* const kValueLabels[UNIT_VALUE_COUNT] = {"&HP", "&MP", "&OP", "&DP", "&Time", "&Berry", "&Food"};
// The 0 means no control id: that label becomes a plain QLabel.
constexpr int kValueLabelIds[UNIT_VALUE_COUNT] = {1206, 1207, 1208, 1209, 1192, 1193, 0};
constexpr int kValueSpins[UNIT_VALUE_COUNT] = {1186, 1187, 1188, 1189, 1190, 1191, 1112};
constexpr int32_t kSpinMax = 999999;

void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<UnitTreeNode>& nodes) {
  for (const UnitTreeNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    // A number below -1 is a group whose text number is negated, so -81 shows text 81. Others are
    // unit types, and UnitTypeName gives an empty string for -1.
    item->setText(0, n.number < -1 ? Text9(static_cast<uint32_t>(-n.number)) : UnitTypeName(n.number));
    item->setData(0, Qt::UserRole, n.number);
    AddNodes(item, tree, n.children);
  }
}

}  // namespace

UnitProUnitBuilding::UnitProUnitBuilding() : PropertyPage(221) {}

void UnitProUnitBuilding::OnInitDialog() {
  // Without a copy no controls are built, and OnApply then only reports it.
  if (!copy_.Open(gOverrides.units)) return;
  auto* grid = new QGridLayout(this);
  tree_ = new QTreeWidget(this);
  plat::appkit::SetControlId(tree_, 1161);
  tree_->setHeaderHidden(true);
  AddNodes(nullptr, tree_, UnitTypeTreeBuild());
  grid->addWidget(tree_, 0, 0, 14, 1);
  QPushButton* restore = NewButton(this, 1194, QStringLiteral("Restore defaults for all units"));
  QCheckBox* enable = NewCheck(this, kEnable, QStringLiteral("&Enable user settings"));
  enable->setEnabled(false);
  grid->addWidget(restore, 0, 1, 1, 4);
  grid->addWidget(enable, 1, 1, 1, 4);
  grid->addWidget(NewCaption(this, 1176, QStringLiteral("User settings")), 2, 1, 1, 4);
  grid->addWidget(NewCaption(this, 1182, QStringLiteral("&Name")), 3, 1);
  grid->addWidget(NewEdit(this, kName, UNIT_NAME_MAX), 3, 2, 1, 3);
  grid->addWidget(NewCaption(this, 1183, QStringLiteral("Points")), 4, 1, 1, 2);
  grid->addWidget(NewCaption(this, 1184, QStringLiteral("Build costs")), 4, 3, 1, 2);
  for (int k = 0; k < UNIT_VALUE_COUNT; ++k) {
    // The first four values fill the left column and the rest the right one: k = 5 lands in row 6,
    // column 3.
    const int row = 5 + (k < 4 ? k : k - 4), column = k < 4 ? 1 : 3;
    QLabel* label = kValueLabelIds[k] ? NewLabel(this, kValueLabelIds[k], QString::fromLatin1(kValueLabels[k]))
                                      : new QLabel(QString::fromLatin1(kValueLabels[k]), this);
    QWidget* edit = NewSpinEdit(this, kUnitValueEdits[k], kValueSpins[k], 0, kSpinMax);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    // Food is hidden but its edit must exist, because LoadEntry and StoreEntry go through all the
    // values and carry it along unchanged.
    if (k == 6) {
      label->hide();
      edit->hide();
      edit->setEnabled(false);
    }
  }
  grid->addWidget(NewCaption(this, 1233, QStringLiteral("Buildable players")), 9, 1, 1, 4);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p)
    grid->addWidget(NewCheck(this, kUnitBuildableBoxes[p], QStringLiteral("&%1").arg(p + 1)), 10 + p / 4, 1 + p % 4);
  QPushButton* levelUp = NewButton(this, 1135, QStringLiteral("&Set level Up"));
  QPushButton* reset = NewButton(this, 1256, QStringLiteral("&Reset"));
  grid->addWidget(levelUp, 12, 1, 1, 2);
  grid->addWidget(reset, 12, 3, 1, 2);
  connect(tree_, &QTreeWidget::currentItemChanged, this, &UnitProUnitBuilding::OnSelChange);
  // clicked comes from a user's click and not from setChecked, so UpdateControls can set the box
  // without toggling the entry again.
  connect(enable, &QCheckBox::clicked, this, [this] {
    copy_.ToggleEnabled(shown_);
    UpdateControls();
  });
  // Loads without storing first, so text typed but not yet stored is dropped.
  connect(restore, &QPushButton::clicked, this, [this] {
    copy_.RestoreAll(gOverrides.units);
    LoadEntry(shown_);
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    copy_.ResetEntry(gOverrides.units, shown_);
    LoadEntry(shown_);
  });
  connect(levelUp, &QPushButton::clicked, this, [this] { OnSetLevelUp(); });
  UpdateControls();
  // The order matters: caption i takes text 501 + i, from 501 for control 1194 to 509 for control
  // 1256.
  const int captions[] = {1194, 1175, 1176, 1182, 1183, 1184, 1233, 1135, 1256};
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(501 + i));
}

bool UnitProUnitBuilding::Select(int32_t number) {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == number) {
      // Makes OnSelChange run, so the entry shown until now is stored first. True means that the
      // item was found.
      tree_->setCurrentItem(*it);
      tree_->scrollToItem(*it);
      return true;
    }
  }
  return false;
}

void UnitProUnitBuilding::OnSelChange(QTreeWidgetItem* item, QTreeWidgetItem* previous) {
  if (!item) return;
  const int32_t n = item->data(0, Qt::UserRole).toInt();
  if (copy_.Has(shown_)) {
    const RangedRead read = StoreEntry(shown_);
    if (!read.ok) {
      // Going back to the previous item would otherwise run this handler again and refuse the same
      // values a second time. shown_ still names the old entry, so the controls and the selection
      // agree.
      QSignalBlocker block(tree_);
      tree_->setCurrentItem(previous);
      ShowRefused(this, read);
      return;
    }
  }
  LoadEntry(n);
}

void UnitProUnitBuilding::LoadEntry(int32_t n) {
  auto* enable = qobject_cast<QCheckBox*>(ControlOf(this, kEnable));
  // Group items have no entry. With shown_ at -1, later stores are skipped until a unit type is
  // chosen.
  if (!copy_.Has(n)) {
    shown_ = -1;
    enable->setEnabled(false);
    enable->setChecked(false);
    UpdateControls();
    return;
  }
  // Set before UpdateControls, which finds the enabled flag through shown_.
  shown_ = n;
  const UnitEntryView v = UnitLoadEntry(copy_.At(n));
  enable->setChecked(v.enabled);
  SetEditText(this, kName, v.name);
  for (int k = 0; k < UNIT_VALUE_COUNT; ++k) SetEditText(this, kUnitValueEdits[k], v.values[k]);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) SetChecked(this, kUnitBuildableBoxes[p], v.buildable[p]);
  enable->setEnabled(true);
  UpdateControls();
}

RangedRead UnitProUnitBuilding::StoreEntry(int32_t n) {
  if (!copy_.Has(n)) return {};
  UnitEntryView v;
  // Taken from the entry, not the check box, since a click has already toggled it there.
  v.enabled = ShownEnabled();
  v.name = EditText(this, kName);
  for (int k = 0; k < UNIT_VALUE_COUNT; ++k) v.values[k] = EditText(this, kUnitValueEdits[k]);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) v.buildable[p] = IsChecked(this, kUnitBuildableBoxes[p]);
  return UnitStoreEntry(v, copy_.At(n));
}

void UnitProUnitBuilding::UpdateControls() {
  const bool on = ShownEnabled();
  SetChecked(this, kEnable, on);
  EnableControls(this, {1176, 1182, 1183, 1184, 1233, kName, 1172, 1186, 1171, 1187, 1179, 1188, 1180, 1189, 1244,
                        1190, 1181, 1191, 1206, 1207, 1208, 1209, 1192, 1193, 1135, 1256},
                 on);
  for (int box : kUnitBuildableBoxes) EnableControls(this, {box}, on);
}

void UnitProUnitBuilding::OnSetLevelUp() {
  if (!copy_.Has(shown_)) return;
  // A reference into the page's copy, so the dialog's changes reach the overrides only with
  // OnApply.
  UnitOverride& entry = copy_.At(shown_);
  if (gRunUnitLevelUp.call) {
    gRunUnitLevelUp(this, entry);
    return;
  }
  RunLevelUpDialog(nullptr, LandwrightLevelUpLayout(Text9, Text10), entry);
}

bool UnitProUnitBuilding::OnKillActive() {
  const RangedRead read = StoreEntry(shown_);
  ShowRefused(this, read);
  return read.ok;
}

bool UnitProUnitBuilding::OnApply() {
  if (!copy_.Valid()) {
    plat::appkit::Prompts().Message(this, PageWithoutCopyText());
    // True lets the sheet close even though this page had nothing to write.
    return true;
  }
  // The shown entry is still only in the controls; it must be stored before the copy is applied,
  // and a refused value keeps the overrides untouched.
  if (!OnKillActive()) return false;
  copy_.Apply(gOverrides.units);
  return true;
}
