/*
 * Builds the widgets and helpers that dialogs with numbered controls share. In the list with an
 * edit, both choosing a row and typing lead to the list's currentRowChanged, whose handler fills
 * the edit and emits Chosen. An owner that refuses the choice calls Restore from there, which
 * changes both widgets silently.
 */
#include "platform/appkit/table_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"

namespace plat::appkit {

ListWithEdit::ListWithEdit(const QStringList& entries, bool sorted, QWidget* parent)
    : QWidget(parent), list_(new QListWidget(this)), edit_(new QLineEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(list_);
  list_->addItems(entries);
  if (sorted) list_->sortItems();
  // Cleared before the handlers are connected, so building the widget emits no Chosen.
  list_->setCurrentRow(-1);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    list_->scrollToItem(list_->item(row));
    edit_->setText(list_->item(row)->text());
    emit Chosen(row);
  });
  // textEdited comes from the user's typing only; the setText calls here do not start another
  // search.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text.isEmpty()) return;
    for (int row = 0; row < list_->count(); ++row) {
      if (list_->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
        if (row != list_->currentRow()) {
          list_->setCurrentRow(row);
          // The row change has just put the whole entry in the edit: typing "wa" for "walk" shows
          // "walk" until this puts "wa" back. When the owner refused the row through Restore, the
          // current row differs and the restored text stays.
          if (list_->currentRow() == row) edit_->setText(text);  // keeps what is being typed
        }
        return;
      }
    }
  });
}

int ListWithEdit::CurrentRow() const { return list_->currentRow(); }

void ListWithEdit::Restore(int row) {
  // With the list's signals blocked the handler above does not run, so the scrolling and the
  // edit's text are done here.
  const QSignalBlocker blocker(list_);
  list_->setCurrentRow(row);
  if (row >= 0) list_->scrollToItem(list_->item(row));
  edit_->setText(row >= 0 ? list_->item(row)->text() : QString());
}

CAboutBox::CAboutBox(const QIcon& icon, const QString& caption, const QString& nameAndVersion, QWidget* parent)
    : QDialog(parent) {
  SetControlId(this, 100);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setPixmap(icon.pixmap(32, 32));
  row->addWidget(picture);
  row->addWidget(new QLabel(nameAndVersion, this));
  layout->addLayout(row);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}

void AddAboutItem(QDialog* dialog, const QString& itemText, const QIcon& icon, const QString& aboutCaption,
                  const QString& nameAndVersion) {
  auto* menu = new QMenu(dialog);
  menu->setObjectName(QStringLiteral("windowMenu"));
  menu->addSeparator();
  QAction* about = menu->addAction(itemText);
  // Captures by value, since the item is chosen long after this function's reference parameters
  // are gone.
  QObject::connect(about, &QAction::triggered, dialog, [=] {
    CAboutBox box(icon, aboutCaption, nameAndVersion, dialog);
    box.exec();
  });
  dialog->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(dialog, &QWidget::customContextMenuRequested, dialog,
                   [dialog, menu](const QPoint& at) { menu->popup(dialog->mapToGlobal(at)); });
}

void SetControlId(QWidget* widget, int control) { widget->setObjectName(QString::number(control)); }

void ShowRefusedField(QWidget* dialog, int control, const QString& message) {
  Prompts().Message(dialog, message, {QString(), true});
  // Without a line edit of that number, only the message is shown.
  if (auto* field = Control<QLineEdit>(dialog, control)) {
    field->setFocus();
    field->selectAll();
  }
}

}  // namespace plat::appkit
