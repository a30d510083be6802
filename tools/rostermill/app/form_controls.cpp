/*
 * Keeps a form's widgets in a map by id and moves their values to and from FormValues texts,
 * choosing the conversion by each widget's Qt class. FormView sets the `around` hook, so a
 * button's action works on what the user has just typed and its results come back to the page. A
 * view calls StartPage, adds its controls to the returned column and ends with FinishPage. Dropped
 * files go from dropEvent straight to the view's Dropped, outside that hook.
 */
#include "tools/rostermill/app/form_controls.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"

using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

QPushButton* FormControls::Button(int32_t id, QWidget* parent, const QString& caption, std::function<void()> act) {
  auto* push = Add(id, new QPushButton(caption, parent));
  // `around` is looked up at the click, not copied here, so a hook set after the button was made
  // still applies.
  QObject::connect(push, &QPushButton::clicked, push, [this, act = std::move(act)] { around(act); });
  return push;
}

void AcceptDroppedFiles(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

std::optional<std::string> DroppedName(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return std::nullopt;
  return plat::appkit::NameToCp949(urls.front().toLocalFile());
}

QWidget* FormControls::Control(int32_t id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* FormControls::Edit(int32_t id) const { return qobject_cast<QLineEdit*>(Control(id)); }
QComboBox* FormControls::Combo(int32_t id) const { return qobject_cast<QComboBox*>(Control(id)); }

// Labels and plain push buttons add no entry. A drop-down list with nothing chosen reads as "-1",
// which Show turns back into no choice.
FormValues FormControls::Read() const {
  FormValues values;
  for (const auto& [id, w] : controls_) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) values[id] = ToCp949(edit->text());
    else if (auto* combo = qobject_cast<QComboBox*>(w)) values[id] = std::to_string(combo->currentIndex());
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
      values[id] = button->isChecked() ? "1" : "0";
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) values[id] = ToCp949(text->toPlainText());
  }
  return values;
}

void FormControls::Show(const FormValues& values) {
  for (const auto& [id, value] : values) {
    QWidget* w = Control(id);
    if (w == nullptr) continue;
    const QSignalBlocker block(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // setText moves the cursor to the end and drops the selection, so an unchanged text is left
      // alone.
      if (edit->text() != FromCp949(value)) edit->setText(FromCp949(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const int line = QString::fromStdString(value).toInt();
      // A line outside the list clears the choice: 5 in a list of 3 becomes -1. A text that is no
      // number converts to 0 and picks the first line.
      combo->setCurrentIndex(line >= 0 && line < combo->count() ? line : -1);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      button->setChecked(value == "1");
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(FromCp949(value));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
      text->setPlainText(FromCp949(value));
    }
  }
}

void FormControls::Refuse(QWidget* parent, const FormRefusal& refusal) {
  plat::appkit::Prompts().Message(parent, QString::fromStdString(refusal.message));
  if (QWidget* w = Control(refusal.id)) w->setFocus();
}

void FormControls::AddFields(QWidget* parent, std::span<const RecordFormField> fields, QGridLayout* grid, int columns,
                             const std::function<QStringList(int32_t)>& lines) {
  int cell = 0;
  for (const RecordFormField& f : fields) {
    QWidget* control = nullptr;
    // Asked for each field, check boxes included, so `lines` must cope with any id; an empty
    // answer means an edit.
    const QStringList choices = lines(f.id);
    if (f.kind == RecordFieldKind::kCheck || f.kind == RecordFieldKind::kMirror || f.kind == RecordFieldKind::kBit) {
      control = Add(f.id, new QCheckBox(QString::fromUtf8(f.label), parent));
    } else if (!choices.isEmpty()) {
      auto* combo = Add(f.id, new QComboBox(parent));
      combo->addItems(choices);
      control = combo;
    } else {
      auto* edit = Add(f.id, new QLineEdit(parent));
      if (f.kind == RecordFieldKind::kHotkeyByte || f.kind == RecordFieldKind::kHotkeyWord) {
        edit->setMaxLength(1);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
          // setText does not emit textEdited, so turning "a" into "A" here does not call this
          // handler again.
          if (t != t.toUpper()) edit->setText(t.toUpper());
        });
      }
      control = edit;
    }
    // Each cell takes two grid columns, label then control. With `columns` 3, cell 4 lands in row
    // 1, its label in column 2 and its control in column 3. A check box carries its own caption,
    // so its label column stays empty. `columns` must not be zero, and rows count from 0 on each
    // call.
    const int row = cell / columns, column = (cell % columns) * 2;
    if (qobject_cast<QCheckBox*>(control) == nullptr) grid->addWidget(new QLabel(QString::fromUtf8(f.label), parent), row, column);
    grid->addWidget(control, row, column + 1);
    ++cell;
  }
}

QStringList Utf8Lines(std::span<const char* const> lines) {
  QStringList out;
  for (const char* line : lines) out << QString::fromUtf8(line);
  return out;
}

QStringList Utf8Lines(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& line : lines) out << QString::fromStdString(line);
  return out;
}

FormView::FormView(QWidget* parent) : QScrollArea(parent) {
  setAcceptDrops(true);
  // Sync must come first, or Refresh would overwrite typed values the core has not yet taken. The
  // virtual calls run at the click, when the derived view is complete.
  controls_.around = [this](const std::function<void()>& act) {
    Sync();
    act();
    Refresh();
  };
}

QVBoxLayout* FormView::StartPage() {
  // The page has no parent until FinishPage passes it to setWidget, which takes ownership.
  formPage_ = new QWidget;
  layout_ = new QVBoxLayout(formPage_);
  return layout_;
}

void FormView::FinishPage() {
  // The stretch takes spare height at the bottom, keeping the controls together at the top.
  layout_->addStretch();
  setWidget(formPage_);
  setWidgetResizable(true);
}

void FormView::dragEnterEvent(QDragEnterEvent* event) { AcceptDroppedFiles(event); }

void FormView::dropEvent(QDropEvent* event) {
  if (const auto name = DroppedName(event)) Dropped(*name);
}
