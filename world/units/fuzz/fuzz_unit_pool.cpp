// A unit pool spoiled by arbitrary edits, as a crafted map or saved game could
// carry it: the three list heads, then edits of links and checked fields of
// single records. The load check must refuse it, or every list must walk to
// its end covering each slot once; an accepted pool must stay acceptable
// through the list moves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

// Follows a list for at most a pool's length; the number of records, or -1
// when it did not end.
int WalkLength(uint32_t head) {
  int length = 0;
  for (uint32_t u = head; u != 0; u = UnitAt(u).next)
    if (++length > static_cast<int>(UNIT_POOL_SLOTS)) return -1;
  return length;
}

void Edit(uint32_t slot, uint8_t field, uint32_t value) {
  UnitRecord& r = gUnitPool[slot % UNIT_POOL_SLOTS];
  switch (field % 5) {
    case 0: r.prev = value; break;
    case 1: r.next = value; break;
    case 2: r.type = value; break;
    case 3: r.owner = value; break;
    default: r.state = value; break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapHeaderBlockReset();
  UnitPoolFresh();
  // A few live and dying units, so that every list has members to spoil.
  for (int i = 0; i < 6; ++i) UnitAlloc();
  UnitToDying(3 * UNIT_RECORD_SIZE);
  UnitToDying(5 * UNIT_RECORD_SIZE);
  if (size >= 12) {
    gMapHeaderBlock.unitLive = plat::ReadLE<uint32_t>(data);
    gMapHeaderBlock.unitFree = plat::ReadLE<uint32_t>(data + 4);
    gMapHeaderBlock.unitDying = plat::ReadLE<uint32_t>(data + 8);
    for (size_t at = 12; at + 7 <= size; at += 7)
      Edit(plat::ReadLE<uint16_t>(data + at), data[at + 2], plat::ReadLE<uint32_t>(data + at + 3));
  }
  if (!UnitPoolValidate()) return 0;

  const int live = WalkLength(gMapHeaderBlock.unitLive), free = WalkLength(gMapHeaderBlock.unitFree);
  const int dying = WalkLength(gMapHeaderBlock.unitDying);
  testsupport::FuzzCheck(live >= 0 && free >= 0 && dying >= 0);
  testsupport::FuzzCheck(live + free + dying == static_cast<int>(UNIT_POOL_SLOTS) - 1);

  // The moves keep an accepted pool whole (fields of reused records aside).
  if (gMapHeaderBlock.unitDying != 0) UnitReviveDying(gMapHeaderBlock.unitDying);
  if (gMapHeaderBlock.unitLive != 0) UnitToDying(gMapHeaderBlock.unitLive);
  if (gMapHeaderBlock.unitLive != 0) UnitFreeLive(gMapHeaderBlock.unitLive);
  if (gMapHeaderBlock.unitDying != 0) UnitFreeDying(gMapHeaderBlock.unitDying);
  const uint32_t fresh = UnitAlloc();
  if (fresh != 0) {
    UnitRecord& r = UnitAt(fresh);
    r.type = r.owner = r.state = 0;
  }
  const uint32_t heads[] = {gMapHeaderBlock.unitLive, gMapHeaderBlock.unitFree, gMapHeaderBlock.unitDying};
  testsupport::FuzzCheck(PoolLinksCheck({reinterpret_cast<const uint8_t*>(gUnitPool), sizeof gUnitPool},
                                        UNIT_POOL_LAYOUT, heads) == PoolLinkFault::None);
  return 0;
}
