// What goodsmith's dialog does, without the window: the item slot table, the
// slot shown, the dialog's fields as their controls show them, and moving
// values between the controls, the fields and the table. Texts are CP949.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/dialog_fields.h"
#include "tools/common/table_file_messages.h"
#include "world/records/item_slot_table.h"

// Control numbers of the dialog.
enum GoodsmithControl {
  kGoodsmithList = 1000,
  kGoodsmithName = 1001,
  kGoodsmithPrice = 1002,
  kGoodsmithPrice2 = 1003,
  kGoodsmithBuildTime = 1004,
  kGoodsmithUsableCount = 1005,
  kGoodsmithUsable = 1006,
  kGoodsmithHp = 1007,  // 1007-1011: HP, OP, DP, MP, VP
  kGoodsmithSpecial1 = 1012,  // 1012-1015
  kGoodsmithSave = 1016,
  kGoodsmithLoad = 1017,
  kGoodsmithChanging = 1018,
  kGoodsmithShortcut = 1019,
};

// The texts of the dialog's edit controls.
struct ItemSlotTexts {
  std::string name;
  std::string price, price2, buildTime;
  std::string usableCount;  // shown only
  std::string usable, changing;
  std::array<std::string, 5> effects;  // HP, OP, DP, MP, VP
  std::array<std::string, 4> specials;
  std::string shortcut;
};

// The control of an integer field and its label (UTF-8, as the window shows
// it): price, price 2, time, HP to VP, special 1 to 4, in the record's order.
struct ItemSlotIntegerControl {
  int control;
  const char* label;
};
std::span<const ItemSlotIntegerControl> ItemSlotIntegerControls();

// Splits `text` at blanks (a run of blanks is one separator) and reads each
// piece as a decimal integer: an optional sign, then the digits up to the
// first other character, 0 when there are none (beyond the 32-bit range the
// nearest end of it). The pieces in order.
std::vector<int32_t> ParseUnitList(std::string_view text);

class ItemSlotEditor {
 public:
  const ItemSlotTable& Table() const { return table_; }
  ItemSlotTable& Table() { return table_; }
  int CurrentSlot() const { return currentSlot_; }
  const ItemSlotTexts& Fields() const { return fields_; }

  // Record n into the fields.
  void ItemSlotShow(int n);
  // The controls' texts into the fields and into record n. Nothing is stored
  // when a field is refused: a text that is no integer, a name of more than
  // 63 bytes, a unit list of more than 16 numbers.
  std::optional<FieldRefusal> ItemSlotStore(int n, const ItemSlotTexts& controls);
  // Choosing entry n of the list: the shown slot is stored first; when that
  // is refused the shown slot stays current.
  std::optional<FieldRefusal> SelectSlot(int n, const ItemSlotTexts& controls);

  TableFileOutcome SaveTo(const std::filesystem::path& base, std::string_view name) const;
  TableFileOutcome LoadFrom(const std::filesystem::path& base, std::string_view name);

 private:
  ItemSlotTable table_{};
  int currentSlot_ = 0;
  ItemSlotTexts fields_ = StartTexts();
  // The slot last shown and its usable list as shown: a list left as shown
  // keeps the record's count and types as they are (a count outside the
  // list is shown cut to the entries that exist).
  int shownSlot_ = -1;
  std::string shownUsable_;

  static ItemSlotTexts StartTexts();
};
