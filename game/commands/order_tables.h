// The issuers' tables: per order mode 0-42 whether the order-point marker
// starts at the click, what the mode targets and the marker a target unit
// gets; per ability kind 0-31 the marker flag and the target's marker (an
// ability's target kind and allowed classes are in its magic record).
#pragma once

#include <cstdint>

inline constexpr uint32_t ORDER_MODE_COUNT = 43;
inline constexpr uint32_t ABILITY_KIND_COUNT = 32;

// What a click gives as the target: none, a point, a unit when one is under
// the point (else the point), a unit required; above 3 a dying unit.
inline constexpr uint8_t TARGET_NONE = 0, TARGET_POINT = 1, TARGET_UNIT_OR_POINT = 2, TARGET_UNIT = 3;

// The marker words a target unit gets when an order onto it succeeds.
inline constexpr uint8_t MARK_TARGET = 8, MARK_TARGET_RED = 136;

struct OrderModeEntry {
  uint8_t markerStarts;
  uint8_t targetKind;
  uint8_t targetMarker;
};

inline constexpr OrderModeEntry kOrderModes[ORDER_MODE_COUNT] = {
    {0, 0, 0},    // 0
    {1, 1, 8},    // 1
    {1, 2, 8},    // 2
    {1, 3, 8},    // 3
    {1, 2, 8},    // 4
    {1, 2, 136},  // 5
    {1, 0, 0},    // 6
    {1, 1, 0},    // 7
    {1, 3, 8},    // 8
    {1, 1, 0},    // 9
    {1, 3, 8},    // 10
    {0, 0, 0},    // 11
    {1, 2, 0},    // 12
    {0, 0, 0},    // 13
    {0, 0, 0},    // 14
    {0, 0, 0},    // 15
    {0, 0, 0},    // 16
    {0, 0, 0},    // 17
    {0, 0, 0},    // 18
    {0, 0, 0},    // 19
    {0, 0, 0},    // 20
    {0, 0, 0},    // 21
    {0, 0, 0},    // 22
    {0, 0, 0},    // 23
    {0, 0, 0},    // 24
    {0, 0, 0},    // 25
    {0, 0, 0},    // 26
    {0, 0, 0},    // 27
    {0, 0, 0},    // 28
    {0, 0, 0},    // 29
    {0, 0, 0},    // 30
    {1, 2, 0},    // 31
    {0, 0, 0},    // 32
    {0, 0, 0},    // 33
    {0, 0, 0},    // 34
    {0, 0, 0},    // 35
    {1, 1, 8},    // 36
    {0, 0, 0},    // 37
    {0, 0, 0},    // 38
    {0, 0, 0},    // 39
    {0, 0, 0},    // 40
    {0, 0, 0},    // 41
    {0, 0, 0},    // 42
};

struct AbilityKindEntry {
  uint8_t markerStarts;
  uint8_t targetMarker;
};

inline constexpr AbilityKindEntry kAbilityKinds[ABILITY_KIND_COUNT] = {
    {1, 136},  // 0
    {1, 136},  // 1
    {1, 8},    // 2
    {1, 136},  // 3
    {1, 8},    // 4
    {1, 136},  // 5
    {1, 8},    // 6
    {1, 8},    // 7
    {1, 136},  // 8
    {1, 136},  // 9
    {1, 8},    // 10
    {1, 136},  // 11
    {0, 136},  // 12
    {1, 136},  // 13
    {1, 136},  // 14
    {1, 136},  // 15
    {1, 136},  // 16
    {1, 8},    // 17
    {0, 136},  // 18
    {0, 8},    // 19
    {1, 8},    // 20
    {1, 136},  // 21
    {1, 136},  // 22
    {1, 8},    // 23
    {1, 136},  // 24
    {1, 8},    // 25
    {1, 8},    // 26
    {1, 8},    // 27
    {1, 8},    // 28
    {1, 136},  // 29
    {0, 0},    // 30
    {0, 0},    // 31
};
