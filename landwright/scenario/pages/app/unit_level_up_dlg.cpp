/*
 * Edits the level-up fields of one record in a modal dialog and shows what a chosen level gives.
 * Controls are found by number, and the tables below tie the array fields of LevelUpFields to them
 * by index. RunOn takes the fields out of a record; the constructor then builds the controls,
 * loads them and shows a first preview. After that a changed input runs through ReadFields into a
 * scratch copy, then LevelUpPreviewAt and ShowPreview. OnOK reads the same way but writes record_
 * if nothing was refused, and RunOn stores the result into the record.
 */
#include "landwright/scenario/pages/app/unit_level_up_dlg.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "landwright/scenario/pages/app/page_controls.h"
#include "platform/records/packed.h"

using namespace scenario_pages;

namespace {

// Sliders of the shares in the fields' order HP, MP, OP, DP, VP.
constexpr int kShareSliders[LEVEL_UP_SHARE_COUNT] = {1076, 1077, 1078, 1079, 1080};
constexpr int kShareTexts[LEVEL_UP_SHARE_COUNT] = {1487, 1488, 1489, 1490, 1491};
// Read-only outputs, so the connect loop in Build passes them over.
constexpr int kPointEdits[LEVEL_UP_SHARE_COUNT] = {1276, 1277, 1278, 1279, 1307};
constexpr int kStepEdits[LEVEL_UP_STEP_COUNT] = {1496, 1497, 1498, 1499, 1308, 1309};
// Cap k belongs to step k + 1: edit 1500 stands beside step edit 1497, and step 0 has no cap.
constexpr int kCapEdits[LEVEL_UP_CAP_COUNT] = {1500, 1501, 1502, 1317, 1318};
constexpr int kStepResults[LEVEL_UP_STEP_COUNT] = {1311, 1312, 1316, 1319, 1320, 1321};
constexpr int kFormulaKind = 1511, kFormulaEdits[3] = {1512, 1513, 1514};
constexpr int kHpGain = 1398, kMpGain = 1399, kExpStep = 1474, kExpBase = 1471;
// The spin box and the line edit inside it carry separate numbers: the level is read as text from
// the edit, while changes are heard from the spin box.
constexpr int kLevelEdit = 1280, kLevelSpin = 1503;
constexpr int kExpNeeded = 1495, kExpAccumulated = 1472, kFormulaValue = 1397;
// Bounds for the fields that may hold any int32_t, negative values included.
constexpr int64_t kAnyLow = INT32_MIN, kAnyHigh = INT32_MAX;

// An item's index is the value kept in formulaKind, so items must not be reordered.
const char* const kKindItems[] = {
    "0 - (레벨)", "1 - 기본값 + [값1] * (레벨-1)", "2 - 기본값 + [값1] * (레벨-1) + [값2]",
    "3 - 기본값 + [값1] * ((레벨-1) / [값2])", "4 - 기본값 + [값1] * (레벨-1) + [값2] ! (레벨-1)", "5 - 추가중"};

// The labels and their design-time texts, replaced in landwright by items
// 801 on of text table 10.
struct LabelText {
  int control;
  const char* text;
};
// The position decides which text replaces a label, not the control number: 1388 stands at index
// 20 and takes item 821, between 1372 (820) and 1373 (822). A new row in the middle would shift
// the texts of all rows after it.
const LabelText kLabels[] = {
    {1353, "이름"}, {1354, "레벨업 필요 경험치 조절"}, {1355, "기본요구"}, {1356, "해당 레벨"}, {1357, "증폭값"},
    {1358, "레벨업 필요 경험치"}, {1359, "해당 레벨 되기까지 누적된 경험치(확인용)"},
    {1360, "1 레벨 증가시 속성값 증가, 분배 하기"}, {1361, "증가값 구하기"}, {1362, "증가값 공식 결정"},
    {1363, "기본값"}, {1364, "값1"}, {1365, "값2"}, {1366, "해당 레벨에 증가된값"}, {1367, "증가값 분배 하기"},
    {1368, "증가값 분배율(%)"}, {1369, "증폭율(%)"}, {1370, "증가된 포인터"}, {1371, "HP"}, {1372, "MP"},
    {1388, "OP"}, {1373, "DP"}, {1374, "VP"}, {1375, "1 레벨 증가시 향상되는 값 지정"}, {1376, "공격속도 (%)"},
    {1377, "공격거리 (Pixel)"}, {1378, "이동속도 (Pixel/8)"}, {1379, "시야 (Pixel)"},
    {1380, "마법 공격력 증가 (%)"}, {1381, "독효과 증가 (%)"}, {1382, "최대값"}};

// Searches the table in order; a number that is not in it gives an empty string.
QString Label(int control) {
  for (const LabelText& l : kLabels)
    if (l.control == control) return QString::fromUtf8(l.text);
  return {};
}

}  // namespace

