// goodsmith's one dialog (102, "Goodsmith"): the slot list, the fields of
// the chosen slot, and the buttons that save and load the table. The work is
// done by ItemSlotEditor; this class moves texts between it and the controls
// and shows its messages.
#pragma once

#include <QDialog>
#include <QIcon>

#include "tools/goodsmith/core/item_slot_editor.h"

namespace plat::appkit {
class ListWithEdit;
}

// The program's icon, drawn by code.
QIcon GoodsmithIcon();

class CGoodsmithDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CGoodsmithDlg(QWidget* parent = nullptr);

  ItemSlotEditor& Editor() { return editor_; }

  void ItemSlotShow(int n);
  void ItemSlotSave();
  void ItemSlotLoad();

 private:
  void OnSlotChosen(int row);
  ItemSlotTexts ControlTexts() const;
  void FieldsToControls();

  ItemSlotEditor editor_;
  plat::appkit::ListWithEdit* list_ = nullptr;
  int listRow_ = -1;  // the entry chosen last, -1 before any
};
