// The lookup tables of the seven blended sprite draws. For each mode 1..7
// and each channel, [destination level][source level] gives the blended
// level already in the channel's place: red shifted by redShift, green by
// greenShift, blue unshifted. Red and blue have 32 levels; green has 64 in
// 5-6-5 and 32 in 5-5-5 (then only the first 32 x 32 entries of its 64 x 64
// table are used).
//
// With L levels, d the destination and s the source level:
//   1  min(d L / (L - s), L - 1)          5  min(max(d, s) L / (L - s), L - 1)
//   2  max(d, s)                          6  d (L - s) / L
//   3  max(d, s)                          7  |d - s|
//   4  max(s, min(d L / (L - s), L - 1))
#pragma once

#include <cstdint>

struct BlendTables {
  // Index 0 of the mode is not used, so that a mode number indexes directly.
  uint16_t red[8][32][32];
  uint16_t green[8][64][64];
  uint16_t blue[8][32][32];
  // The layout and shifts the last BlendTablesBuild made them for (redShift
  // 0: never built), so that drawers can tell formula tables from others.
  bool is555;
  uint8_t redShift;
  uint8_t greenShift;
};

extern BlendTables gBlendTables;

// Rebuilds gBlendTables for the layout (is555 non-zero: 5-5-5) with the
// channel shifts that gDisplayState holds.
void DisplayBuildBlendTables(uint32_t is555);

// The same into any tables, with the shifts given.
void BlendTablesBuild(BlendTables& tables, bool is555, int redShift, int greenShift);