// Both functions must be set together: the constructor tests text9 alone, and ReplaceTexts then
// calls text10 as well, which throws if it is empty.
LevelUpLayout LandwrightLevelUpLayout(std::function<QString(uint32_t)> text9, std::function<QString(uint32_t)> text10) {
  return {233, 1108, QStringLiteral("Set Level Up"), std::move(text9), std::move(text10)};
}

// With both functions empty the constructor skips ReplaceTexts, so the texts from kLabels stay.
LevelUpLayout RostermillLevelUpLayout() { return {147, 1460, QString::fromUtf8("유닛 레벨업 지정"), {}, {}}; }

// Keeps a reference to `fields`, which must outlive the dialog. The order matters: LoadFields
// looks up controls that Build made, and it blocks their signals, so the first preview has to be
// asked for explicitly. Captions are replaced last, over the texts Build gave them.
CUnitLevelUpDlg::CUnitLevelUpDlg(const LevelUpLayout& layout, LevelUpFields& fields, const std::string& name,
                                 QWidget* parent, std::optional<uint32_t> seed)
    : QDialog(parent),
      layout_(layout),
      record_(fields),
      name_(name),
      random_(seed.value_or(static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch()))) {
  setObjectName(QString::number(layout.templateId));
  setWindowTitle(layout.caption);
  Build();
  LoadFields();
  UpdatePreview();
  initialised_ = true;
  if (layout_.text9) ReplaceTexts();
}

