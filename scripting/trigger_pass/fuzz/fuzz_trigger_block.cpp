// A "TRIGGERS" member as a crafted map or saved game could carry it: the
// sample block made from a small world of placed units (or a new block when
// the first byte is odd), with edits of single words, each a 3-byte word
// index and the word. The member is loaded over a new block as the map
// loader does, then both passes run for a few ticks, with a drawing pass
// after each: nothing may read or write outside the block and the world,
// and no team may keep a dead member after a pass.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/records/packed.h"
#include "scripting/trigger_pass/testing/trigger_sample_block.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/fuzz_folder.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

constexpr uint32_t kWords = TRIGGER_BLOCK_SIZE / 4;

void SmallWorld() {
  EmptyWorld(32, 32);
  for (uint32_t& cell : gMapTerrain) cell = TERRAIN_GROUND_PASSABLE;
  for (int p = 0; p < 8; ++p) gPlayerSlots.types[p] = p < 3 ? 0 : 20;
  gUnitTypes[1].version = 100;
  gUnitTypes[1].hp = 30;
  ItemTableReset();
  gItemCount = 4;
  for (int i = 0; i < 40; ++i) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = 1;
    r.owner = static_cast<uint32_t>(i % 4);
    r.x = 40 + (i * 97) % 900;
    r.y = 40 + (i * 53) % 900;
    r.cellX = r.x & ~31;
    r.cellY = r.y & ~31;
    r.life = LIFE_IN_PLAY | (i % 9 == 0 ? LIFE_DEAD : 0);
    r.maxHp = r.hp = 30;
    r.state = 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SmallWorld();
  TriggerServicesReset();
  TriggerBlockReset();
  TriggerClearRuntime();
  if (size == 0 || (data[0] & 1) == 0) TriggerSampleBlock();
  for (size_t at = 1; at + 7 <= size; at += 7) {
    const uint32_t word = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % kWords;
    std::memcpy(reinterpret_cast<uint8_t*>(&gTriggerBlock) + word * 4, data + at + 3, 4);
  }
  for (uint32_t tick = 1; tick <= 4; ++tick) {
    gMapHeaderBlock.tick = tick * 16;
    TriggerPass(0);
    TriggerFramePassOfTick();
    TextSkipRequest = static_cast<uint8_t>(tick & 1);
    TriggerFrameDraw();
    for (const TriggerTeam& team : gTriggerBlock.teams) {
      if (!team.inUse) continue;
      for (int32_t m : team.members) {
        const bool named = m > 0 && m < static_cast<int32_t>(UNIT_POOL_SLOTS);
        testsupport::FuzzCheck(!named || (UnitAt(static_cast<uint32_t>(m) * UNIT_RECORD_SIZE).life & LIFE_DEAD) == 0);
      }
    }
  }
  return 0;
}
