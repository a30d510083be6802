// The bounded changes of a unit's stats that items, abilities and triggers
// make: current values never exceed their maxima, and nothing falls below 0
// except the maximum hit points, which stay at least 1.
#pragma once

#include <cstdint>

struct UnitRecord;

// A unit's level never runs past this.
inline constexpr int32_t UNIT_LEVEL_MAX = 999;

void UnitHealHp(UnitRecord& unit, int32_t amount);       // hp + amount, at most maxHp
void UnitRestoreMana(UnitRecord& unit, int32_t amount);  // mp + amount, at most maxMp
void UnitDrainHp(UnitRecord& unit, int32_t amount);      // hp - amount, at least 0
void UnitDrainMana(UnitRecord& unit, int32_t amount);
void UnitLowerAttack(UnitRecord& unit, int32_t amount);
void UnitLowerDefense(UnitRecord& unit, int32_t amount);
void UnitLowerVp(UnitRecord& unit, int32_t amount);
// maxHp - amount, at least 1; hp capped at the new maximum.
void UnitLowerMaxHp(UnitRecord& unit, int32_t amount);
// maxMp - amount, at least 0; mp capped at the new maximum.
void UnitLowerMaxMana(UnitRecord& unit, int32_t amount);
// mp + amount; a result at or above maxMp, compared unsigned (so a negative
// result too), becomes maxMp.
void UnitAddMana(UnitRecord& unit, int32_t amount);
// The same for hp and maxHp.
void UnitAddHitPoints(UnitRecord& unit, int32_t amount);
