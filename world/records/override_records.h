// The scenario's forces and its override records: what a map may change of
// the master records for itself alone. Stored in maps and saved games as the
// members "US_FORCE", "US_UB", "US_UPG", "US_WEAPON", "US_MAGIC" (and the
// forces in force as "FORCES"); packed, little-endian.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"
#include "world/records/upgrade_record.h"

inline constexpr int32_t FORCE_COUNT = 4;
inline constexpr int32_t OVERRIDE_PLAYER_COUNT = 8;

struct FEN_PACKED ForceRecord {
  char name[32];          // NUL-terminated unless 32 characters long
  uint32_t members;       // bit p: player slot p belongs to the force
  int32_t allies;         // members are allied
  int32_t randomStart;    // random start locations
  int32_t alliedVictory;
  int32_t sharedVision;
  uint8_t unused52[16];
};
FEN_RECORD_SIZE(ForceRecord, 68);
FEN_RECORD_OFFSET(ForceRecord, members, 32);
FEN_RECORD_OFFSET(ForceRecord, allies, 36);
FEN_RECORD_OFFSET(ForceRecord, randomStart, 40);
FEN_RECORD_OFFSET(ForceRecord, alliedVictory, 44);
FEN_RECORD_OFFSET(ForceRecord, sharedVision, 48);

struct FEN_PACKED UnitOverride {
  uint32_t enabled;
  uint8_t buildable[OVERRIDE_PLAYER_COUNT];  // 1: the player may build the type
  char name[64];
  int32_t hp;
  int32_t mp;
  int32_t op;
  int32_t dp;
  int32_t buildTime;
  int32_t berryCost;
  int32_t waterCost;
  uint8_t unused104[24];
  int32_t hpShare;
  int32_t opShare;
  int32_t dpShare;
  int32_t mpShare;
  int32_t vpShare;
  int32_t hpGainPercent;
  int32_t mpGainPercent;
  uint8_t pointFormula[4];  // kind, base, value1, value2
  int32_t expStep;
  int32_t expBase;
  uint8_t levelSteps[6];
  uint16_t levelCaps[5];
  uint8_t unused184[24];
};
FEN_RECORD_SIZE(UnitOverride, 208);
FEN_RECORD_OFFSET(UnitOverride, buildable, 4);
FEN_RECORD_OFFSET(UnitOverride, name, 12);
FEN_RECORD_OFFSET(UnitOverride, hp, 76);
FEN_RECORD_OFFSET(UnitOverride, waterCost, 100);
FEN_RECORD_OFFSET(UnitOverride, hpShare, 128);
FEN_RECORD_OFFSET(UnitOverride, hpGainPercent, 148);
FEN_RECORD_OFFSET(UnitOverride, pointFormula, 156);
FEN_RECORD_OFFSET(UnitOverride, expStep, 160);
FEN_RECORD_OFFSET(UnitOverride, expBase, 164);
FEN_RECORD_OFFSET(UnitOverride, levelSteps, 168);
FEN_RECORD_OFFSET(UnitOverride, levelCaps, 174);
FEN_RECORD_OFFSET(UnitOverride, unused184, 184);

struct FEN_PACKED UpgradeOverride {
  uint32_t enabled;
  UpgradeRecord record;
  int32_t startLevel[OVERRIDE_PLAYER_COUNT];  // the level to start at, plus 1
};
FEN_RECORD_SIZE(UpgradeOverride, 1136);
FEN_RECORD_OFFSET(UpgradeOverride, record, 4);
FEN_RECORD_OFFSET(UpgradeOverride, startLevel, 1104);

struct FEN_PACKED WeaponOverride {
  uint32_t enabled;
  int32_t advantageDamage[8];  // as the weapon record's, class 0-4 then size 0-2
  uint8_t unused36[32];
};
FEN_RECORD_SIZE(WeaponOverride, 68);
FEN_RECORD_OFFSET(WeaponOverride, advantageDamage, 4);

struct FEN_PACKED MagicOverride {
  uint32_t enabled;
  int32_t hpCost;
  int32_t mpCost;
  int32_t upgradeNo;   // -1 none
  int32_t needLevel;
  uint8_t unused20[32];
};
FEN_RECORD_SIZE(MagicOverride, 52);
FEN_RECORD_OFFSET(MagicOverride, needLevel, 16);
