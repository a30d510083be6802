// An effect pool member spoiled by arbitrary edits, as a crafted map or saved
// game could carry it: the two list heads, then edits of the words of single
// records. The load check must refuse it, or both lists must walk to their
// ends covering records 1-511 once, and a tick of the effects and the list
// moves must keep it whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "world/effects/effect_pool.h"
#include "world/effects/effect_pool_file.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"

namespace {

int WalkLength(uint32_t head) {
  int length = 0;
  for (uint32_t e = head; e != 0; e = EffectAt(e).next)
    if (++length > static_cast<int>(EFFECT_POOL_SLOTS)) return -1;
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyWorld(16, 16);
  EffectPoolFresh();
  WeaponTablesReset();
  for (WeaponRecord& w : gWeaponTable) {
    w.speed = 1;
    w.startFrames = w.moveFrames = w.hitFrames = 3;
  }
  // A few units and effects, so that the fields have something to name.
  for (int i = 0; i < 4; ++i) UnitAlloc();
  for (uint32_t i = 0; i < 6; ++i) {
    uint32_t e = 0;
    EffectAlloc(e);
    EffectAt(e).kind = i * 20;
    EffectAt(e).state = EFFECT_START_PHASE;
    EffectAt(e).frame = 0;
    EffectAt(e).source = EffectAt(e).target = 464;
    EffectAt(e).hitCount = 0;
  }
  EffectFree(3 * EFFECT_RECORD_SIZE);
  std::string bytes = EffectPoolWrite();
  uint32_t active = EffectActiveHead(), free = EffectFreeHead();
  if (size >= 8) {
    active = plat::ReadLE<uint32_t>(data);
    free = plat::ReadLE<uint32_t>(data + 4);
    for (size_t at = 8; at + 8 <= size; at += 8) {
      // Word `index` of the pool (any record, any field) becomes `value`.
      const uint32_t index = plat::ReadLE<uint32_t>(data + at) % (EFFECT_POOL_BYTES / 4);
      std::memcpy(bytes.data() + 4 * index, data + at + 4, 4);
    }
  }
  EffectPoolFresh();
  if (!EffectPoolRead({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, active, free)) {
    testsupport::FuzzCheck(EffectActiveHead() == 0 && EffectFreeHead() == EFFECT_RECORD_SIZE);
    return 0;
  }
  const int live = WalkLength(EffectActiveHead()), idle = WalkLength(EffectFreeHead());
  testsupport::FuzzCheck(live >= 0 && idle >= 0 && live + idle == static_cast<int>(EFFECT_POOL_SLOTS) - 1);

  // What a load accepts may be stepped, released and reused.
  for (int tick = 0; tick < 3; ++tick) UpdateEffects();
  uint32_t e = 0;
  if (EffectAlloc(e)) EffectAt(e).kind = 0;
  if (EffectActiveHead() != 0) EffectFree(EffectActiveHead());
  const uint32_t heads[] = {EffectActiveHead(), EffectFreeHead()};
  testsupport::FuzzCheck(PoolLinksCheck({reinterpret_cast<const uint8_t*>(gEffectPool), sizeof gEffectPool},
                                        EFFECT_POOL_LAYOUT, heads) == PoolLinkFault::None);
  return 0;
}
