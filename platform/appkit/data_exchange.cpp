/*
 * Carries values between a dialog's controls and the caller's variables, in a direction fixed when
 * the DataExchange is made. UpdateData hands one such object to the caller's function, whose calls
 * run in the order written; once Fail has set failed_, the later ones return at once. Values read
 * before the failure stay in their variables. Number notes its control in last_, so a Range check
 * belongs right after the Number it tests. The two functions at the end caption controls through
 * object names that are decimal ids.
 */
#include "platform/appkit/data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>
#include <optional>

#include "platform/appkit/prompts.h"

namespace plat::appkit {

namespace {

// A whole number with spaces around it, in int32_t; nothing else.
std::optional<int32_t> ReadInteger(const QString& text) {
  const QString t = text.trimmed();
  // Twelve characters leave room for the longest int32_t, "-2147483648" with 11, and keep the sum
  // below far inside int64_t. Longer texts are refused even when they are just padded with zeros.
  if (t.isEmpty() || t.size() > 12) return std::nullopt;
  int at = 0;
  const bool negative = t[0] == QLatin1Char('-');
  if (negative || t[0] == QLatin1Char('+')) ++at;
  // A sign with no digit after it is not a number.
  if (at == t.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < t.size(); ++at) {
    // Compared with '0' to '9' directly, so digits of other scripts are refused and the
    // subtraction below yields 0 to 9.
    if (t[at] < QLatin1Char('0') || t[at] > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (t[at].unicode() - '0');
  }
  // Negated while still 64 bits wide: "-2147483648" passes the range test, whereas "2147483648"
  // fails it.
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

QString DataExchange::IntegerPrompt() { return QStringLiteral("Please enter an integer."); }

QString DataExchange::RangePrompt(int32_t min, int32_t max) {
  return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

// The prompt comes before the focus change, so with a modal message box the field gets the focus
// after the box has closed. A null control, as when Range runs with no Number before it, leaves
// just the prompt.
void DataExchange::Fail(QWidget* control, const QString& prompt) {
  failed_ = true;
  Prompts().Message(dialog_, prompt);
  if (!control) return;
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) spin->selectAll();
}

// Text that does not parse leaves `value` as it was.
void DataExchange::Number(QLineEdit* edit, int32_t& value) {
  if (failed_) return;
  last_ = edit;
  if (!toMembers_) {
    edit->setText(QString::number(value));
    return;
  }
  if (const std::optional<int32_t> read = ReadInteger(edit->text())) value = *read;
  else Fail(edit, IntegerPrompt());
}

void DataExchange::Number(QAbstractSpinBox* spin, int32_t& value) {
  if (failed_) return;
  last_ = spin;
  if (!toMembers_) {
    // setValue clamps to the box's own minimum and maximum, so a member outside them shows as the
    // nearest limit.
    if (auto* box = qobject_cast<QSpinBox*>(spin)) box->setValue(value);
    return;
  }
  // text() includes the box's prefix and suffix, so a box that has a non-numeric one fails this
  // read.
  if (const std::optional<int32_t> read = ReadInteger(spin->text())) value = *read;
  else Fail(spin, IntegerPrompt());
}

// Tests a number that is already stored: if Number read 150, Range(value, 1, 100) fails and points
// at that edit, but the variable keeps 150.
void DataExchange::Range(int32_t value, int32_t min, int32_t max) {
  if (failed_ || !toMembers_) return;
  if (value < min || value > max) Fail(last_, RangePrompt(min, max));
}

void DataExchange::Text(QLineEdit* edit, QString& value) {
  if (failed_) return;
  if (toMembers_) value = edit->text();
  else edit->setText(value);
}

void DataExchange::Text(QPlainTextEdit* edit, QString& value) {
  if (failed_) return;
  if (toMembers_) value = edit->toPlainText();
  else edit->setPlainText(value);
}

void DataExchange::ThreeState(QCheckBox* box, int32_t& state) {
  if (failed_) return;
  if (toMembers_) {
    const Qt::CheckState s = box->checkState();
    state = s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0;
    return;
  }
  // Lets the user click back to the mixed state, even if the box starts checked or unchecked.
  box->setTristate(true);
  box->setCheckState(state == 2 ? Qt::PartiallyChecked : state == 1 ? Qt::Checked : Qt::Unchecked);
}

// The index is the button's id in the group, so the buttons must be added with ids 0, 1, 2 and so
// on; ids that Qt assigns itself are negative.
void DataExchange::Radio(QButtonGroup* group, int32_t& index) {
  if (failed_) return;
  if (toMembers_) {
    index = group->checkedId();
    return;
  }
  const bool exclusive = group->exclusive();
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while the buttons are cleared. Without this an index with no button would leave the old choice
  // standing.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(exclusive);
  if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

void DataExchange::ComboIndex(QComboBox* combo, int32_t& index) {
  if (failed_) return;
  if (toMembers_) index = combo->currentIndex();
  else combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The DataExchange lives only for this call, so `exchange` must not keep a reference to it.
bool UpdateData(QWidget* dialog, bool toMembers, const std::function<void(DataExchange&)>& exchange) {
  DataExchange dx(dialog, toMembers);
  exchange(dx);
  return !dx.Failed();
}

void SetCaptions(QWidget* dialog, std::initializer_list<Caption> captions) {
  for (const Caption& c : captions) {
    if (c.id == 0) {
      dialog->setWindowTitle(c.text);
      continue;
    }
    // The search goes through nested children too. An id that is not found gives null, which fails
    // the casts below and is skipped.
    QWidget* control = dialog->findChild<QWidget*>(QString::number(c.id));
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(c.text);
    else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(c.text);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(c.text);
  }
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // The names must be set before SetCaptions, which finds the buttons by them. The box is already
  // a child of the dialog, so the search reaches it and the dialog deletes it.
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  SetCaptions(dialog, {{1, ok}, {2, cancel}});
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace plat::appkit
