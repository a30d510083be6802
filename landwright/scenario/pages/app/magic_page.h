// The Magic page: per magic kind, the costs, the upgrade and the unit level
// the map requires instead of the master record's.
#pragma once

#include <QComboBox>

#include "landwright/scenario/pages/app/override_list_page.h"
#include "landwright/scenario/pages/magic_page_fields.h"

class UnitProMagic : public OverrideListPage<MagicOverride> {
  Q_OBJECT

 public:
  UnitProMagic();
  void OnInitDialog() override;

  void ShowRecord(int32_t kind) { LoadEntry(kind); }
  RangedRead StoreRecord(int32_t kind) { return StoreEntry(kind); }
  void EnableSettings() { UpdateControls(); }

 protected:
  void LoadEntry(int32_t n) override;
  RangedRead StoreEntry(int32_t n) override;
  void UpdateControls() override;

 private:
  int32_t upgrade_ = -1;
  QComboBox* upgrades_ = nullptr;
};
