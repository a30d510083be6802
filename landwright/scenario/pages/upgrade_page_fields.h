// The Upgrade page's values of one upgrade (enabled flag, name, description,
// maximum level, the eight players' start levels) and the detail dialog's
// values of its upgrade record (name, description, hotkey, maximum level and
// the 22 growth formulas) with the formulas' preview at a step.
#pragma once

#include <cstdint>
#include <string>

#include "landwright/scenario/pages/ranged_fields.h"
#include "world/records/override_records.h"

inline constexpr int UPGRADE_NAME_MAX = 127;
inline constexpr int64_t UPGRADE_PAGE_MAX = 99999;
inline constexpr int kUpgradeStartEdits[OVERRIDE_PLAYER_COUNT] = {1005, 1006, 1007, 1008, 1036, 1037, 1011, 1038};
inline constexpr RangedField kUpgradeMaxLevel{1199, 0, UPGRADE_PAGE_MAX};

struct UpgradeEntryView {
  bool enabled = false;
  std::string name, description, maxLevel;
  std::string startLevels[OVERRIDE_PLAYER_COUNT];
};

UpgradeEntryView UpgradeLoadEntry(const UpgradeOverride& record);
// Checks every field first: a refused one stores nothing. Texts longer than
// 127 bytes are cut.
RangedRead UpgradeStoreEntry(const UpgradeEntryView& view, UpgradeOverride& record);

// The detail dialog.
inline constexpr int UPGRADE_KIND_CHOICES = 7;  // kinds 0-5 and an empty seventh
inline constexpr RangedField kUpgradeDetailMaxLevel{1390, 0, 99999999};
inline constexpr RangedField kUpgradeDetailStep{1024, 1, 99999999};

struct UpgradeFormulaRow {
  int label;    // label control, 0 for the reserve rows
  int initial;  // edit controls of the row
  int atStep;
  int kind;
  int value1;
  int value2;
  bool shown;
};
extern const UpgradeFormulaRow kUpgradeFormulaRows[UPGRADE_FORMULA_COUNT];

struct UpgradeDetailView {
  std::string name, description, hotkey, maxLevel, step = "1";
  std::string initial[UPGRADE_FORMULA_COUNT], value1[UPGRADE_FORMULA_COUNT], value2[UPGRADE_FORMULA_COUNT];
  int32_t kind[UPGRADE_FORMULA_COUNT] = {};  // -1 while the combo shows none
};

UpgradeDetailView UpgradeDetailLoad(const UpgradeRecord& record);
// Reads the view into `record` (the dialog's own copy): every field checked
// first, nothing stored when one is refused. A kind combo showing none keeps
// the stored kind; the hotkey is its first character's signed code, 0 when
// empty.
RangedRead UpgradeDetailStore(const UpgradeDetailView& view, UpgradeRecord& record);
// The values the rows show at step `step` (each formula at step - 1).
void UpgradeDetailPreview(const UpgradeRecord& record, int32_t step, int32_t (&values)[UPGRADE_FORMULA_COUNT]);
