// The load-all dialog: a base folder, a list of what was read, Reload and OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

class CLoadAllCharDlg : public QDialog {
 public:
  // Opens with the unit files' base folder and reads at once.
  explicit CLoadAllCharDlg(QWidget* parent = nullptr);
  // Takes the base folder from the edit and reads every type's record file.
  void ReadAll();

  QLineEdit* BaseFolder() const { return folder_; }
  QListWidget* Lines() const { return list_; }

 private:
  QLineEdit* folder_;
  QListWidget* list_;
};