// Creates the controls row by row, marks the outputs read-only and only then connects the inputs.
// Controls that are hidden are still created, because LoadFields and ReadFields go through all
// indexes and would otherwise find nothing there.
void CUnitLevelUpDlg::Build() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Places a label and its control side by side without advancing `row`, so a second call with
  // column 2 fills the right half of the same row.
  auto labelled = [&](int label, QWidget* w, int column = 0) {
    grid->addWidget(NewLabel(this, label, Label(label)), row, column);
    grid->addWidget(w, row, column + 1);
  };
  QLineEdit* name = NewEdit(this, layout_.nameControl);
  name->setReadOnly(true);
  labelled(1353, name);
  ++row;
  grid->addWidget(NewLabel(this, 1354, Label(1354)), row++, 0, 1, 4);
  labelled(1355, NewEdit(this, kExpBase));
  labelled(1357, NewEdit(this, kExpStep), 2);
  ++row;
  auto* spin = new QSpinBox(this);
  plat::appkit::SetControlId(spin, kLevelSpin);
  spin->setRange(1, 999999);
  // The inner edit needs a number of its own, as ReadFields fetches the level's text by
  // kLevelEdit.
  plat::appkit::SetControlId(spin->findChild<QLineEdit*>(), kLevelEdit);
  labelled(1356, spin);
  QLineEdit* needed = NewEdit(this, kExpNeeded);
  labelled(1358, needed, 2);
  ++row;
  QLineEdit* accumulated = NewEdit(this, kExpAccumulated);
  labelled(1359, accumulated);
  ++row;
  grid->addWidget(NewLabel(this, 1360, Label(1360)), row++, 0, 1, 4);
  auto* kind = NewCombo(this, kFormulaKind);
  for (const char* item : kKindItems) kind->addItem(QString::fromUtf8(item));
  labelled(1362, kind);
  QLineEdit* formulaValue = NewEdit(this, kFormulaValue);
  labelled(1366, formulaValue, 2);
  ++row;
  labelled(1363, NewEdit(this, kFormulaEdits[0]));
  labelled(1364, NewEdit(this, kFormulaEdits[1]), 2);
  ++row;
  labelled(1365, NewEdit(this, kFormulaEdits[2]));
  ++row;
  grid->addWidget(NewLabel(this, 1368, Label(1368)), row, 1);
  grid->addWidget(NewLabel(this, 1369, Label(1369)), row, 2);
  grid->addWidget(NewLabel(this, 1370, Label(1370)), row++, 3);
  const int shareLabels[LEVEL_UP_SHARE_COUNT] = {1371, 1372, 1388, 1373, 1374};
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    plat::appkit::SetControlId(slider, kShareSliders[k]);
    slider->setRange(0, LEVEL_UP_SHARE_MAX);
    sliders_[k] = slider;
    auto* label = NewLabel(this, shareLabels[k], Label(shareLabels[k]));
    auto* shareText = NewLabel(this, kShareTexts[k], QStringLiteral("0"));
    // Only HP and MP have an editable gain percent; the other shares show a fixed 100 that is
    // never read back.
    QWidget* gain = k == kShareHp   ? static_cast<QWidget*>(NewEdit(this, kHpGain))
                    : k == kShareMp ? static_cast<QWidget*>(NewEdit(this, kMpGain))
                                    : static_cast<QWidget*>(new QLabel(QStringLiteral("100"), this));
    QLineEdit* points = NewEdit(this, kPointEdits[k]);
    points->setReadOnly(true);
    grid->addWidget(label, row, 0);
    auto* cell = new QHBoxLayout;
    cell->addWidget(slider);
    cell->addWidget(shareText);
    grid->addLayout(cell, row, 1);
    grid->addWidget(gain, row, 2);
    grid->addWidget(points, row, 3);
    // The VP row is hidden, yet its slider still carries the stored share from LoadFields to
    // ReadFields.
    if (k == kShareVp)
      for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(slider), static_cast<QWidget*>(shareText),
                         gain, static_cast<QWidget*>(points)})
        w->hide();
    ++row;
  }
  grid->addWidget(NewLabel(this, 1375, Label(1375)), row, 0, 1, 2);
  grid->addWidget(NewLabel(this, 1382, Label(1382)), row++, 3);
  const int stepLabels[LEVEL_UP_STEP_COUNT] = {1376, 1377, 1378, 1379, 1380, 1381};
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) {
    auto* label = NewLabel(this, stepLabels[k], Label(stepLabels[k]));
    QLineEdit* step = NewEdit(this, kStepEdits[k]);
    QLineEdit* result = NewEdit(this, kStepResults[k]);
    result->setReadOnly(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(step, row, 1);
    grid->addWidget(result, row, 2);
    // Shifted by one because step 0 has no cap; this is the pairing the cap table relies on.
    QLineEdit* cap = k == 0 ? nullptr : NewEdit(this, kCapEdits[k - 1]);
    if (cap) grid->addWidget(cap, row, 3);
    // The last step is hidden and disabled but still loaded and read. Its cap pointer is never
    // null here, since only k == 0 leaves it so.
    if (k == 5) {
      for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(step), static_cast<QWidget*>(result),
                         static_cast<QWidget*>(cap)})
        w->hide();
      step->setEnabled(false);
      cap->setEnabled(false);
    }
    ++row;
  }
  // Has to come before the loop below, which tells inputs from outputs by this flag. A connected
  // output would start UpdatePreview again whenever ShowPreview wrote to it.
  for (QLineEdit* out : {needed, accumulated, formulaValue}) out->setReadOnly(true);
  QDialogButtonBox* buttons = NewOkCancel(this);
  grid->addWidget(buttons, row, 0, 1, 4);

  // Every input reruns the preview; the level only once the dialog is open.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    const int control = e->objectName().toInt();
    // The level edit is skipped because the spin box around it has its own connection, which also
    // checks initialised_.
    if (e->isReadOnly() || control == kLevelEdit) continue;
    connect(e, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  }
  connect(spin, &QSpinBox::textChanged, this, [this] {
    if (initialised_) UpdatePreview();
  });
  connect(kind, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
  for (QSlider* s : sliders_) connect(s, &QSlider::valueChanged, this, [this] { UpdatePreview(); });
}

