// The item and upgrade table pages without a window: the controls' values by
// id and the copies of one record of the editor's tables (gRosterTables) to
// and from them. Number lists of unit types are typed as numbers separated by
// blanks, commas or full stops and end at a -1; the names of the types are
// shown beside them. The upgrade page also shows what each of its 22
// formulas gives at a chosen level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/rostermill/core/record_form_fields.h"
#include "tools/rostermill/core/roster_tables.h"

namespace item_id {
inline constexpr int32_t kLoad = 1476, kSave = 1483, kList = 1462, kPath = 1485, kIcon = 1473;
inline constexpr int32_t kName = 1460, kDescription = 1461;
inline constexpr int32_t kUnitTypes = 1377, kUnitNames = 1378, kRequired = 1381, kRequiredNames = 1441;
}  // namespace item_id

namespace upgrade_id {
inline constexpr int32_t kLoad = 1299, kSave = 1004, kPath = 1443, kList = 1038;
inline constexpr int32_t kName = 1300, kDescription = 1301;
inline constexpr int32_t kUnitTypes = 1389, kUnitNames = 1440, kBuildings = 1326, kBuildingNames = 1441;
inline constexpr int32_t kHotkey = 1391, kMaxLevel = 1390, kMaxLevelSpin = 1181, kLevel = 1024, kLevelSpin = 1442;
}  // namespace upgrade_id

// The lines of the item page's drop-down lists, by control (UTF-8).
struct ItemComboList {
  int32_t id;
  std::span<const char* const> lines;
};
std::span<const ItemComboList> ItemComboLines();
std::span<const RecordFormField> ItemFormFields();

// One row of the upgrade page: its label and the controls of the initial
// value, the value at the level shown, the kind list, value1 and value2.
struct UpgradeRow {
  const char* label;
  int32_t initial, shown, kind, value1, value2;
};
extern const UpgradeRow kUpgradeRows[UPGRADE_FORMULA_COUNT];
extern const char* const kUpgradeKindLines[7];
std::span<const RecordFormField> UpgradeFormFields();

class ItemForm {
 public:
  FormValues values;
  int32_t current = 0;

  // Start-up: record 0 shown, so a save before any choice stores what the
  // form shows of it.
  void Start();
  // Record i into the controls, or the controls into record i; numbers
  // outside the table are ignored. A refused value stores nothing.
  void RecordToControls(int32_t i);
  std::optional<FormRefusal> ControlsToRecord(int32_t i);
  // Choosing record i in the list: the current record is stored first; when
  // that is refused the choice does not happen.
  std::optional<FormRefusal> Choose(int32_t i);
  // Leaving a type list: stored and shown again as parsed.
  std::optional<FormRefusal> Reparse();
  int32_t Icon() const;
  void SetIcon(int32_t icon);
};

class UpgradeForm {
 public:
  FormValues values;
  int32_t current = -1;

  void Start();
  void RecordToControls(int32_t i);
  std::optional<FormRefusal> ControlsToRecord(int32_t i);
  std::optional<FormRefusal> Choose(int32_t i);
  // Stores the current record and shows every formula's value at the level
  // in edit 1024; nothing without a current record.
  std::optional<FormRefusal> Recompute();
};

// The item list's and upgrade list's lines, "%d - %s" (UTF-8).
std::vector<std::string> ItemListLines();
std::vector<std::string> UpgradeListLines();

// A spin control's step: one that would take the position to 0 or below
// leaves it at 1.
int64_t SpinStepPosition(int64_t position, int64_t step);
