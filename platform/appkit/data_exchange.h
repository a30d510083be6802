// A dialog's fields moved to and from its members in one place: when the
// dialog opens the members go into the controls; on OK the controls' texts
// are read back into the members and checked (a number that is no number or
// lies outside its range). The first check that fails tells the user with
// the standard prompt, puts the focus on the field with its text selected
// and stops the exchange, so the dialog writes nothing and stays open.
//
// A dialog writes its exchange once, as a function of a DataExchange, and
// runs it both ways through UpdateData.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QAbstractSpinBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace plat::appkit {

class DataExchange {
 public:
  // `toMembers`: read and check the controls (OK); otherwise fill them.
  DataExchange(QWidget* dialog, bool toMembers) : dialog_(dialog), toMembers_(toMembers) {}

  bool ToMembers() const { return toMembers_; }
  // A check failed; later exchanges do nothing.
  bool Failed() const { return failed_; }

  // A whole number in an edit or a spin box's edit. Read back: "Please enter
  // an integer." when the text is not one (spaces around it are allowed).
  void Number(QLineEdit* edit, int32_t& value);
  void Number(QAbstractSpinBox* spin, int32_t& value);
  // After a Number read: "Please enter an integer between MIN and MAX." when
  // the value read lies outside [min, max]. Nothing when filling.
  void Range(int32_t value, int32_t min, int32_t max);

  // Texts, as they stand.
  void Text(QLineEdit* edit, QString& value);
  void Text(QPlainTextEdit* edit, QString& value);
  // A three-state box: 0 unchecked, 1 checked, 2 mixed.
  void ThreeState(QCheckBox* box, int32_t& state);
  // The index of the checked button of a group, -1 for none (and a value
  // with no button leaves none checked).
  void Radio(QButtonGroup* group, int32_t& index);
  // A list's selected index, -1 for none.
  void ComboIndex(QComboBox* combo, int32_t& index);

  // The standard prompts.
  static QString IntegerPrompt();
  static QString RangePrompt(int32_t min, int32_t max);

 private:
  void Fail(QWidget* control, const QString& prompt);

  QWidget* dialog_;
  bool toMembers_;
  bool failed_ = false;
  QWidget* last_ = nullptr;  // the control of the last Number read, for Range
};

// Runs `exchange` one way; false when a check failed (already told).
bool UpdateData(QWidget* dialog, bool toMembers, const std::function<void(DataExchange&)>& exchange);

// A design-time caption replaced by a text of the program's tables: the
// control named `id` (its object name) takes `text`.
struct Caption {
  int id;
  QString text;
};
// Each named control found under `dialog` (a button, group box, label or
// the dialog itself for id 0) takes its caption.
void SetCaptions(QWidget* dialog, std::initializer_list<Caption> captions);

// OK and Cancel (ids 1 and 2) with the given captions, ending the dialog
// through its accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel);

}  // namespace plat::appkit
