/*
 * Files the live units by 32-pixel map column with a counting sort: one walk of the live list
 * notes columns and counts, running sums give the starts, and a last loop places the units.
 * Marking the index stale costs nothing until the next reader asks for it.
 */
#include "scripting/trigger_pass/trigger_unit_index.h"

#include "world/units/unit_bits.h"

TriggerUnitIndex gTriggerUnitIndex;

namespace {

// x = 100 gives column 3, x = -5 column 0. TriggerUnitsInColumns must map alike, or it would miss
// units.
int32_t ColumnOf(int32_t x) {
  const int32_t c = x >> 5;
  return c < 0 ? 0 : c >= TRIGGER_INDEX_COLUMNS ? TRIGGER_INDEX_COLUMNS - 1 : c;
}

void Rebuild(TriggerUnitIndex& index) {
  uint16_t count[TRIGGER_INDEX_COLUMNS] = {};
  static uint32_t listed[UNIT_POOL_SLOTS];
  static uint8_t columnOf[UNIT_POOL_SLOTS];
  uint32_t n = 0;
  for (bool& o : index.owns) o = false;
  for (uint32_t& l : index.maxLevel) l = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u) && n < UNIT_POOL_SLOTS; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    const int32_t c = ColumnOf(r.x);
    listed[n] = u;
    columnOf[n++] = static_cast<uint8_t>(c);
    ++count[c];
    // Dead units are still filed by column but count for no owner.
    if ((r.life & LIFE_DEAD) == 0 && r.owner < static_cast<uint32_t>(OWNER_COUNT)) {
      index.owns[r.owner] = true;
      if (static_cast<uint32_t>(r.level) > index.maxLevel[r.owner]) index.maxLevel[r.owner] = static_cast<uint32_t>(r.level);
    }
  }
  uint16_t next[TRIGGER_INDEX_COLUMNS];
  index.start[0] = 0;
  for (int c = 0; c < TRIGGER_INDEX_COLUMNS; ++c) {
    // Counts 2, 0, 3 give starts 0, 2, 2, 5.
    index.start[c + 1] = static_cast<uint16_t>(index.start[c] + count[c]);
    next[c] = index.start[c];
  }
  for (uint32_t i = 0; i < n; ++i) index.units[next[columnOf[i]]++] = listed[i];
  index.stale = false;
}

}  // namespace

void TriggerUnitIndexStale() { gTriggerUnitIndex.stale = true; }

const TriggerUnitIndex& TriggerUnitIndexCurrent() {
  if (gTriggerUnitIndex.stale) Rebuild(gTriggerUnitIndex);
  return gTriggerUnitIndex;
}
