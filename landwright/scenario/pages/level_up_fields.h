// The level-up fields of a unit type, which the unit type record and the
// scenario's unit override both carry (at different places), and the
// checked ranges the level-up dialog takes them in.
#pragma once

#include <cstdint>

#include "world/records/override_records.h"
#include "world/records/unit_type_record.h"

inline constexpr int LEVEL_UP_SHARE_COUNT = 5;  // HP, MP, OP, DP, VP
inline constexpr int LEVEL_UP_STEP_COUNT = 6;   // attack speed, range, move speed, sight, magic attack, poison
inline constexpr int LEVEL_UP_CAP_COUNT = 5;    // range, move speed, sight, magic attack, poison
inline constexpr int32_t LEVEL_UP_SHARE_MAX = 10;

struct LevelUpFields {
  // Shares in the order the points are handed out: HP, MP, OP, DP, VP.
  int32_t shares[LEVEL_UP_SHARE_COUNT] = {};
  int32_t hpGainPercent = 0;
  int32_t mpGainPercent = 0;
  uint8_t formulaKind = 0, formulaBase = 0, formulaValue1 = 0, formulaValue2 = 0;
  int32_t expStep = 0;
  int32_t expBase = 0;
  uint8_t steps[LEVEL_UP_STEP_COUNT] = {};
  uint16_t caps[LEVEL_UP_CAP_COUNT] = {};
};

enum LevelUpShare { kShareHp, kShareMp, kShareOp, kShareDp, kShareVp };

LevelUpFields LevelUpFieldsOf(const UnitOverride& record);
LevelUpFields LevelUpFieldsOf(const UnitTypeRecord& record);
void StoreLevelUpFields(const LevelUpFields& fields, UnitOverride& record);
void StoreLevelUpFields(const LevelUpFields& fields, UnitTypeRecord& record);
