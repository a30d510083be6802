/*
 * Implements the small modal dialogs that edit one trigger parameter each. The caller sets the
 * public value, runs DoModal, which fills the controls from it, and reads the value back after OK.
 * List dialogs differ only in their entries and answer a row number, while the flag dialogs share
 * a check box that governs their number fields. Constructors add the controls first and the button
 * row last, because the layout keeps the order of adding.
 */
#include "landwright/scenario/wizard/param_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/mp3_list_dialog.h"
#include "landwright/scenario/trigger_names.h"
#include "landwright/scenario/wizard/trigger_fields.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"
#include "platform/cp949/cp949.h"
#include "scripting/triggers/trigger_block.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

using plat::appkit::FromCp949;
using plat::appkit::SetControlId;

namespace {

// Gives exactly `count` entries, so a row number is also the index of the name in the list.
QStringList Names(const std::vector<std::string>& list, size_t count) {
  QStringList out;
  for (size_t i = 0; i < count; ++i) out << FromCp949(TriggerNameAt(list, static_cast<int>(i)));
  return out;
}

QStringList Texts9(uint32_t first, uint32_t count) {
  QStringList out;
  for (uint32_t i = 0; i < count; ++i) out << Text9(first + i);
  return out;
}

// A number field: whole numbers only.
QLineEdit* NumberEdit(int control, int32_t low, int32_t high, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  SetControlId(e, control);
  e->setValidator(new QIntValidator(low, high, e));
  return e;
}

// Empty or unfinished input such as a lone minus sign, which the validator lets stand while
// typing, reads as 0.
int32_t NumberOf(const QLineEdit* e) { return e->text().toInt(); }

}  // namespace

CProTriggerDlg::CProTriggerDlg(int templateId, const QString& title, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(templateId));
  setWindowTitle(title);
  // The layout installs itself on the dialog, which owns it. The casts of layout() to QVBoxLayout
  // elsewhere rely on this type.
  new QVBoxLayout(this);
}

// Creates ok_, which the list dialogs enable and disable, so a constructor must call this before
// its list can change.
void CProTriggerDlg::AddButtons() {
  ok_ = new QPushButton(Text10(1).isEmpty() ? QStringLiteral("OK") : Text10(1), this);
  auto* cancel = new QPushButton(Text10(2).isEmpty() ? QStringLiteral("Cancel") : Text10(2), this);
  ok_->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok_);
  row->addWidget(cancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void CProTriggerDlg::OnInitDialog() {
  if (!caption_.isEmpty()) setWindowTitle(caption_);
}

// The virtual set-up runs here and not in the constructor, so it reaches the derived class and
// sees values set after construction. Calling exec directly would skip it.
int CProTriggerDlg::DoModal() {
  OnInitDialog();
  return exec();
}

CProTriggerListDlg::CProTriggerListDlg(int templateId, const QString& title, int listControl, QWidget* parent)
    : CProTriggerDlg(templateId, title, parent), list_(new QComboBox(this)) {
  SetControlId(list_, listControl);
  list_->setMinimumWidth(200);
  list_->setMaxVisibleItems(16);
  layout()->addWidget(list_);
  AddButtons();
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int i) { ok_->setEnabled(i >= 0); });
}

void CProTriggerListDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  list_->clear();
  list_->addItems(Entries());
  // Adding entries to an empty combo box selects the first one, so the row is always set
  // afterwards. With 8 entries, value 3 selects row 3, while -1 or 8 selects nothing and leaves OK
  // disabled until the user chooses.
  list_->setCurrentIndex(value >= 0 && value < list_->count() ? value : -1);
  ok_->setEnabled(list_->currentIndex() >= 0);
}

void CProTriggerListDlg::accept() {
  // Keeps the dialog open and the value unchanged while no row is chosen.
  if (list_->currentIndex() < 0) return;
  value = list_->currentIndex();
  QDialog::accept();
}

// Each use defines one constructor: the template number becomes the dialog's object name, and the
// last number is the control number of its list.
#define FEN_LIST_DIALOG_CTOR(Name, templateId, title, control) \
  Name::Name(QWidget* parent) : CProTriggerListDlg(templateId, QStringLiteral(title), control, parent) {}

FEN_LIST_DIALOG_CTOR(CProTriggerPlayerDlg, 251, "Player", 1148)
FEN_LIST_DIALOG_CTOR(CProTriggerTeamDlg, 254, "Team", 1158)
FEN_LIST_DIALOG_CTOR(CProTriggerLocationDlg, 255, "Location", 1153)
FEN_LIST_DIALOG_CTOR(CProTriggerCommandDlg, 256, "Command", 1010)
FEN_LIST_DIALOG_CTOR(CProTriggerTriggerDlg, 257, "Trigger", 1136)
FEN_LIST_DIALOG_CTOR(CProTriggerSpecialDlg, 258, "Special", 1323)
FEN_LIST_DIALOG_CTOR(CProTriggerUpgradeDlg, 265, "Upgrade", 1000)
FEN_LIST_DIALOG_CTOR(CProTriggerSpecialIndexDlg, 266, "Special Index", 1323)
FEN_LIST_DIALOG_CTOR(CProTriggerItemIndexDlg, 267, "Item Index", 1325)
FEN_LIST_DIALOG_CTOR(CProTriggerMagicDlg, 270, "Magic", 1400)
FEN_LIST_DIALOG_CTOR(CProTriggerInfoDlg, 271, "Info", 1401)
#undef FEN_LIST_DIALOG_CTOR

