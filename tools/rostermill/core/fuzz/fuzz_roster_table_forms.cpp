// Feeds arbitrary bytes as an item and an upgrade record of the editor's
// tables and as the text typed into their forms' controls: each record is
// shown, stored back and (upgrades) valued at the level typed, without
// reading or writing outside the records or the name tables.
#include <cstdint>
#include <cstring>
#include <string>

#include "tools/rostermill/core/table_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gRosterTables.items.assign(2, ItemRecord{});
  gRosterTables.upgrades.assign(2, UpgradeRecord{});
  std::memcpy(&gRosterTables.items[1], data, std::min(size, sizeof(ItemRecord)));
  std::memcpy(&gRosterTables.upgrades[1], data, std::min(size, sizeof(UpgradeRecord)));
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Pieces of the input, cut at NULs, typed into the controls in turn.
  auto typed = [&](FormValues& values, std::span<const RecordFormField> fields, std::initializer_list<int32_t> lists) {
    size_t at = 0;
    auto next = [&] {
      const size_t end = std::min(text.find('\0', at), text.size());
      std::string piece = at < text.size() ? text.substr(at, end - at) : std::string();
      at = end + 1;
      return piece;
    };
    for (int32_t id : lists) values[id] = next();
    for (const RecordFormField& f : fields) {
      if (at >= text.size()) break;
      values[f.id] = next();
    }
  };
  ItemForm items;
  items.Start();
  items.Choose(1);
  typed(items.values, ItemFormFields(), {item_id::kUnitTypes, item_id::kRequired});
  items.Reparse();
  items.Choose(0);
  UpgradeForm upgrades;
  upgrades.Start();
  upgrades.Choose(1);
  typed(upgrades.values, UpgradeFormFields(), {upgrade_id::kLevel, upgrade_id::kUnitTypes, upgrade_id::kBuildings});
  upgrades.Recompute();
  upgrades.values[upgrade_id::kLevel] = "2147483647";
  upgrades.Recompute();
  gRosterTables = {};
  return 0;
}