// Fills the controls from record_ with their signals blocked; otherwise each value set would start
// a preview that reads controls not loaded yet.
void CUnitLevelUpDlg::LoadFields() {
  const bool wasInit = initialised_;
  initialised_ = false;
  const LevelUpFields& f = record_;
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) {
    QSignalBlocker block(sliders_[k]);
    sliders_[k]->setValue(f.shares[k]);
  }
  // The byte fields are widened to int32_t so that all pairs in the list have one type.
  for (auto [control, value] : {std::pair{kHpGain, f.hpGainPercent}, {kMpGain, f.mpGainPercent},
                               {kFormulaEdits[0], int32_t{f.formulaBase}}, {kFormulaEdits[1], int32_t{f.formulaValue1}},
                               {kFormulaEdits[2], int32_t{f.formulaValue2}}, {kExpStep, f.expStep},
                               {kExpBase, f.expBase}}) {
    QSignalBlocker block(ControlOf(this, control));
    SetEditNumber(this, control, value);
  }
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) {
    QSignalBlocker block(ControlOf(this, kStepEdits[k]));
    SetEditNumber(this, kStepEdits[k], f.steps[k]);
  }
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) {
    QSignalBlocker block(ControlOf(this, kCapEdits[k]));
    SetEditNumber(this, kCapEdits[k], f.caps[k]);
  }
  auto* kind = qobject_cast<QComboBox*>(ControlOf(this, kFormulaKind));
  QSignalBlocker blockKind(kind);
  // A stored kind beyond the list, such as 9 with six items, selects nothing (-1); ReadFields then
  // leaves the field alone, so the 9 survives an OK.
  kind->setCurrentIndex(f.formulaKind < kind->count() ? f.formulaKind : -1);
  SetEditText(this, layout_.nameControl, name_);
  initialised_ = wasInit;
}

// Overwrites `f` field by field, so callers pass a copy of record_: whatever is not written keeps
// its stored value. The order of the reads decides which refused field is reported first.
RangedRead CUnitLevelUpDlg::ReadFields(LevelUpFields& f, int32_t& level) const {
  RangedRead read;
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) f.shares[k] = sliders_[k]->value();
  read.Read({kHpGain, kAnyLow, kAnyHigh}, EditText(this, kHpGain), f.hpGainPercent);
  read.Read({kMpGain, kAnyLow, kAnyHigh}, EditText(this, kMpGain), f.mpGainPercent);
  const int kind = qobject_cast<QComboBox*>(ControlOf(this, kFormulaKind))->currentIndex();
  // An index of -1 means no choice, and casting it would store 255.
  if (kind >= 0) f.formulaKind = static_cast<uint8_t>(kind);
  uint8_t* bytes[3] = {&f.formulaBase, &f.formulaValue1, &f.formulaValue2};
  for (int k = 0; k < 3; ++k) {
    // The byte goes through an int32_t so that the range is checked before narrowing; 300 is
    // refused instead of becoming 44. Starting from the current value keeps the byte if nothing is
    // read into v.
    int32_t v = *bytes[k];
    read.Read({kFormulaEdits[k], 0, 255}, EditText(this, kFormulaEdits[k]), v);
    *bytes[k] = static_cast<uint8_t>(v);
  }
  read.Read({kExpStep, kAnyLow, kAnyHigh}, EditText(this, kExpStep), f.expStep);
  read.Read({kExpBase, kAnyLow, kAnyHigh}, EditText(this, kExpBase), f.expBase);
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) {
    int32_t v = f.steps[k];
    read.Read({kStepEdits[k], 0, 255}, EditText(this, kStepEdits[k]), v);
    f.steps[k] = static_cast<uint8_t>(v);
  }
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) {
    int32_t v = f.caps[k];
    // The first cap is limited to a byte's range, the others to that of the uint16_t they are
    // stored in.
    read.Read({kCapEdits[k], 0, k == 0 ? 255 : 65535}, EditText(this, kCapEdits[k]), v);
    f.caps[k] = static_cast<uint16_t>(v);
  }
  // The spin box allows up to 999999, so a level such as 12000 can be entered but is refused here.
  read.Read({kLevelEdit, 1, 9999}, EditText(this, kLevelEdit), level);
  return read;
}

