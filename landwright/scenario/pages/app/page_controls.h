// Building the scenario pages and dialogs out of numbered controls: each
// control carries its number as its object name, so the page finds it, a
// caption table replaces its text, and tests reach it.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

#include "landwright/scenario/pages/ranged_fields.h"
#include "platform/appkit/table_dialog.h"

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace scenario_pages {

QLineEdit* NewEdit(QWidget* parent, int control, int maxLength = 0);
QLabel* NewLabel(QWidget* parent, int control, const QString& text);
QGroupBox* NewGroup(QWidget* parent, int control, const QString& text);
// A group box that only captions the controls beside it: flat, one line high.
QGroupBox* NewCaption(QWidget* parent, int control, const QString& text);
QCheckBox* NewCheck(QWidget* parent, int control, const QString& text);
QPushButton* NewButton(QWidget* parent, int control, const QString& text);
QRadioButton* NewRadio(QWidget* parent, int control, const QString& text);
QComboBox* NewCombo(QWidget* parent, int control);

// Up and down arrows beside `buddy` (a spin control numbered `control`): a
// step moves the edit's number by one within low .. high; an edit holding no
// number steps from `low`.
QWidget* NewSpin(QWidget* parent, int control, QLineEdit* buddy, int32_t low, int32_t high);
// An edit with its spin in one row widget.
QWidget* NewSpinEdit(QWidget* parent, int edit, int spin, int32_t low, int32_t high);

// The dialog's OK (1) and Cancel (2) buttons: OK calls the dialog's own
// accept, which checks before it closes; Cancel rejects.
QDialogButtonBox* NewOkCancel(QDialog* dialog);

// The control numbered `control` under `root`, of any kind.
QWidget* ControlOf(const QWidget* root, int control);
// Text of an edit (CP949), and setting it.
std::string EditText(const QWidget* root, int control);
void SetEditText(QWidget* root, int control, const std::string& cp949);
void SetEditNumber(QWidget* root, int control, int64_t value);
bool IsChecked(const QWidget* root, int control);
void SetChecked(QWidget* root, int control, bool on);
// Replaces a control's caption (a button's, label's, group's or window's).
void SetCaption(QWidget* root, int control, const QString& text);
void EnableControls(QWidget* root, std::initializer_list<int> controls, bool on);
// Reports a refused field: its message, then the field focused.
void ShowRefused(QWidget* root, const RangedRead& read);

}  // namespace scenario_pages
