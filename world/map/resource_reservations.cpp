/*
 * Keeps the table of reserved resource cells in step with the marks in the object layer. Reserving
 * and releasing each change an entry, its cell's mark and the count together, since the searches
 * trust the count to tell them when to stop. Entries are reused in place, so used and free ones
 * may be mixed.
 */
#include "world/map/resource_reservations.h"

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kInUse = 1;

ResourceReservation* Entries() { return gMapHeaderBlock.reservations; }

// The index of the unit's entry, or -1: entries in order, free ones skipped,
// until `count` used ones have been seen, never past the last entry.
int FindEntry(uint32_t unit) {
  uint32_t seen = 0;
  for (int i = 0; i < RESOURCE_RESERVATION_COUNT && seen < gMapHeaderBlock.reservationCount; ++i) {
    if (!(Entries()[i].flags & kInUse)) continue;
    ++seen;
    if (Entries()[i].unit == unit) return i;
  }
  return -1;
}

// The entry must be in use, or the count would fall once too often. Cells are stored as byte
// offsets: 40 means cell index 10.
uint32_t Release(int i) {
  ResourceReservation& e = Entries()[i];
  e.flags &= ~kInUse;
  const uint32_t cell = e.cell / 4;
  if (cell < static_cast<uint32_t>(MAP_LAYER_WORDS)) gMapObjects[cell] &= ~OBJECT_RESERVED;
  gMapHeaderBlock.reservationCount -= 1;
  return cell;
}

}  // namespace

void ReserveResourceCell(uint32_t unit) {
  if (FindEntry(unit) >= 0) return;
  const UnitRecord& u = UnitAt(unit);
  const int32_t cx = u.workX >> 5, cy = u.workY >> 5;
  if (!MapInBounds(cx, cy)) return;
  for (int i = 0; i < RESOURCE_RESERVATION_COUNT; ++i) {
    ResourceReservation& e = Entries()[i];
    if (e.flags & kInUse) continue;
    const uint32_t cell = static_cast<uint32_t>(MapCellIndex(cx, cy));
    e.flags |= kInUse;
    e.cell = cell * 4;
    e.unit = unit;
    gMapHeaderBlock.reservationCount += 1;
    gMapObjects[cell] |= OBJECT_RESERVED;
    return;
  }
}

bool ReleaseResourceCell(uint32_t unit, uint32_t* cell) {
  const int i = FindEntry(unit);
  if (i < 0) return false;
  const uint32_t released = Release(i);
  if (cell) *cell = released;
  return true;
}

void ValidateReservations() {
  // A copy is needed because Release lowers the live count. With two entries, releasing the first
  // would otherwise end the walk before the second.
  uint32_t remaining = gMapHeaderBlock.reservationCount;
  for (int i = 0; i < RESOURCE_RESERVATION_COUNT && remaining > 0; ++i) {
    if (!(Entries()[i].flags & kInUse)) continue;
    --remaining;
    // The kill request bit stays in the compared value, so a harvesting unit with that request
    // matches neither state.
    const uint32_t state = UnitAt(Entries()[i].unit).state & (STATE_CODE_MASK | STATE_KILL_REQUEST);
    if (state != STATE_GATHER_HARVEST && state != STATE_REMOTE_HARVEST) Release(i);
  }
}

bool ResourceReservationsValid() { return ResourceReservationsValid(gMapHeaderBlock); }

bool ResourceReservationsValid(const MapHeaderBlock& header) {
  const uint32_t count = header.reservationCount;
  if (count > static_cast<uint32_t>(RESOURCE_RESERVATION_COUNT)) return false;
  uint32_t used = 0;
  // The walk covers the whole table instead of stopping at the count, so that used entries beyond
  // the count are found too.
  for (int i = 0; i < RESOURCE_RESERVATION_COUNT; ++i) {
    const ResourceReservation& e = header.reservations[i];
    if (!(e.flags & kInUse)) continue;
    ++used;
    if (e.cell % 4 != 0 || e.cell >= static_cast<uint32_t>(MAP_LAYER_BYTES)) return false;
    if (!UnitOffsetValid(e.unit)) return false;
  }
  return used == count;
}
