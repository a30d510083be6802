// The tables indexed by a unit's state number (0-137): a flag word and a
// behaviour group per state, and the lookups that read them for a unit.
// State numbers are stored in maps and saved games and compared by triggers
// and computer players, so they are fixed values.
#pragma once

#include <cstdint>

#include "world/orders/state_numbers.h"

// Flag bits of StateFlagTable.
inline constexpr uint32_t STATE_FLAG_IDLE = 0x1;
inline constexpr uint32_t STATE_FLAG_WALKING = 0x2;
inline constexpr uint32_t STATE_FLAG_FIGHTING = 0x4;
inline constexpr uint32_t STATE_FLAG_LOADING = 0x8;
inline constexpr uint32_t STATE_FLAG_PICKUP = 0x10;
inline constexpr uint32_t STATE_FLAG_GATHERING = 0x20;
inline constexpr uint32_t STATE_FLAG_WORKING = 0x40;
inline constexpr uint32_t STATE_FLAG_MERGING = 0x80;
inline constexpr uint32_t STATE_FLAG_PATROL = 0x100;

// Behaviour groups of StateGroupTable that the unit lists read.
inline constexpr uint32_t STATE_GROUP_GATHER = 8;
inline constexpr uint32_t STATE_GROUP_STEP_ASIDE = 14;

// clang-format off
inline constexpr uint32_t StateFlagTable[STATE_COUNT] = {
    0x0, 0x1, 0x2, 0x6, 0x4, 0x10, 0x12, 0x0, 0x10, 0x10,        // 0-9
    0x12, 0x0, 0x0, 0x0, 0x2, 0x0, 0x0, 0x0, 0x2, 0x0,           // 10-19
    0x2, 0x2, 0x2, 0x2, 0x0, 0x0, 0x0, 0x0, 0x4, 0x4,            // 20-29
    0x6, 0x4, 0x4, 0x6, 0x6, 0x0, 0x0, 0x2, 0x0, 0x0,            // 30-39
    0x20, 0x20, 0x22, 0x20, 0x22, 0x20, 0x0, 0x0, 0x0, 0x2,      // 40-49
    0x2, 0x0, 0x0, 0x100, 0x100, 0x102, 0x102, 0x104, 0x104, 0x100,  // 50-59
    0x8, 0x8, 0xA, 0x8, 0x8, 0x8, 0x8, 0xA, 0x8, 0x8,            // 60-69
    0x0, 0x0, 0x2, 0x2, 0x0, 0x0, 0x0, 0x0, 0x40, 0x0,           // 70-79
    0x0, 0x40, 0x0, 0x20, 0x20, 0x22, 0x20, 0x20, 0x20, 0x0,     // 80-89
    0x0, 0x0, 0x2, 0x0, 0x0, 0x80, 0x80, 0x82, 0x0, 0x0,         // 90-99
    0x4, 0x4, 0x6, 0x0, 0x0, 0x0, 0x6, 0x0, 0x0, 0x0,            // 100-109
    0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x2, 0x0, 0x0,            // 110-119
    0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x2, 0x0, 0x0,            // 120-129
    0x0, 0x40, 0x0, 0x0, 0x0, 0x0, 0x0, 0x2,                     // 130-137
};

inline constexpr uint32_t StateGroupTable[STATE_COUNT] = {
    0, 1, 1, 1, 1, 1, 1, 0, 2, 2,            // 0-9
    2, 0, 3, 3, 3, 0, 4, 4, 4, 0,            // 10-19
    5, 5, 5, 5, 0, 0, 0, 0, 6, 6,            // 20-29
    6, 6, 6, 6, 6, 7, 7, 7, 0, 0,            // 30-39
    8, 8, 8, 8, 8, 8, 0, 0, 9, 9,            // 40-49
    9, 9, 0, 10, 10, 10, 10, 10, 10, 0,      // 50-59
    11, 11, 11, 11, 0, 12, 12, 12, 0, 13,    // 60-69
    0, 0, 14, 14, 0, 0, 0, 15, 15, 0,        // 70-79
    16, 16, 0, 8, 8, 8, 8, 8, 8, 0,          // 80-89
    7, 7, 7, 0, 0, 17, 17, 17, 0, 0,         // 90-99
    18, 18, 18, 0, 0, 0, 0, 0, 0, 0,         // 100-109
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // 110-119
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // 120-129
    0, 0, 0, 0, 0, 0, 0, 0,                  // 130-137
};
// clang-format on

// The flag word and group of a state word (bits 0-23); a number past the
// tables (only a record that escaped the load check could hold one) has no
// flags and no group.
inline uint32_t StateFlagsOf(uint32_t state) {
  const uint32_t code = state & 0x00FFFFFF;
  return code < STATE_COUNT ? StateFlagTable[code] : 0;
}
inline uint32_t StateGroupOf(uint32_t state) {
  const uint32_t code = state & 0x00FFFFFF;
  return code < STATE_COUNT ? StateGroupTable[code] : 0;
}

// A unit's state number, its flag word and its behaviour group.
uint32_t UnitOrderCode(uint32_t unit);
uint32_t UnitOrderFlags(uint32_t unit);
uint32_t UnitOrderGroup(uint32_t unit);