QStringList CProTriggerPlayerDlg::Entries() const { return Names(gTriggerNames.players, kPlayerSlots); }

// Only teams in use are listed, so the value counts used teams and is not a slot number: with
// slots 0 and 3 in use, row 1 is slot 3. The location and trigger lists count in the same way.
QStringList CProTriggerTeamDlg::Entries() const {
  QStringList out;
  for (const TriggerTeam& t : gTriggerBlock.teams) {
    if (t.inUse) out << FieldText(t.name, sizeof t.name);
  }
  return out;
}

QStringList CProTriggerLocationDlg::Entries() const {
  QStringList out;
  for (const TriggerLocation& l : gTriggerBlock.locations) {
    if (l.inUse) out << FieldText(l.name, sizeof l.name);
  }
  return out;
}

QStringList CProTriggerCommandDlg::Entries() const { return Names(gTriggerNames.commands, 48); }

QStringList CProTriggerTriggerDlg::Entries() const {
  QStringList out;
  for (const TriggerRecord& r : gTriggerBlock.triggers) {
    if (r.inUse) out << FieldText(r.name, sizeof r.name);
  }
  return out;
}

QStringList CProTriggerSpecialDlg::Entries() const { return Names(gTriggerNames.specials, 8); }

// Every record is listed, used or not, so the row equals the index in the upgrade table. The magic
// list works alike.
QStringList CProTriggerUpgradeDlg::Entries() const {
  QStringList out;
  for (const UpgradeRecord& u : gUpgradeTable) out << FieldText(u.name, sizeof u.name);
  return out;
}

// The entries read 1 to 10 but the value is the row, so choosing "3" gives 2.
QStringList CProTriggerSpecialIndexDlg::Entries() const {
  QStringList out;
  for (int i = 1; i <= 10; ++i) out << QString::number(i);
  return out;
}

QStringList CProTriggerItemIndexDlg::Entries() const { return Texts9(271, 7); }

QStringList CProTriggerMagicDlg::Entries() const {
  QStringList out;
  for (const MagicRecord& m : gMagicTable) out << FieldText(m.name, sizeof m.name);
  return out;
}

QStringList CProTriggerInfoDlg::Entries() const { return Texts9(791, 7); }

CProTriggerNewNameDlg::CProTriggerNewNameDlg(QWidget* parent)
    : CProTriggerDlg(259, QStringLiteral("New Name"), parent), edit_(new QLineEdit(this)) {
  SetControlId(edit_, 1139);
  edit_->setMaxLength(static_cast<int>(kNewNameBytes));
  layout()->addWidget(edit_);
  AddButtons();
}

void CProTriggerNewNameDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  edit_->setText(FromCp949(text));
}

void CProTriggerNewNameDlg::accept() {
  // The field's limit counts characters, but the stored name is limited in bytes, and a Hangul
  // syllable takes two in CP949. Three syllables pass as 3 characters and take 6 bytes, hence the
  // cut after conversion.
  text = std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(edit_->text()), kNewNameBytes));
  QDialog::accept();
}

CProTriggerTextDlg::CProTriggerTextDlg(QWidget* parent)
    : CProTriggerDlg(260, QStringLiteral("Text Input"), parent), edit_(new QPlainTextEdit(this)) {
  SetControlId(edit_, 1155);
  edit_->setMinimumSize(320, 120);
  layout()->addWidget(edit_);
  AddButtons();
}

void CProTriggerTextDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  // The edit field works with single line feeds; accept turns them back into pairs.
  edit_->setPlainText(FromCp949(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CProTriggerTextDlg::accept() {
  // Stored with the line ends the game's text windows read.
  QString t = edit_->toPlainText();
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // The cut comes after the line ends are widened, so each one counts as two bytes: "ab", a line
  // break and "cd" take 6.
  text = std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(t), kWholeTextBytes));
  QDialog::accept();
}

CProTriggerScoreDlg::CProTriggerScoreDlg(QWidget* parent)
    : CProTriggerDlg(253, QStringLiteral("Score"), parent), edit_(NumberEdit(1154, -9999999, 9999999, this)) {
  layout()->addWidget(edit_);
  AddButtons();
  // The value follows the typing, so this dialog needs no accept of its own. It also means the
  // value has changed by the time the dialog is cancelled.
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) { value = t.toInt(); });
}

void CProTriggerScoreDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  edit_->setText(QString::number(value));
}

