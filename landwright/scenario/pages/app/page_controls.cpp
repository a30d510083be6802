/*
 * Creates the numbered controls of the scenario pages and reads or changes them later by number.
 * The factories give each control its number, and ControlOf searches for that number as an object
 * name beneath a page or dialog. The getters and setters all go through that search and check the
 * widget's type, so a missing or unsuitable control yields an empty result or no change. Edit text
 * crosses this layer as CP949 bytes, while the widgets hold QString.
 */
#include "landwright/scenario/pages/app/page_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/appkit/qt_text.h"

namespace scenario_pages {

namespace {

// Returns the same concrete pointer type it was given, so a factory can create, number and return
// a widget in one expression.
template <class W>
W* Numbered(W* widget, int control) {
  plat::appkit::SetControlId(widget, control);
  return widget;
}

}  // namespace

QLineEdit* NewEdit(QWidget* parent, int control, int maxLength) {
  auto* e = Numbered(new QLineEdit(parent), control);
  // Zero leaves Qt's own limit in place. The limit counts QString characters, not CP949 bytes.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}
QLabel* NewLabel(QWidget* parent, int control, const QString& text) { return Numbered(new QLabel(text, parent), control); }
QGroupBox* NewGroup(QWidget* parent, int control, const QString& text) {
  return Numbered(new QGroupBox(text, parent), control);
}
QGroupBox* NewCaption(QWidget* parent, int control, const QString& text) {
  QGroupBox* g = NewGroup(parent, control, text);
  g->setFlat(true);
  g->setMaximumHeight(g->fontMetrics().height() + 6);
  return g;
}
QCheckBox* NewCheck(QWidget* parent, int control, const QString& text) {
  return Numbered(new QCheckBox(text, parent), control);
}
QPushButton* NewButton(QWidget* parent, int control, const QString& text) {
  auto* b = Numbered(new QPushButton(text, parent), control);
  // Inside a QDialog a push button is auto-default, so Enter could press it once focused; this
  // turns that off.
  b->setAutoDefault(false);
  return b;
}
QRadioButton* NewRadio(QWidget* parent, int control, const QString& text) {
  return Numbered(new QRadioButton(text, parent), control);
}
QComboBox* NewCombo(QWidget* parent, int control) { return Numbered(new QComboBox(parent), control); }

QWidget* NewSpin(QWidget* parent, int control, QLineEdit* buddy, int32_t low, int32_t high) {
  auto* spin = Numbered(new QWidget(parent), control);
  auto* layout = new QVBoxLayout(spin);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const int step : {1, -1}) {
    auto* arrow = new QToolButton(spin);
    arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFixedSize(16, 11);
    layout->addWidget(arrow);
    // The edit is the connection's context object, so the connection ends with it and the lambda
    // never uses a deleted buddy.
    QObject::connect(arrow, &QToolButton::clicked, buddy, [buddy, step, low, high] {
      bool ok = false;
      const int64_t now = buddy->text().trimmed().toLongLong(&ok);
      // The sum is 64-bit, so stepping up from INT32_MAX is clamped rather than wrapped. With a
      // range of 0 to 10, 10 stays 10 going up and 50 becomes 10 going down. Text that is no
      // number becomes low itself, whichever arrow was pressed.
      const int64_t next = ok ? std::clamp<int64_t>(now + step, low, high) : low;
      buddy->setText(QString::number(next));
    });
  }
  return spin;
}

QWidget* NewSpinEdit(QWidget* parent, int edit, int spin, int32_t low, int32_t high) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  // The edit is a child of the row, not of the page, but ControlOf still finds it because
  // findChild searches all levels.
  QLineEdit* e = NewEdit(row, edit);
  layout->addWidget(e);
  layout->addWidget(NewSpin(row, spin, e, low, high));
  return row;
}

// The box belongs to the dialog but is not placed in a layout; the caller does that.
QDialogButtonBox* NewOkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  plat::appkit::SetControlId(ok, 1);
  plat::appkit::SetControlId(cancel, 2);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Returns null when nothing matches, and does not consider root itself. Numbers must be unique
// beneath root, or the lookup may return another control.
QWidget* ControlOf(const QWidget* root, int control) {
  return root->findChild<QWidget*>(QString::number(control));
}

std::string EditText(const QWidget* root, int control) {
  const auto* e = qobject_cast<const QLineEdit*>(ControlOf(root, control));
  return e ? plat::appkit::ToCp949(e->text()) : std::string();
}

void SetEditText(QWidget* root, int control, const std::string& cp949) {
  if (auto* e = qobject_cast<QLineEdit*>(ControlOf(root, control))) e->setText(plat::appkit::FromCp949(cp949));
}

void SetEditNumber(QWidget* root, int control, int64_t value) { SetEditText(root, control, std::to_string(value)); }

bool IsChecked(const QWidget* root, int control) {
  const auto* b = qobject_cast<const QAbstractButton*>(ControlOf(root, control));
  return b && b->isChecked();
}

// Qt emits toggled here when the state changes, but not clicked, so handlers connected to clicked
// do not run.
void SetChecked(QWidget* root, int control, bool on) {
  if (auto* b = qobject_cast<QAbstractButton*>(ControlOf(root, control))) b->setChecked(on);
}

// A button, label and group box each store their caption differently, so the type is tried in
// turn. A number with no control changes nothing, which lets caption tables list it.
void SetCaption(QWidget* root, int control, const QString& text) {
  QWidget* w = ControlOf(root, control);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
}

void EnableControls(QWidget* root, std::initializer_list<int> controls, bool on) {
  for (int c : controls)
    if (QWidget* w = ControlOf(root, c)) w->setEnabled(on);
}

// Does nothing after a good read, so callers need no test of their own. The message is decoded as
// UTF-8, unlike the CP949 edit text.
void ShowRefused(QWidget* root, const RangedRead& read) {
  if (!read.ok) plat::appkit::ShowRefusedField(root, read.control, QString::fromStdString(read.message));
}

}  // namespace scenario_pages
