// Arbitrary bytes as the five working override tables of a map, applied to
// the master tables and then restored: no count, type number, start level or
// flag may lead a write outside the tables, the level raising must end, and
// the restore must give back the master records byte for byte.
#include <cstring>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

using testsupport::FuzzCheck;

namespace {

template <class T>
void Fill(std::vector<T>& records, const uint8_t*& data, size_t& size) {
  const size_t bytes = records.size() * sizeof(T);
  const size_t n = size < bytes ? size : bytes;
  std::memcpy(records.data(), data, n);
  data += n;
  size -= n;
}

template <class T>
bool Same(const T* a, const std::vector<T>& b) {
  return std::memcmp(a, b.data(), b.size() * sizeof(T)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapHeaderBlockReset();
  UpgradeTableReset();
  for (int32_t u = 0; u < UPGRADE_TABLE_CAPACITY; ++u) gUpgradeTable[u].maxLevel = u;
  FuzzCheck(OverridesAlloc(OverrideCounts{}));
  // The master tables as every run starts them (each run restores them, and
  // checks that it did), copied once: megabytes copied per run would be most
  // of the fuzzer's time.
  static const std::vector<UnitTypeRecord> types(gUnitTypes, gUnitTypes + UNIT_TYPE_COUNT);
  static const std::vector<UpgradeRecord> ups(gUpgradeTable, gUpgradeTable + UPGRADE_TABLE_CAPACITY);
  static const std::vector<WeaponRecord> weapons(gWeaponTable, gWeaponTable + WEAPON_COUNT);
  static const std::vector<MagicRecord> magic(gMagicTable, gMagicTable + MAGIC_COUNT);
  Fill(gOverrides.forces.working, data, size);
  Fill(gOverrides.upgrades.working, data, size);
  Fill(gOverrides.units.working, data, size);
  Fill(gOverrides.weapons.working, data, size);
  Fill(gOverrides.magic.working, data, size);
  ApplyOverrides();
  ApplyForcesToPlayers(true);
  RestoreMasterTables();
  FuzzCheck(Same(gUnitTypes, types) && Same(gUpgradeTable, ups) && Same(gWeaponTable, weapons) &&
            Same(gMagicTable, magic));
  OverridesFree();
  return 0;
}
