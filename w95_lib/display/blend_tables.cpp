/*
 * Fills the lookup tables for blend modes 1 to 7 by running one integer formula over every pair of
 * destination and source levels. DisplayBuildBlendTables does this for gBlendTables with the
 * shifts in gDisplayState, so those must be set first.
 */
#include "w95_lib/display/blend_tables.h"

#include <algorithm>
#include <cstring>

#include "w95_lib/display/display_state.h"

BlendTables gBlendTables;

namespace {

// s stays below levels, so the divisor is at least 1. With 32 levels, d 20 and s 16, mode 1 gives
// 40, cut to 31.
int BlendLevel(int mode, int d, int s, int levels) {
  const int top = levels - 1;
  switch (mode) {
    case 1:
      return std::min(d * levels / (levels - s), top);
    case 2:
    case 3:
      return std::max(d, s);
    case 4:
      return std::max(s, std::min(d * levels / (levels - s), top));
    case 5:
      return std::min(std::max(d, s) * levels / (levels - s), top);
    case 6:
      return d * (levels - s) / levels;
    case 7:
      return d > s ? d - s : s - d;
    default:
      return 0;
  }
}

}  // namespace

void BlendTablesBuild(BlendTables& tables, bool is555, int redShift, int greenShift) {
  // Clears what the loops leave unwritten: mode 0 and, in 5-5-5, green entries from 32 up.
  std::memset(&tables, 0, sizeof tables);
  const int greenLevels = is555 ? 32 : 64;
  for (int mode = 1; mode <= 7; ++mode) {
    for (int d = 0; d < 32; ++d) {
      for (int s = 0; s < 32; ++s) {
        const int level = BlendLevel(mode, d, s, 32);
        tables.red[mode][d][s] = static_cast<uint16_t>(level << redShift);
        tables.blue[mode][d][s] = static_cast<uint16_t>(level);
      }
    }
    for (int d = 0; d < greenLevels; ++d) {
      for (int s = 0; s < greenLevels; ++s)
        tables.green[mode][d][s] = static_cast<uint16_t>(BlendLevel(mode, d, s, greenLevels) << greenShift);
    }
  }
  tables.is555 = is555;
  tables.redShift = static_cast<uint8_t>(redShift);
  tables.greenShift = static_cast<uint8_t>(greenShift);
}

void DisplayBuildBlendTables(uint32_t is555) {
  BlendTablesBuild(gBlendTables, is555 != 0, gDisplayState.redShift, gDisplayState.greenShift);
}
