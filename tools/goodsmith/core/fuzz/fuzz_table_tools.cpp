// Arbitrary bytes through the table tools' cores. The first byte picks what
// the rest is: a level table file or an item slot file, read into the table,
// every row or slot shown and stored back as the dialog shows it, and
// written again (the same bytes where the record can be shown whole); or a
// text typed into every field of both dialogs.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "testsupport/fuzz_folder.h"
#include "tools/goodsmith/core/item_slot_editor.h"
#include "tools/tierwright/core/level_table_editor.h"

namespace {

using testsupport::FuzzCheck;

void LevelTableFile(std::string_view bytes) {
  LevelTableEditor editor;
  const FixedTableRead read = ReadLevelTableFile(bytes, editor.Table());
  const std::string loaded = WriteLevelTableFile(editor.Table());
  const size_t held = size_t(read.records) * sizeof(LevelTableRow);
  FuzzCheck(loaded.compare(0, held, bytes.substr(0, held)) == 0);
  FuzzCheck(loaded.find_first_not_of('\0', held) == std::string::npos);
  editor.LevelTableShow(editor.CurrentRow());  // as a load does
  for (int r = 1; r <= LEVEL_TABLE_ROWS; ++r) FuzzCheck(!editor.SelectRow(r % LEVEL_TABLE_ROWS, editor.FieldTexts()));
  FuzzCheck(WriteLevelTableFile(editor.Table()) == loaded);
}

void ItemSlotFile(std::string_view bytes) {
  ItemSlotEditor editor;
  const FixedTableRead read = ReadItemSlotFile(bytes, editor.Table());
  const size_t held = size_t(read.records) * sizeof(ItemSlotRecord);
  FuzzCheck(std::string_view(plat::RecordBytes(editor.Table())).substr(0, held) == bytes.substr(0, held));
  for (int s = 0; s < ITEM_SLOT_COUNT; ++s) {
    const ItemSlotRecord before = editor.Table().records[s];
    editor.ItemSlotShow(s);
    const bool refused = editor.ItemSlotStore(s, editor.Fields()).has_value();
    const ItemSlotRecord& after = editor.Table().records[s];
    // A name that fills its field has no end the dialog could show: refused.
    const bool named = strnlen(before.name, sizeof before.name) < sizeof before.name;
    FuzzCheck(refused == !named);
    // Shown and stored back untouched, every byte stays, a count outside the
    // list (shown cut to the entries that exist) too.
    FuzzCheck(std::memcmp(&after, &before, sizeof after) == 0);
  }
}

void Typed(std::string_view text) {
  const std::string typed(text);
  if (const std::optional<int32_t> value = ReadDialogInteger(typed)) {
    FuzzCheck(ReadDialogInteger(std::to_string(*value)) == value);
  }
  const std::vector<int32_t> numbers = ParseUnitList(typed);
  FuzzCheck(numbers.size() <= typed.size());

  LevelTableEditor levels;
  LevelTableTexts controls;
  controls.fill(typed);
  const bool levelRefused = levels.LevelTableStore(0, controls).has_value();
  FuzzCheck(levelRefused == !ReadDialogInteger(typed).has_value());

  ItemSlotEditor slots;
  ItemSlotTexts fields{typed, typed, typed, typed, typed, typed, typed, {}, {}, typed};
  fields.effects.fill(typed);
  fields.specials.fill(typed);
  const ItemSlotTable before = slots.Table();
  if (slots.ItemSlotStore(0, fields)) {
    FuzzCheck(std::memcmp(&before, &slots.Table(), sizeof before) == 0);
  } else {
    FuzzCheck(slots.Table().records[0].usableCount == (typed.empty() ? 0 : int32_t(numbers.size())));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      LevelTableFile(rest);
      break;
    case 1:
      ItemSlotFile(rest);
      break;
    default:
      Typed(rest);
      break;
  }
  return 0;
}
