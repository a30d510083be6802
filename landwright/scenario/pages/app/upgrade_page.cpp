/*
 * Shows the map's upgrade overrides as a list page and edits one upgrade's formulas in a detail
 * dialog. LoadEntry and StoreEntry carry an entry between the page's copy_ and the controls as
 * texts. OnDetail stores the shown entry first, hands a local record to the dialog and puts it
 * back into copy_ after OK. Inside, the dialog edits a second copy, which each preview fills from
 * the controls and OnOK writes to the caller's record. Nothing in these methods writes to
 * gOverrides directly.
 */
#include "landwright/scenario/pages/app/upgrade_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/record_names.h"
#include "platform/appkit/qt_text.h"

using namespace scenario_pages;

// When no call is set, OnDetail runs the dialog itself with exec().
NarrowEntry<int(CUpgradeDetailDialog& dialog)> gRunUpgradeDetail;

namespace {

constexpr int kUpgradeName = 1197, kUpgradeDescription = 1165;

// The index is the kind that the detail view carries to and from the record, so the order is part
// of the data.
const char* const kKindItems[UPGRADE_KIND_CHOICES] = {
    "0 - 증가하지 않음", "1 - 최초값 + [값1] * (단계-1)", "2 - 최초값 + [값1] * (단계-1) + [값2]",
    "3 - 최초값 + [값1] * ((단계-1) / [값2])", "4 - 최초값 + [값1] * (단계-1) + [값2] ! (단계-1)", "5 - 추가중", ""};
// Indexed like kUpgradeFormulaRows: text k names formula k, and index 8 is VP.
const char* const kRowLabels[UPGRADE_FORMULA_COUNT] = {
    "시간", "베리", "먹거리", "물", "HP", "MP", "OP", "DP", "VP", "공격속도", "공격거리", "이동속도", "시야",
    "싣기량", "채취량", "특수", "디텍기능", "은폐기능", "예비1", "예비2", "예비3", "예비4"};

}  // namespace

UnitProUpgrade::UnitProUpgrade() : OverrideListPage(222, gOverrides.upgrades) {}

// Builds nothing when the copy cannot be opened. The numbers given to the controls here are the
// ones that LoadEntry, StoreEntry and UpdateControls look them up by.
void UnitProUpgrade::OnInitDialog() {
  if (!OpenCopy()) return;
  QGridLayout* grid = BuildHead(1194, QStringLiteral("&Restore defaults for all upgrade"),
                                QStringLiteral("&Enable user settings"), 12);
  grid->addWidget(NewCaption(this, 1182, QStringLiteral("Name")), 3, 1);
  grid->addWidget(NewEdit(this, kUpgradeName, UPGRADE_NAME_MAX), 3, 2, 1, 3);
  grid->addWidget(NewCaption(this, 1196, QStringLiteral("Description")), 4, 1);
  grid->addWidget(NewEdit(this, kUpgradeDescription, UPGRADE_NAME_MAX), 4, 2, 1, 3);
  grid->addWidget(NewCaption(this, 1198, QStringLiteral("Max upgrade level")), 5, 1);
  grid->addWidget(NewSpinEdit(this, 1199, 1200, 0, UPGRADE_PAGE_MAX), 5, 2);
  grid->addWidget(NewLabel(this, 1255, QStringLiteral("0 = Disable all")), 5, 3);
  grid->addWidget(NewCaption(this, 1201, QStringLiteral("Start Upgrade level of each players")), 6, 1, 1, 3);
  grid->addWidget(NewLabel(this, 1205, QStringLiteral("0 = Disable")), 6, 4);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) {
    // Two players share a row: p = 3 gives row 8 and column 3, with its spin box in column 4. Rows
    // 7 to 10 hold eight players before the detail button in row 11.
    const int row = 7 + p / 2, column = 1 + p % 2 * 2;
    grid->addWidget(NewLabel(this, 1247 + p, QString::number(p + 1)), row, column);
    grid->addWidget(NewSpinEdit(this, kUpgradeStartEdits[p], 1106 + p, 0, UPGRADE_PAGE_MAX), row, column + 1);
  }
  QPushButton* detail = NewButton(this, 1133, QStringLiteral("&Set detail settings"));
  grid->addWidget(detail, 11, 1, 1, 2);
  AddReset(grid, 1258, 11, 3);
  connect(detail, &QPushButton::clicked, this, [this] { OnDetail(); });
  FillList(UpgradeNames());
  // Texts go by position, from item 442 on: 1194 takes 442 and 1258, at index 6, takes 448.
  const int captions[] = {1194, 1195, 1176, 1182, 1196, 1133, 1258, 1198, 1201};
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(442 + i));
}

