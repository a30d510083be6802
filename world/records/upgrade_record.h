// The record of one upgrade, as the unit editor writes it into the upgrade
// table (".upi", archive 10 member 0) and the game's upgrade table holds it:
// 1100 bytes, packed, little-endian. Each cost and effect grows by level after
// a formula of its own.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int32_t UPGRADE_TABLE_CAPACITY = 64;
inline constexpr uint32_t UPGRADE_TABLE_VERSION = 100;
inline constexpr int32_t UPGRADE_TYPE_CAPACITY = 32;
inline constexpr int32_t UPGRADE_FORMULA_COUNT = 22;

// How one value grows with the level n: kind 1 initial + n x value1; 2 the
// same + value2; 3 initial + value1 x (n / value2); 4 initial + n x value1 +
// value2 x (1 + ... + n); any other kind the initial value.
struct FEN_PACKED PropertyFormula {
  int32_t initial;
  int32_t kind;
  int32_t value1;
  int32_t value2;
  uint8_t unused[8];
};
FEN_RECORD_SIZE(PropertyFormula, 24);

// The formulas in record order: time, resource A, food (no rule reads it),
// resource B, then the eighteen bonus tables, then four reserves.
inline constexpr int UPGRADE_FORMULA_TIME = 0;
inline constexpr int UPGRADE_FORMULA_COST_A = 1;
inline constexpr int UPGRADE_FORMULA_FOOD = 2;
inline constexpr int UPGRADE_FORMULA_COST_B = 3;
inline constexpr int UPGRADE_FORMULA_BONUS0 = 4;

struct FEN_PACKED UpgradeRecord {
  char name[128];
  char description[128];
  int32_t index;
  int32_t unitCount;   // types the upgrade affects
  int32_t unitTypes[UPGRADE_TYPE_CAPACITY];
  int32_t buildingCount;  // types it requires
  int32_t buildingTypes[UPGRADE_TYPE_CAPACITY];
  int32_t hotkey;
  int32_t maxLevel;
  PropertyFormula formulas[UPGRADE_FORMULA_COUNT];
  uint8_t unused1060[40];
};
FEN_RECORD_SIZE(UpgradeRecord, 1100);
FEN_RECORD_OFFSET(UpgradeRecord, description, 128);
FEN_RECORD_OFFSET(UpgradeRecord, index, 256);
FEN_RECORD_OFFSET(UpgradeRecord, unitCount, 260);
FEN_RECORD_OFFSET(UpgradeRecord, unitTypes, 264);
FEN_RECORD_OFFSET(UpgradeRecord, buildingCount, 392);
FEN_RECORD_OFFSET(UpgradeRecord, buildingTypes, 396);
FEN_RECORD_OFFSET(UpgradeRecord, hotkey, 524);
FEN_RECORD_OFFSET(UpgradeRecord, maxLevel, 528);
FEN_RECORD_OFFSET(UpgradeRecord, formulas, 532);
FEN_RECORD_OFFSET(UpgradeRecord, formulas[1], 556);
FEN_RECORD_OFFSET(UpgradeRecord, formulas[2], 580);
FEN_RECORD_OFFSET(UpgradeRecord, formulas[3], 604);
FEN_RECORD_OFFSET(UpgradeRecord, formulas[4], 628);
FEN_RECORD_OFFSET(UpgradeRecord, unused1060, 1060);

// The entries of the two type lists that fit their fields.
inline int32_t UpgradeUnitTypeCount(const UpgradeRecord& u) {
  int32_t n = u.unitCount;
  return n < 0 ? 0 : n > UPGRADE_TYPE_CAPACITY ? UPGRADE_TYPE_CAPACITY : n;
}
inline int32_t UpgradeBuildingTypeCount(const UpgradeRecord& u) {
  int32_t n = u.buildingCount;
  return n < 0 ? 0 : n > UPGRADE_TYPE_CAPACITY ? UPGRADE_TYPE_CAPACITY : n;
}
