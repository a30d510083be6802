// What the two table tools' dialogs share: the list with an edit field above
// it, integer edits found by their control numbers, the About box and its
// item in the dialog's context menu (the window menus of X11 take no items),
// and showing a refused field.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace plat::appkit {

// A list with an edit field (a "simple" combo box): the edit shows the chosen
// entry, and typing the start of an entry chooses it. Choosing an entry
// emits Chosen(row); the owner may refuse it with Restore(previous row).
class ListWithEdit : public QWidget {
  Q_OBJECT
 public:
  ListWithEdit(const QStringList& entries, bool sorted, QWidget* parent = nullptr);
  int CurrentRow() const;
  // Shows `row` as chosen without emitting Chosen (-1: nothing chosen).
  void Restore(int row);
  QListWidget* List() const { return list_; }
  QLineEdit* Edit() const { return edit_; }

 signals:
  void Chosen(int row);

 private:
  QListWidget* list_;
  QLineEdit* edit_;
};

// Dialog 100: the program's icon, its name and version, an OK button.
class CAboutBox : public QDialog {
  Q_OBJECT
 public:
  CAboutBox(const QIcon& icon, const QString& caption, const QString& nameAndVersion, QWidget* parent = nullptr);
};

// Gives `dialog` a context menu with a separator and `itemText`, which opens
// the About box.
void AddAboutItem(QDialog* dialog, const QString& itemText, const QIcon& icon, const QString& aboutCaption,
                  const QString& nameAndVersion);

// Names a widget by its control number, so that tests and the dialog find it.
void SetControlId(QWidget* widget, int control);
template <class Widget>
Widget* Control(const QWidget* dialog, int control) {
  return dialog->findChild<Widget*>(QString::number(control));
}

// A refused field: the message in a box, then the field focused with its
// text selected.
void ShowRefusedField(QWidget* dialog, int control, const QString& message);

}  // namespace plat::appkit
