// The game's upgrade table (archive 10 member 0, loaded at boot) and the
// arithmetic of its level formulas.
#pragma once

#include <cstdint>

#include "world/records/level_formulas.h"
#include "world/records/upgrade_record.h"

inline constexpr char UPGRADE_ARCHIVE[] = "VK7_10.QVC";
inline constexpr uint32_t UPGRADE_TABLE_MEMBER = 0;
inline constexpr int UPGRADE_BONUS_COUNT = 18;

extern UpgradeRecord gUpgradeTable[UPGRADE_TABLE_CAPACITY];
extern int32_t gUpgradeOffsets[UPGRADE_TABLE_CAPACITY];  // u x 1100
extern int32_t gUpgradeCount;                            // records the file held

// Reads the table file (its version word is not looked at); at most 64
// records. Names and descriptions come from the upgrade text tables where
// they have a line. False, with the table as it was, when the member cannot
// be read or the file is cut short or holds too many records.
bool LoadUpgradeTable();
void UpgradeTableReset();  // all zero (boot, tests)

// The formulas of upgrade u at level n (UpgradeFormulaPreview); 0 for an upgrade number outside the
// table. Bonus tables k = 0 .. 17.
int32_t UpgradeFormula1(int32_t u, int32_t n);  // research time
int32_t UpgradeCost(int32_t u, int32_t n);      // resource A
int32_t UpgradeFormula2(int32_t u, int32_t n);  // food (no rule reads it)
int32_t UpgradeCostB(int32_t u, int32_t n);     // resource B
int32_t UpgradeBonus(int32_t k, int32_t u, int32_t n);

inline bool UpgradeNumberValid(int32_t u) { return u >= 0 && u < UPGRADE_TABLE_CAPACITY; }
