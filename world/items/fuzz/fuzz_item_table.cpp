// Arbitrary bytes as an item table file. A refused file must leave the table
// as it was; an accepted one must write back to the bytes it came from. Its
// records are then carried, picked up, used, given and dropped by units whose
// slots hold arbitrary item numbers: no record, count or item number may lead
// a rule outside its tables.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/records/table_files.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

using testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static std::vector<ItemRecord> table(ITEM_TABLE_CAPACITY);
  std::memset(table.data(), 0xA5, table.size() * sizeof(ItemRecord));
  static const std::vector<ItemRecord> before = table;  // the same fill every run
  const TableFileRead r = ReadItemTableFile(bytes, ITEM_TABLE_VERSION, table);
  if (r.status != TableFileStatus::Ok) {
    FuzzCheck(std::memcmp(table.data(), before.data(), table.size() * sizeof(ItemRecord)) == 0);
    return 0;
  }
  FuzzCheck(WriteItemTableFile(ITEM_TABLE_VERSION, std::span(table.data(), r.count)) == bytes);

  ItemTableReset();
  MapHeaderBlockReset();
  PlayerSlotsReset();
  UnitTypesReset();
  UnitPoolFresh();
  std::memcpy(gItemTable, table.data(), sizeof gItemTable);
  gItemCount = static_cast<int32_t>(r.count);
  ItemSumRulesBuild();
  gItemHooks = {};
  gItemHooks.dropObject = [](uint32_t, int32_t) -> uint32_t { return 1; };
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) gUnitTypes[t].unitKind = t % 3;
  const uint32_t a = UnitAlloc(), b = UnitAlloc();
  // Slot contents and types from the records' own bytes, so odd values reach the rules.
  const uint8_t* seed = reinterpret_cast<const uint8_t*>(table.data());
  for (uint32_t u : {a, b}) {
    UnitRecord& rec = UnitAt(u);
    rec.type = seed[u % 97];
    rec.owner = seed[u % 89] % 10;
    rec.abilities = ABILITY_ITEM_USABLE;
    rec.maxHp = rec.hp = 100;
    for (int i = 0; i < 4; ++i) rec.bag[i] = static_cast<int8_t>(seed[u % 83 + i]);
    rec.weaponItem = static_cast<int8_t>(seed[u % 79]);
  }
  for (int32_t item = -1; item <= gItemCount; ++item) {
    ItemPickUp(a, item, item);
    PlayerPayItem(item, item & 7);
  }
  UnitItemAttackDelay(a), UnitItemRange(a), UnitItemSpeed(a), UnitItemSight(a);
  UnitItemSpecial(a), UnitItemDetect(a), UnitItemCloak(a);
  for (int32_t slot = -1; slot <= 7; ++slot) {
    ItemUseSlot(a, slot);
    UnitGiveItem(a, b, slot);
    UnitDropItem(b, slot);
  }
  return 0;
}
