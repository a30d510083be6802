// The fixed tables of the hill brush: the edge pieces a hill point writes
// into its 8 x 7 footprint, how the stacked codes of a cell combine with a
// new piece, the neighbours that raising and lowering spread to, and the
// ramp blocks.
#pragma once

#include <array>
#include <cstdint>

#include "landwright/editor/mapdata/brush_map_tables.h"

inline constexpr int32_t HILL_FOOTPRINT_ROWS = 7, HILL_FOOTPRINT_COLUMNS = 8;
inline constexpr int32_t HILL_CODES = 51;  // edge codes 0-50
inline constexpr int32_t RAMP_ROWS = 8, RAMP_COLUMNS = 6;
inline constexpr int32_t RAMP_CODE = 63;   // slot 0 of a ramp cell

// The edge piece of each footprint cell (-1: none), and the piece that also
// counts as it when lowering.
extern const int8_t kHillFootprintPiece[HILL_FOOTPRINT_ROWS][HILL_FOOTPRINT_COLUMNS];
extern const int8_t kHillAlternativePiece[HILL_FOOTPRINT_ROWS][HILL_FOOTPRINT_COLUMNS];
// Footprint cells whose height drops with the point when it is lowered.
extern const uint8_t kHillLoweringHeight[HILL_FOOTPRINT_ROWS][HILL_FOOTPRINT_COLUMNS];

// Per code: stacking rank, whether codes above it stay, and its height step.
extern const int8_t kHillRank[HILL_CODES];
extern const uint8_t kHillKeepAbove[HILL_CODES];
extern const int8_t kHillStep[HILL_CODES];

// What a new piece does to a slot's code: stack by rank (0), clear the cell
// (1), keep the cell (2), or become code n (-100 - n).
inline constexpr int32_t HILL_STACK = 0, HILL_CLEAR = 1, HILL_KEEP = 2;
int32_t HillCombination(int32_t existing, int32_t piece);

inline constexpr int32_t HILL_RAISE_SET = 18, HILL_LOWER_SET = 30;
extern const BrushStep kHillRaiseSet[HILL_RAISE_SET];
extern const std::array<BrushStep, HILL_LOWER_SET> kHillLowerSet;

// Ramp blocks by [kind - 1][row][column]: the piece (-1: not part of the
// ramp), whether ground units may walk there, and the edge code a removed
// ramp gives back.
extern const int8_t kRampPiece[2][RAMP_ROWS][RAMP_COLUMNS];
extern const uint8_t kRampWalkable[2][RAMP_ROWS][RAMP_COLUMNS];
extern const uint8_t kRampRestoredEdge[2][RAMP_ROWS][RAMP_COLUMNS];

// The hill points a ramp of kind 1 needs at its check point's level (first
// two) and one level lower (the rest); kind 2 mirrors the x offsets.
inline constexpr int32_t RAMP_SAME_LEVEL = 2, RAMP_LOWER_LEVEL = 20;
extern const BrushStep kRampSameLevel[RAMP_SAME_LEVEL];
extern const BrushStep kRampLowerLevel[RAMP_LOWER_LEVEL];