// Works on a scratch copy, so typing never changes record_. The result of ReadFields is not looked
// at: a refusal is reported on OK, not while the user is still typing.
void CUnitLevelUpDlg::UpdatePreview() {
  LevelUpFields f = record_;
  int32_t level = 1;
  ReadFields(f, level);
  LevelUpPreview p;
  // Done before the level is judged, so the numbers beside the sliders follow them even when no
  // preview is given.
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) SetCaption(this, kShareTexts[k], QString::number(sliders_[k]->value()));
  if (!LevelUpPreviewAt(f, level, random_, p)) return;
  ShowPreview(p);
}

// Writes only read-only edits, which have no connection, so showing figures does not start another
// preview.
void CUnitLevelUpDlg::ShowPreview(const LevelUpPreview& p) {
  SetEditNumber(this, kExpNeeded, p.expNeeded);
  SetEditNumber(this, kExpAccumulated, p.expAccumulated);
  SetEditNumber(this, kFormulaValue, p.formulaValue);
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) SetEditNumber(this, kPointEdits[k], p.points[k]);
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) SetEditNumber(this, kStepResults[k], p.steps[k]);
}

// Reached through accept(). record_ is assigned only after every field has passed, so a refusal
// leaves the caller's fields as they were.
void CUnitLevelUpDlg::OnOK() {
  LevelUpFields f = record_;
  int32_t level = 1;
  const RangedRead read = ReadFields(f, level);
  if (!read.ok) {
    ShowRefused(this, read);
    return;
  }
  record_ = f;
  // The base class is named because the override of accept() would call OnOK again without end.
  QDialog::accept();
}

void CUnitLevelUpDlg::ReplaceTexts() {
  setWindowTitle(layout_.text9(811));
  for (uint32_t n = 0; n < std::size(kLabels); ++n) SetCaption(this, kLabels[n].control, layout_.text10(801 + n));
  SetCaption(this, 1, layout_.text10(1));
  SetCaption(this, 2, layout_.text10(2));
}

namespace {

// `fields` is declared before the dialog that refers to it and so outlives it. The record is
// written only after OK; on Cancel the edited copy is dropped.
template <class Record>
bool RunOn(QWidget* parent, const LevelUpLayout& layout, Record& record, std::string_view name) {
  LevelUpFields fields = LevelUpFieldsOf(record);
  CUnitLevelUpDlg dialog(layout, fields, std::string(name), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  StoreLevelUpFields(fields, record);
  return true;
}

}  // namespace

bool RunLevelUpDialog(QWidget* parent, const LevelUpLayout& layout, UnitOverride& record) {
  // The name is read from this copy, which lives until RunOn has made its own string from it.
  const UnitOverride copy = record;
  return RunOn(parent, layout, record, plat::FieldText(copy.name));
}

bool RunLevelUpDialog(QWidget* parent, const LevelUpLayout& layout, UnitTypeRecord& record) {
  const std::string name(plat::FieldText(record.name));
  return RunOn(parent, layout, record, name);
}
