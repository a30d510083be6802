// The Mission Objectives page: the objectives, the playable count, the
// single-stage number, the win and defeat conditions, the single-player
// flag, and the start and end movies.
#pragma once

#include "game/interface/narrow_table.h"
#include "landwright/scenario/pages/app/mission_page_fields.h"
#include "platform/appkit/property_sheet.h"

class QPlainTextEdit;

class UnitProScenario : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProScenario();
  void OnInitDialog() override;
  bool OnApply() override;
  bool OnKillActive() override;

  void LoadFromBlock();
  bool SaveToBlock();
  void OnChooseMovie(bool end);
  void OnClearMovie(bool end);
  void OnSingleMode(bool end);

 private:
  bool ReadControls();
  void PushControls();
  MissionPageFields fields_;
  QPlainTextEdit* objectives_ = nullptr;
};
