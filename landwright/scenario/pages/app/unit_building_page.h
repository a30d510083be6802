// The Unit and Buildings page: per unit type in the page's tree, the name,
// points, costs and the players who may build it, which the map uses instead
// of the master record's; the level-up dialog edits the entry's level-up
// fields.
#pragma once

#include "game/interface/narrow_table.h"
#include "landwright/scenario/pages/override_page_copy.h"
#include "landwright/scenario/pages/unit_building_fields.h"
#include "platform/appkit/property_sheet.h"

class QTreeWidget;
class QTreeWidgetItem;

class UnitProUnitBuilding : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProUnitBuilding();
  void OnInitDialog() override;
  bool OnApply() override;
  bool OnKillActive() override;

  void LoadEntry(int32_t n);
  RangedRead StoreEntry(int32_t n);
  void UpdateControls();
  int32_t Shown() const { return shown_; }
  QTreeWidget* Tree() const { return tree_; }
  // Selects the tree item of unit type (or group text) `number`.
  bool Select(int32_t number);
  void OnSetLevelUp();

 private:
  void OnSelChange(QTreeWidgetItem* item, QTreeWidgetItem* previous);
  bool ShownEnabled() const { return copy_.Has(shown_) && copy_.At(shown_).enabled == 1; }
  OverridePageCopy<UnitOverride> copy_;
  QTreeWidget* tree_ = nullptr;
  int32_t shown_ = -1;
};

// Runs the level-up dialog on an entry; the seam through which tests answer it.
extern NarrowEntry<bool(QWidget* parent, UnitOverride& record)> gRunUnitLevelUp;
