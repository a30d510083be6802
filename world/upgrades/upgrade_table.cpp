/*
 * Fills gUpgradeTable from the archive and answers formula lookups on it. A load works on a staged
 * copy and replaces the live table only once the read succeeds, then lays the text tables' names
 * and descriptions over the records. The text tables therefore have to be filled before
 * LoadUpgradeTable for their lines to be used. The lookups share FormulaOf.
 */
#include "world/upgrades/upgrade_table.h"

#include <cstring>
#include <string_view>

#include "w95_lib/text/text_tables.h"
#include "world/records/table_files.h"
#include "world/types/bundle_registry.h"

UpgradeRecord gUpgradeTable[UPGRADE_TABLE_CAPACITY];
int32_t gUpgradeOffsets[UPGRADE_TABLE_CAPACITY];
int32_t gUpgradeCount;

void UpgradeTableReset() {
  std::memset(gUpgradeTable, 0, sizeof gUpgradeTable);
  // Offsets are set even for an empty table; with records of 1100 bytes, entry 2 is 2200.
  for (int32_t i = 0; i < UPGRADE_TABLE_CAPACITY; ++i) gUpgradeOffsets[i] = i * static_cast<int32_t>(sizeof(UpgradeRecord));
  gUpgradeCount = 0;
}

bool LoadUpgradeTable() {
  MemberBytes member;
  if (!ReadWholeMember(UPGRADE_ARCHIVE, UPGRADE_TABLE_MEMBER, member)) return false;
  std::string_view bytes(reinterpret_cast<const char*>(member.data.get()), member.size);
  static UpgradeRecord staged[UPGRADE_TABLE_CAPACITY];
  // Starting from the live table means that records the reader does not write keep their present
  // contents when the copy goes back.
  std::memcpy(staged, gUpgradeTable, sizeof staged);
  const TableFileRead r = ReadUpgradeTableFile(bytes, TABLE_ANY_VERSION, staged, true);
  if (r.status != TableFileStatus::Ok) return false;
  std::memcpy(gUpgradeTable, staged, sizeof staged);
  gUpgradeCount = static_cast<int32_t>(r.count);
  for (int32_t i = 0; i < UPGRADE_TABLE_CAPACITY; ++i) {
    gUpgradeOffsets[i] = i * static_cast<int32_t>(sizeof(UpgradeRecord));
    const auto line = static_cast<uint32_t>(i);
    if (line < gUpgradeNames.Count()) SetRecordName(gUpgradeTable[i].name, gUpgradeNames.GetItem(line));
    if (line < gUpgradeDescriptions.Count()) SetRecordName(gUpgradeTable[i].description, gUpgradeDescriptions.GetItem(line));
  }
  return true;
}

namespace {
int32_t FormulaOf(int32_t u, int k, int32_t n) {
  // Only u is tested here; k must already be a valid formula slot, which is why UpgradeBonus
  // checks its own k first.
  if (!UpgradeNumberValid(u)) return 0;
  return UpgradeFormulaPreview(gUpgradeTable[u].formulas[k], n);
}
}  // namespace

int32_t UpgradeFormula1(int32_t u, int32_t n) { return FormulaOf(u, UPGRADE_FORMULA_TIME, n); }
int32_t UpgradeCost(int32_t u, int32_t n) { return FormulaOf(u, UPGRADE_FORMULA_COST_A, n); }
int32_t UpgradeFormula2(int32_t u, int32_t n) { return FormulaOf(u, UPGRADE_FORMULA_FOOD, n); }
int32_t UpgradeCostB(int32_t u, int32_t n) { return FormulaOf(u, UPGRADE_FORMULA_COST_B, n); }
int32_t UpgradeBonus(int32_t k, int32_t u, int32_t n) {
  if (k < 0 || k >= UPGRADE_BONUS_COUNT) return 0;
  return FormulaOf(u, UPGRADE_FORMULA_BONUS0 + k, n);
}
