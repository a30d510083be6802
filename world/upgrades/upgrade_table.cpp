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
  for (int32_t i = 0; i < UPGRADE_TABLE_CAPACITY; ++i) gUpgradeOffsets[i] = i * static_cast<int32_t>(sizeof(UpgradeRecord));
  gUpgradeCount = 0;
}

bool LoadUpgradeTable() {
  MemberBytes member;
  if (!ReadWholeMember(UPGRADE_ARCHIVE, UPGRADE_TABLE_MEMBER, member)) return false;
  std::string_view bytes(reinterpret_cast<const char*>(member.data.get()), member.size);
  static UpgradeRecord staged[UPGRADE_TABLE_CAPACITY];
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

int32_t UpgradeFormula(const PropertyFormula& f, int32_t n) {
  // 64-bit products, then the low 32 bits: the original's wrapping arithmetic.
  const int64_t base = f.initial, step = f.value1, param = f.value2, level = n;
  int64_t v;
  switch (f.kind) {
    case 1: v = base + level * step; break;
    case 2: v = base + level * step + param; break;
    case 3: v = param == 0 ? base : base + step * (level / param); break;
    case 4: {
      const int64_t sum = level > 0 ? level * (level + 1) / 2 : 0;
      v = static_cast<int64_t>(static_cast<uint64_t>(base + level * step) + static_cast<uint64_t>(param) * static_cast<uint64_t>(sum));
      break;
    }
    default: v = base; break;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

namespace {
int32_t FormulaOf(int32_t u, int k, int32_t n) {
  if (!UpgradeNumberValid(u)) return 0;
  return UpgradeFormula(gUpgradeTable[u].formulas[k], n);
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
