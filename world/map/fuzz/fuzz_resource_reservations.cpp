// The gatherers' reservation table as a crafted map or saved game could carry
// it: the count, then entries written by index (index, flags, cell, unit),
// then operations on it. The load check must refuse it, or every operation
// must keep the count equal to the entries in use and never touch a cell or
// unit outside its table.
#include <cstddef>
#include <cstdint>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "world/map/cell_passable.h"
#include "world/map/resource_reservations.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr size_t kEntryBytes = 11;

uint32_t InUse() {
  uint32_t n = 0;
  for (const ResourceReservation& e : gMapHeaderBlock.reservations) n += e.flags & 1;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  MapHeaderBlockReset();
  UnitPoolFresh();
  MapLayersClear();
  gMapProperties.width = 256;
  gMapProperties.height = 256;
  gMapHeaderBlock.reservationCount = plat::ReadLE<uint32_t>(data);
  const size_t entries = data[4];
  size_t at = 5;
  for (size_t i = 0; i < entries && at + kEntryBytes <= size; ++i, at += kEntryBytes) {
    ResourceReservation& e = gMapHeaderBlock.reservations[plat::ReadLE<uint16_t>(data + at) % RESOURCE_RESERVATION_COUNT];
    e.flags = data[at + 2];
    e.cell = plat::ReadLE<uint32_t>(data + at + 3);
    e.unit = plat::ReadLE<uint32_t>(data + at + 7);
  }
  if (!ResourceReservationsValid()) return 0;

  for (; at + 2 <= size; at += 2) {
    const uint32_t unit = (1 + data[at + 1] % (UNIT_POOL_SLOTS - 1)) * UNIT_RECORD_SIZE;
    UnitRecord& u = UnitAt(unit);
    switch (data[at] & 3) {
      case 0: ValidateReservations(); break;
      case 1:
        u.workX = (data[at] >> 2) * 97 - 300;
        u.workY = (data[at] >> 2) * 131 - 300;
        ReserveResourceCell(unit);
        break;
      case 2: ReleaseResourceCell(unit); break;
      default: u.state = (data[at] & 4) ? 41 : (data[at] & 8) ? 84 : data[at] >> 4; break;
    }
    testsupport::FuzzCheck(gMapHeaderBlock.reservationCount <= RESOURCE_RESERVATION_COUNT);
    testsupport::FuzzCheck(gMapHeaderBlock.reservationCount == InUse());
    testsupport::FuzzCheck(ResourceReservationsValid());
  }
  return 0;
}
