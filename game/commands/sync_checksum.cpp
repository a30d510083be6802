#include "game/commands/sync_checksum.h"

#include "game/commands/command_record.h"
#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "world/effects/effect_pool.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

SyncSums SyncSumsCompute() {
  uint32_t units = 0, positions = 0, effects = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0;) {
    const UnitRecord& r = UnitAt(u);
    units += r.direction + u + 1;
    positions += static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y);
    u = r.next;
  }
  for (uint32_t e = gMapHeaderBlock.effectActive; e != 0;) {
    const EffectRecord& r = EffectAt(e);
    effects += static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y) + e;
    e = r.next;
  }
  return {positions + units + gMapHeaderBlock.gameRandom.seed, units, positions, effects};
}

void SyncChecksum() {
  const SyncSums s = SyncSumsCompute();
  SendCommand(CommandWord(LocalPlayer(), CMD_SYNC), gMapHeaderBlock.tick, s.checksum, s.units, s.positions, s.effects);
}
