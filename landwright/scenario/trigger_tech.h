// Which unit and building types each player may make once a trigger action
// runs: a sheet of two pages over copies of the action's tables (8 players x
// 96 unit bytes, 8 x 74 building bytes), one player's 64 boxes at a time.
#pragma once

#include <cstdint>

#include "platform/appkit/property_sheet.h"

class QCheckBox;

// One page: the current player's row of its table, 64 boxes for its first
// 64 types; the buttons set or clear every row or the current one.
class TechPage : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  TechPage(int templateId, int width, const char* const* captions, uint32_t pageText);
  void OnInitDialog() override;
  bool OnApply() override;

  void Load();
  void Save();
  void OnPlayer(int player);
  void OnSetAll(bool on);
  void OnSetPlayer(bool on);
  QCheckBox* Box(int i) const;

  uint8_t* Row(int player) { return table + player * width_; }
  uint8_t* table;  // 8 rows of width bytes, the page's own copy
  int32_t player = 0;

 private:
  int width_;
  const char* const* captions_;
  uint32_t pageText_;
  int32_t checks_[64] = {};
};

class UnitTrigProUnits : public TechPage {
  Q_OBJECT

 public:
  UnitTrigProUnits();
  uint8_t units[8][96] = {};
};

class UnitTrigProBuildings : public TechPage {
  Q_OBJECT

 public:
  UnitTrigProBuildings();
  uint8_t buildings[8][74] = {};
};

class CTriggerTech : public plat::appkit::PropertySheet {
  Q_OBJECT

 public:
  CTriggerTech(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
  ~CTriggerTech() override;
  UnitTrigProUnits m_units;
  UnitTrigProBuildings m_buildings;
};

// The sheet over an action's tables; true on OK, with the tables taken back.
bool RunTriggerTech(QWidget* parent, const QString& caption, uint8_t units[8][96], uint8_t buildings[8][74]);
