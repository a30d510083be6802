// The scenario sheet: every setting of the edited map that is not painted
// on it, page by page over the process-wide map blocks. The sheet holds no
// map data; it makes its twelve pages in a fixed order, adds ten of them,
// names their tabs and is run modally by the Properties command.
#pragma once

#include <QString>

#include <array>
#include <memory>

#include "platform/appkit/property_sheet.h"

class CLandwrightDoc;

class UnitProperties : public plat::appkit::PropertySheet {
  Q_OBJECT

 public:
  // The twelve pages in the order they are made (and unmade in reverse).
  enum Slot {
    kMap, kPlayer, kForces, kUnitBuilding, kAvatar, kUnits, kBuildings,
    kUpgrade, kMagic, kWeapon, kScenario, kTrigger, kSlotCount
  };

  UnitProperties(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
  ~UnitProperties() override;

  // The framework's set-up, then the tab texts of text table 10.
  void OnInitDialog() override;

  plat::appkit::PropertyPage* Page(Slot slot) const { return pages_[slot].get(); }

 private:
  // Members, so the pages are unmade in reverse order before the sheet.
  std::array<std::unique_ptr<plat::appkit::PropertyPage>, kSlotCount> pages_;
};

// The Properties command: the sheet with `caption`, page 0 first; OK marks
// `doc` modified whatever changed, and so does any end after a page changed
// the map beyond what Cancel gives back. Answers the sheet's result.
int RunScenarioProperties(const QString& caption, CLandwrightDoc* doc, QWidget* parent = nullptr);

// Plugs the sheet into the editor's Properties command (captioned with the
// editor's text 67).
void ScenarioPropertiesInstall();