// An index outside the copy leaves the controls as they are. UpdateControls comes last, so that
// the enabled state matches the entry now shown.
void UnitProUpgrade::LoadEntry(int32_t n) {
  if (!copy_.Has(n)) return;
  const UpgradeEntryView v = UpgradeLoadEntry(copy_.At(n));
  SetEditText(this, kUpgradeName, v.name);
  SetEditText(this, kUpgradeDescription, v.description);
  SetEditText(this, 1199, v.maxLevel);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) SetEditText(this, kUpgradeStartEdits[p], v.startLevels[p]);
  UpdateControls();
}

// Gathers the texts unchecked and leaves the checks to UpgradeStoreEntry, whose result names a
// refused field. `n` must be an entry of copy_, as it is not tested here.
RangedRead UnitProUpgrade::StoreEntry(int32_t n) {
  UpgradeEntryView v;
  v.enabled = ShownEnabled();
  v.name = EditText(this, kUpgradeName);
  v.description = EditText(this, kUpgradeDescription);
  v.maxLevel = EditText(this, 1199);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) v.startLevels[p] = EditText(this, kUpgradeStartEdits[p]);
  return UpgradeStoreEntry(v, copy_.At(n));
}

void UnitProUpgrade::UpdateControls() {
  const bool on = ShownEnabled();
  SetChecked(this, 1195, on);
  // The check box 1195 is left out of the list, so an entry that was switched off can be switched
  // on again.
  EnableControls(this, {1176, 1182, 1196, 1198, 1201, kUpgradeName, kUpgradeDescription, 1199, 1200, 1255, 1205, 1133, 1258},
                 on);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) EnableControls(this, {1247 + p, kUpgradeStartEdits[p], 1106 + p}, on);
}

void UnitProUpgrade::OnDetail() {
  // Storing first puts the page's pending edits into copy_; without it the dialog would start from
  // older values and the LoadEntry below would overwrite what was typed. A refused field stops
  // here and no dialog opens.
  if (!copy_.Has(shown_) || !StoreShown()) return;
  // A local record, so that Cancel leaves copy_ untouched.
  UpgradeRecord record = copy_.At(shown_).record;
  CUpgradeDetailDialog dialog(record, this);
  const int result = gRunUpgradeDetail.call ? gRunUpgradeDetail(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  // Replaces just the record part of the entry; its other members stay as StoreShown left them.
  copy_.At(shown_).record = record;
  LoadEntry(shown_);
}

// Holds a reference to the caller's record, which must outlive the dialog, and works on its own
// copy_. The controls are filled before initialised_ is set, and the preview is then run once by
// hand, for step 1, the lowest value of the spin box.
CUpgradeDetailDialog::CUpgradeDetailDialog(UpgradeRecord& record, QWidget* parent)
    : QDialog(parent), record_(record), copy_(record) {
  setObjectName(QStringLiteral("237"));
  setWindowTitle(Text9(812));
  Build();
  const UpgradeDetailView v = UpgradeDetailLoad(copy_);
  SetEditText(this, 1300, v.name);
  SetEditText(this, 1301, v.description);
  SetEditText(this, 1391, v.hotkey);
  SetEditText(this, 1390, v.maxLevel);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const UpgradeFormulaRow& row = kUpgradeFormulaRows[k];
    SetEditText(this, row.initial, v.initial[k]);
    SetEditText(this, row.value1, v.value1[k]);
    SetEditText(this, row.value2, v.value2[k]);
    qobject_cast<QComboBox*>(ControlOf(this, row.kind))->setCurrentIndex(v.kind[k]);
  }
  initialised_ = true;
  UpdatePreview();
  // Matched by position with items from 761 on: 1388 stands at index 20 and takes item 781, so the
  // list must keep its order.
  const int labels[] = {1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1362, 1363, 1364, 1365, 1366,
                        1367, 1368, 1369, 1370, 1371, 1372, 1388, 1373, 1374, 1375, 1376, 1377, 1378, 1379};
  for (uint32_t i = 0; i < std::size(labels); ++i) SetCaption(this, labels[i], Text10(761 + i));
  SetCaption(this, 1, Text10(1));
  SetCaption(this, 2, Text10(2));
}

