// The Player page: the local user's slot and each slot's name, tribe,
// controller and berry; the water, level experience and the alliance and
// vision matrices pass through it unseen.
#pragma once

#include "landwright/scenario/pages/player_page_fields.h"
#include "platform/appkit/property_sheet.h"

class UnitProPlayer : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProPlayer();
  void OnInitDialog() override;
  bool OnApply() override;
  bool OnKillActive() override;

  void LoadFromBlock();
  // False, with the field focused, when a berry edit holds no number.
  bool SaveToBlock();
  void OnDupBerry();

 private:
  bool ReadControls();
  void PushControls();
  PlayerPageFields fields_;
};
