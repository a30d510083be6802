// The short animation of a resource cell when a unit is sent to it: its
// object word's animation bit (29) is on for three ticks, then alternates
// every four and ends off. Four cells animate at most; further requests are
// dropped.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED AnimCell {
  int32_t x;  // cell
  int32_t y;
  int32_t timer;  // ticks left, 0 for a free slot
};
FEN_RECORD_SIZE(AnimCell, 12);
FEN_RECORD_OFFSET(AnimCell, timer, 8);

inline constexpr int32_t ANIM_CELL_SLOTS = 4;
inline constexpr int32_t ANIM_CELL_TICKS = 15;
extern AnimCell gAnimCells[ANIM_CELL_SLOTS];

void AnimCellsClear();
// Once a tick.
void AnimCellsTick();
// Starts cell (x, y), or the left cell of a two-cell object when (x, y) is
// its right cell; cells off the map are ignored.
void AnimCellsAdd(int32_t x, int32_t y);
