// The Upgrade page: per upgrade, the whole upgrade record and the players'
// start levels the map uses; the record's formulas are edited in the detail
// dialog, which works on a copy and writes it back on OK only.
#pragma once

#include <QDialog>

#include "landwright/scenario/pages/app/override_list_page.h"
#include "game/interface/narrow_table.h"
#include "landwright/scenario/pages/upgrade_page_fields.h"

class UnitProUpgrade : public OverrideListPage<UpgradeOverride> {
  Q_OBJECT

 public:
  UnitProUpgrade();
  void OnInitDialog() override;
  // "Set detail settings": stores the shown entry, opens the dialog on its
  // record and shows the entry again after OK.
  void OnDetail();

 protected:
  void LoadEntry(int32_t n) override;
  RangedRead StoreEntry(int32_t n) override;
  void UpdateControls() override;
};

class CUpgradeDetailDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits a copy of `record`; OK writes the copy back.
  explicit CUpgradeDetailDialog(UpgradeRecord& record, QWidget* parent = nullptr);
  void UpdatePreview();
  void OnOK();
  void accept() override { OnOK(); }

 private:
  void Build();
  UpgradeDetailView ReadView() const;
  UpgradeRecord& record_;
  UpgradeRecord copy_;
  bool initialised_ = false;
};

// Runs the dialog; the seam through which tests answer it.
extern NarrowEntry<int(CUpgradeDetailDialog& dialog)> gRunUpgradeDetail;
