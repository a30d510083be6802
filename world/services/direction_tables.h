// Facings from vectors, through two tables of archive 07 that cover one
// quadrant each and mirror tables that complete the circle. Facings count
// clockwise from 0 = up; the lookups return them plus one.
#pragma once

#include <cstdint>

inline constexpr int DIRECTION_TABLE_WIDTH = 160;   // dx 0-159
inline constexpr int DIRECTION_TABLE_HEIGHT = 120;  // dy 0-119
inline constexpr uint32_t DIRECTION_TABLE_BYTES = DIRECTION_TABLE_WIDTH * DIRECTION_TABLE_HEIGHT;

// [dy][dx]: sixteen facings (4-8) of targets right of and not above the
// origin; eight facings (2-4) of targets right of and below it.
extern uint8_t gDirectionTable16[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
extern uint8_t gDirectionTable8[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];

// The tables' contents, from the angle of each (dx, dy) rounded to the
// nearest facing, in integers only.
void DirectionTablesBuild(uint8_t (&table16)[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH],
                          uint8_t (&table8)[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH]);

// Reads members 0 and 1 of "VK7_07.QVC". Each must hold exactly 160 x 120
// bytes, every one a facing its mirror tables hold (below 16, below 8); false
// otherwise, and the tables are left as they were.
bool LoadDirectionTables();

// Facing 1-16 of the vector from (x1, y1) to (x2, y2).
int32_t VectorToFacing16(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Facing 1-8 (1 up, clockwise).
int32_t VectorToFacing(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
