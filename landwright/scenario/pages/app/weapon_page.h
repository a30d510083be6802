// The Weapon page: per weapon, the eight damage percents the map uses
// instead of the master record's.
#pragma once

#include "landwright/scenario/pages/app/override_list_page.h"
#include "landwright/scenario/pages/weapon_page_fields.h"

class UnitProWeapon : public OverrideListPage<WeaponOverride> {
  Q_OBJECT

 public:
  UnitProWeapon();
  void OnInitDialog() override;

 protected:
  void LoadEntry(int32_t n) override;
  RangedRead StoreEntry(int32_t n) override;
  void UpdateControls() override;
};
