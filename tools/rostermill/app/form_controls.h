// The controls of a form view by their ids, and the copies between them and
// the core's values (CP949 texts, numbers, the chosen line of a list, "1" or
// "0" for a check box or radio button). Filling the controls blocks their
// signals, so only the user's edits reach the view's handlers.
#pragma once

#include <QGridLayout>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <span>

#include "tools/rostermill/core/record_form_fields.h"

class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FormControls {
 public:
  // Names the widget "id<N>" and keeps it under its id.
  template <typename W>
  W* Add(int32_t id, W* widget) {
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    controls_[id] = widget;
    return widget;
  }
  // A push button whose click runs `act` inside `around` (the view's read of
  // its controls before and its showing of the values after).
  QPushButton* Button(int32_t id, QWidget* parent, const QString& caption, std::function<void()> act);
  std::function<void(const std::function<void()>&)> around = [](const std::function<void()>& act) { act(); };

  QWidget* Control(int32_t id) const;
  QLineEdit* Edit(int32_t id) const;
  QComboBox* Combo(int32_t id) const;

  // Every control's value.
  FormValues Read() const;
  // Shows the values of the controls named in `values`.
  void Show(const FormValues& values);
  // Says a refused value in a message box and gives its control the focus.
  void Refuse(QWidget* parent, const FormRefusal& refusal);

  // Makes a labelled control for each field, `columns` to a row of `grid`:
  // an edit, a drop-down list with the lines `lines` gives for its id, or a
  // check box.
  void AddFields(QWidget* parent, std::span<const RecordFormField> fields, QGridLayout* grid, int columns,
                 const std::function<QStringList(int32_t id)>& lines);

 private:
  std::map<int32_t, QWidget*> controls_;
};

// Files dropped on a form: the drag is taken when it carries files, and the
// first file's name (CP949) counts.
void AcceptDroppedFiles(QDragEnterEvent* event);
std::optional<std::string> DroppedName(QDropEvent* event);

// UTF-8 lines of the core as a list's lines.
QStringList Utf8Lines(std::span<const char* const> lines);
QStringList Utf8Lines(const std::vector<std::string>& lines);

// A form page of the editor: a scrolled page of controls by id that takes
// dropped files and folders. Every button made through the controls reads
// the controls into the core before its action and shows the values after.
class FormView : public QScrollArea {
 public:
  explicit FormView(QWidget* parent);
  FormControls& Controls() { return controls_; }

 protected:
  // The controls into the core's values, and the values into the controls.
  virtual void Sync() = 0;
  virtual void Refresh() = 0;
  // The first file or folder dropped on the page.
  virtual void Dropped(const std::string& name) = 0;
  // The page the controls go on and its column; FinishPage shows it.
  QVBoxLayout* StartPage();
  void FinishPage();

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  QWidget* formPage_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  FormControls controls_;
};
