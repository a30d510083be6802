// The units of the live list filed by map column, so that the location
// conditions of a pass look only at the columns a location covers instead of
// walking every unit for every trigger. Rebuilt on first use after it was
// marked stale: at the start of every pass and after every action (actions
// move, create, kill and hand over units). Which units a condition finds is
// what a walk of the live list finds; only the order of looking differs, and
// the conditions that use it ask only whether or how many.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

inline constexpr int32_t TRIGGER_INDEX_COLUMNS = 256;

struct TriggerUnitIndex {
  bool stale = true;
  uint16_t start[TRIGGER_INDEX_COLUMNS + 1] = {};  // first entry of each column; the last is the count
  uint32_t units[UNIT_POOL_SLOTS] = {};            // pool offsets, by column
  bool owns[OWNER_COUNT] = {};                     // the owner has a living unit
  uint32_t maxLevel[OWNER_COUNT] = {};             // the highest level among them, unsigned
};
extern TriggerUnitIndex gTriggerUnitIndex;

void TriggerUnitIndexStale();
const TriggerUnitIndex& TriggerUnitIndexCurrent();

// Calls f(unit) for the units of the live list filed in the columns that
// x-range [left, right] touches (a unit off the map is filed in the nearest
// column), until f returns true; true when it did. The caller tests each
// unit's position itself.
template <class F>
bool TriggerUnitsInColumns(int32_t left, int32_t right, F f) {
  const TriggerUnitIndex& index = TriggerUnitIndexCurrent();
  const auto column = [](int32_t x) {
    const int32_t c = x >> 5;
    return c < 0 ? 0 : c >= TRIGGER_INDEX_COLUMNS ? TRIGGER_INDEX_COLUMNS - 1 : c;
  };
  if (right < left) return false;
  for (int32_t i = index.start[column(left)], end = index.start[column(right) + 1]; i < end; ++i)
    if (f(index.units[i])) return true;
  return false;
}
