// Seeds of the table tools' fuzzer: whole and partial files of both tables
// with every byte set, and texts of the kinds the dialogs' fields take.
#include <string>

#include "testsupport/fuzz_seeds.h"
#include "world/records/item_slot_table.h"
#include "world/records/level_table.h"

namespace {

template <class T>
std::string Patterned(uint8_t seed) {
  std::string bytes(sizeof(T), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(seed + i * 29 + (i >> 7));
  return bytes;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string slots = Patterned<ItemSlotTable>(5);
  for (int s = 0; s < ITEM_SLOT_COUNT; ++s) {
    slots[s * sizeof(ItemSlotRecord) + 9] = '\0';                            // a name of 9 bytes
    slots[s * sizeof(ItemSlotRecord) + 76] = static_cast<char>(s % 18);      // counts 0 to 17
    for (int b = 77; b < 80; ++b) slots[s * sizeof(ItemSlotRecord) + b] = '\0';
  }
  const std::string levels = Patterned<LevelTable>(3);
  return {
      {"level_table", '\0' + levels},
      {"level_rows_2", '\0' + levels.substr(0, 2 * sizeof(LevelTableRow))},
      {"item_slots", '\1' + slots},
      {"item_slots_3", '\1' + slots.substr(0, 3 * sizeof(ItemSlotRecord))},
      {"text_units", std::string("\2") + " 3  17 -1 +4 x12"},
      {"text_integer", std::string("\2") + " -2147483648 "},
  };
}