CProTriggerDirectDlg::CProTriggerDirectDlg(QWidget* parent)
    : CProTriggerDlg(264, QStringLiteral("Direction"), parent) {
  // The ring: 1 at the top, then clockwise.
  static constexpr int kCells[8][2] = {{0, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}, {3, 1}, {2, 0}, {1, 1}};
  auto* ring = new QGridLayout;
  auto* group = new QButtonGroup(this);
  // Button i shows i + 1 and sits at a row and column of a 5 by 5 grid: i = 2 shows 3, has control
  // number 1134 and stands at row 2, column 4, the right end of the ring.
  for (int i = 0; i < 8; ++i) {
    auto* b = new QRadioButton(QString::number(i + 1), this);
    SetControlId(b, 1132 + i);
    group->addButton(b, i);
    ring->addWidget(b, kCells[i][0], kCells[i][1], Qt::AlignCenter);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int i) { value = i; });
  static_cast<QVBoxLayout*>(layout())->addLayout(ring);
  AddButtons();
}

QAbstractButton* CProTriggerDirectDlg::Button(int i) const {
  // Finds the button by its control number as object name. No button matches a value outside 0 to
  // 7, and the dialog then opens with none checked.
  return findChild<QAbstractButton*>(QString::number(1132 + i));
}

void CProTriggerDirectDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  if (QAbstractButton* b = Button(value)) b->setChecked(true);
}

CProTriggerFlagDlg::CProTriggerFlagDlg(int templateId, const QString& title, int boxControl, const QString& boxText,
                                       QWidget* parent)
    : CProTriggerDlg(templateId, title, parent), box_(new QCheckBox(boxText, this)) {
  SetControlId(box_, boxControl);
  layout()->addWidget(box_);
  // Uses clicked, not toggled, so that setChecked during set-up neither writes the flag nor
  // enables the numbers. flag_ points to the derived dialog's own field and must be set in its
  // constructor, before DoModal.
  connect(box_, &QCheckBox::clicked, this, [this](bool on) {
    *flag_ = on ? 1 : 0;
    EnableNumbers(on);
  });
}

void CProTriggerFlagDlg::EnableNumbers(bool on) {
  for (QWidget* w : numbers_) w->setEnabled(on);
}

void CProTriggerFlagDlg::OnInitDialog() {
  CProTriggerDlg::OnInitDialog();
  box_->setChecked(*flag_ != 0);
  ShowNumbers();
  // The numbers start disabled whatever the flag, as the template has them.
  EnableNumbers(false);
}

void CProTriggerFlagDlg::accept() {
  *flag_ = box_->isChecked() ? 1 : 0;
  // The numbers are taken even when the box is off, so a disabled field still gives its shown
  // value.
  TakeNumbers();
  QDialog::accept();
}

CProTriggerMp3Dlg::CProTriggerMp3Dlg(QWidget* parent)
    : CProTriggerFlagDlg(261, QStringLiteral("Mp3"), 1138, QString::fromUtf8("Mp3 사용함"), parent),
      number_(NumberEdit(1161, 0, 0x7FFFFFFF, this)) {
  flag_ = &use;
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  SetControlId(browse, 1133);
  connect(browse, &QPushButton::clicked, this, &CProTriggerMp3Dlg::OnBrowse);
  auto* row = new QHBoxLayout;
  row->addWidget(number_);
  row->addWidget(browse);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  numbers_ = {number_, browse};
  // Called here and not in the base constructor, so that the buttons end up below the number row.
  AddButtons();
}

void CProTriggerMp3Dlg::ShowNumbers() { number_->setText(QString::number(number)); }
void CProTriggerMp3Dlg::TakeNumbers() { number = NumberOf(number_); }

// Ending the list without a choice changes nothing. Otherwise the row becomes the number, and an
// answer of -1 is stored as 0.
void CProTriggerMp3Dlg::OnBrowse() {
  int32_t row = -1;
  if (!RunMp3ListDialog(this, &row)) return;
  use = Box()->isChecked() ? 1 : 0;
  TakeNumbers();
  number = row < 0 ? 0 : row;
  ShowNumbers();
}

CProTriggerXyDlg::CProTriggerXyDlg(QWidget* parent)
    : CProTriggerFlagDlg(263, QStringLiteral("Position"), 1259, QString::fromUtf8("텍스트 좌표 입력"), parent),
      x_(NumberEdit(1260, INT32_MIN, INT32_MAX, this)),
      y_(NumberEdit(1262, INT32_MIN, INT32_MAX, this)) {
  flag_ = &use;
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("X"), this));
  row->addWidget(x_);
  row->addWidget(new QLabel(QStringLiteral("Y"), this));
  row->addWidget(y_);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // The check box enables and disables the widgets listed here; the X and Y labels are left out
  // and stay as they are.
  numbers_ = {x_, y_};
  AddButtons();
}

void CProTriggerXyDlg::ShowNumbers() {
  x_->setText(QString::number(x));
  y_->setText(QString::number(y));
}

void CProTriggerXyDlg::TakeNumbers() {
  x = NumberOf(x_);
  y = NumberOf(y_);
}
