// The Map page (terrain set, title, description, author mark; the map size
// shown only), the map password dialog, and the developer buttons that reset
// alliances and the placed units' abilities and magic at once.
#pragma once

#include <QDialog>

#include "game/interface/narrow_table.h"
#include "landwright/scenario/pages/map_page_fields.h"
#include "platform/appkit/property_sheet.h"

class QPlainTextEdit;

class UnitProMap : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProMap();
  void OnInitDialog() override;
  bool OnApply() override;

  void LoadFromBlock();
  void SaveToBlock();
  void OnResetAlliances();
  void OnResetAbilities();
  void OnResetMagic();
  void OnPassword();

 private:
  QString failText_;
  MapPageFields fields_;
  QPlainTextEdit* description_ = nullptr;
};

class CMapPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CMapPasswordDialog(QWidget* parent = nullptr);
  void OnOK();
  void accept() override { OnOK(); }
};

// Runs the password dialog; the seam through which tests answer it.
extern NarrowEntry<int(CMapPasswordDialog& dialog)> gRunMapPassword;