// Lays out the head fields, then one row per formula from grid row 5 on, with the column titles in
// row 4.
void CUpgradeDetailDialog::Build() {
  auto* grid = new QGridLayout(this);
  grid->addWidget(NewLabel(this, 1353, QString::fromUtf8("이름")), 0, 0);
  grid->addWidget(NewEdit(this, 1300, UPGRADE_NAME_MAX), 0, 1, 1, 3);
  grid->addWidget(NewLabel(this, 1354, QString::fromUtf8("설명")), 1, 0);
  grid->addWidget(NewEdit(this, 1301, UPGRADE_NAME_MAX), 1, 1, 1, 3);
  grid->addWidget(NewLabel(this, 1356, QString::fromUtf8("최고단계")), 2, 0);
  grid->addWidget(NewEdit(this, 1390), 2, 1);
  grid->addWidget(NewLabel(this, 1359, QString::fromUtf8("단축 키")), 2, 2);
  QLineEdit* hotkey = NewEdit(this, 1391, 1);
  // The hotkey can be seen but not edited; ReadView still reads it, so it goes back with the other
  // fields.
  hotkey->setEnabled(false);
  grid->addWidget(hotkey, 2, 3);
  grid->addWidget(NewLabel(this, 1358, QString::fromUtf8("해당단계")), 3, 0);
  auto* step = new QSpinBox(this);
  plat::appkit::SetControlId(step, 1442);
  step->setRange(1, 999999);
  // ReadView reads the step as text from this inner edit, so it needs its own number.
  plat::appkit::SetControlId(step->findChild<QLineEdit*>(), 1024);
  grid->addWidget(step, 3, 1);
  grid->addWidget(NewLabel(this, 1355, QString::fromUtf8("특성 세팅")), 4, 0);
  grid->addWidget(NewLabel(this, 1357, QString::fromUtf8("최초")), 4, 1);
  grid->addWidget(NewLabel(this, 1360, QString::fromUtf8("증가되는 방법 결정")), 4, 3);
  grid->addWidget(NewLabel(this, 1361, QString::fromUtf8("값1")), 4, 4);
  grid->addWidget(NewLabel(this, 1362, QString::fromUtf8("값2")), 4, 5);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const UpgradeFormulaRow& r = kUpgradeFormulaRows[k];
    // A row without a label number gets a plain label that cannot be addressed later.
    auto* label = r.label ? NewLabel(this, r.label, QString::fromUtf8(kRowLabels[k])) : new QLabel(QString::fromUtf8(kRowLabels[k]), this);
    QLineEdit* atStep = NewEdit(this, r.atStep);
    atStep->setReadOnly(true);
    QComboBox* kind = NewCombo(this, r.kind);
    for (const char* item : kKindItems) kind->addItem(QString::fromUtf8(item));
    QWidget* row[] = {label, NewEdit(this, r.initial), atStep, kind, NewEdit(this, r.value1), NewEdit(this, r.value2)};
    for (int c = 0; c < 6; ++c) {
      grid->addWidget(row[c], 5 + k, c);
      if (!r.shown) row[c]->hide();
      // Rows that are not shown are still created, because loading and reading go through every
      // formula. They are disabled as well, except VP at index 8, which is hidden but stays
      // enabled.
      if (!r.shown && k != 8) row[c]->setEnabled(false);
    }
  }
  QDialogButtonBox* buttons = NewOkCancel(this);
  grid->addWidget(buttons, 5 + UPGRADE_FORMULA_COUNT, 0, 1, 6);
  // The step is the only input connected, so a changed formula shows its effect when the step next
  // changes.
  connect(step, &QSpinBox::textChanged, this, [this] {
    if (initialised_) UpdatePreview();
  });
}

// Takes the texts as typed, without any check; ranges are judged later by UpgradeDetailStore. A
// combo box with no choice gives a kind of -1.
UpgradeDetailView CUpgradeDetailDialog::ReadView() const {
  UpgradeDetailView v;
  v.name = EditText(this, 1300);
  v.description = EditText(this, 1301);
  v.hotkey = EditText(this, 1391);
  v.maxLevel = EditText(this, 1390);
  v.step = EditText(this, 1024);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const UpgradeFormulaRow& row = kUpgradeFormulaRows[k];
    v.initial[k] = EditText(this, row.initial);
    v.value1[k] = EditText(this, row.value1);
    v.value2[k] = EditText(this, row.value2);
    v.kind[k] = qobject_cast<QComboBox*>(ControlOf(this, row.kind))->currentIndex();
  }
  return v;
}

// Stores the controls into copy_ so that the formulas can be worked out from a record. This may
// change copy_ even if the user cancels later, which does no harm as record_ is written by OnOK
// alone.
void CUpgradeDetailDialog::UpdatePreview() {
  const UpgradeDetailView v = ReadView();
  RangedRead read = UpgradeDetailStore(v, copy_);
  int32_t step = 1;
  // The step joins the same result as the fields, so one test covers both; on a refusal the old
  // figures stay and no message appears.
  read.Read(kUpgradeDetailStep, v.step, step);
  if (!read.ok) return;
  int32_t values[UPGRADE_FORMULA_COUNT];
  UpgradeDetailPreview(copy_, step, values);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) SetEditNumber(this, kUpgradeFormulaRows[k].atStep, values[k]);
}

// Reads the controls again, because edits made since the last preview are not in copy_ yet. The
// step is checked too, although it is not part of the record, so a bad step keeps the dialog open.
void CUpgradeDetailDialog::OnOK() {
  const UpgradeDetailView v = ReadView();
  RangedRead read = UpgradeDetailStore(v, copy_);
  int32_t step = 1;
  read.Read(kUpgradeDetailStep, v.step, step);
  if (!read.ok) {
    ShowRefused(this, read);
    return;
  }
  record_ = copy_;
  // Calls the base class, since the dialog's own accept() leads back here.
  QDialog::accept();
}
