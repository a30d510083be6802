// tierwright's one dialog (102, "Tierwright"): the unit list, the 60 values
// of the chosen type in six rows of ten levels, and the buttons that save and
// load the table. The work is done by LevelTableEditor; this class moves
// texts between it and the controls and shows its messages.
#pragma once

#include <QDialog>
#include <QIcon>

#include "tools/tierwright/core/level_table_editor.h"

namespace plat::appkit {
class ListWithEdit;
}

// The program's icon, drawn by code.
QIcon TierwrightIcon();

class CTierwrightDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CTierwrightDlg(QWidget* parent = nullptr);

  LevelTableEditor& Editor() { return editor_; }
  plat::appkit::ListWithEdit* UnitList() const { return list_; }

  void LevelTableShow(int n);
  void LevelTableSave();
  void LevelTableLoad();

 private:
  void OnUnitChosen(int row);
  LevelTableTexts ControlTexts() const;
  void FieldsToControls();
  bool StoreShownRow();

  LevelTableEditor editor_;
  plat::appkit::ListWithEdit* list_ = nullptr;
  int listRow_ = -1;  // the entry chosen last, -1 before any
};
