// The pages of the scenario sheet that are made outside this folder (the
// map, player, forces, rule, availability and mission pages) and the avatar
// select dialog, reached through counted entries. A page maker answers a
// new page that the sheet then owns; while a maker is not set the sheet
// holds an empty page on the same template in its place.
//
// A page plugs in by deriving from plat::appkit::PropertyPage (built in
// OnInitDialog, written back in OnApply) and setting its maker:
//   gScenarioPageMakers.map = [] { return static_cast<plat::appkit::PropertyPage*>(new UnitProMap); };
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/appkit/property_sheet.h"
#include "platform/records/table_entries.h"

class QWidget;
class StripPicture;

struct ScenarioPageMakers {
  using Maker = NarrowEntry<plat::appkit::PropertyPage*()>;
  Maker map;           // template 153
  Maker player;        // template 144
  Maker forces;        // template 225
  Maker unitBuilding;  // template 221
  Maker units;         // template 145, built but never added
  Maker buildings;     // template 146, built but never added
  Maker upgrade;       // template 222
  Maker magic;         // template 224
  Maker weapon;        // template 223
  Maker scenario;      // template 150
  // The avatar select dialog over `icons`, run modally: true on OK, with
  // the chosen unit type (-1 for none) in `chosen`.
  NarrowEntry<bool(QWidget* parent, const StripPicture* icons, int32_t* chosen)> avatarSelect;
  // The map's avatar block (20 records of 1,012 bytes), which the online
  // windows' avatar data owns; null while that is not plugged in.
  NarrowEntry<uint8_t*()> avatarBlock;
};
TABLE_ENTRIES(ScenarioPageMakers, map, player, forces, unitBuilding, units, buildings, upgrade, magic, weapon, scenario, avatarSelect, avatarBlock)

extern ScenarioPageMakers gScenarioPageMakers;

// Empties every entry and its count.
void ScenarioPageMakersReset();

// The page standing in for one whose maker is not set: no controls, nothing
// applied.
class EmptyScenarioPage : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  explicit EmptyScenarioPage(int templateId) : PropertyPage(templateId) {}
};
