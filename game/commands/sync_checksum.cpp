#include "game/commands/sync_checksum.h"

#include "game/commands/command_record.h"
#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/live_units.h"
#include "world/effects/effect_pool.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

SyncSums SyncSumsCompute() {
  // The live units and the active effects in pool order (the sums are the
  // same in any order), through the slots the lists were last seen to hold:
  // tight passes over every record, a slot off its list adding nothing, and
  // no chain of dependent reads while no record moved between the lists.
  // The offsets' share of the sums is kept with the slots.
  const LiveUnitSlots& live = LiveUnits();
  uint32_t units = live.offsetSum, positions = 0;
  for (uint32_t slot = 1; slot < UNIT_POOL_SLOTS; ++slot) {
    const uint32_t member = 0u - static_cast<uint32_t>(live.member[slot]);
    const UnitRecord& r = gUnitPool[slot];
    units += r.direction & member;
    positions += (static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y)) & member;
  }
  const ActiveEffectSlots& active = ActiveEffects();
  uint32_t effects = active.offsetSum;
  for (uint32_t slot = 1; slot < EFFECT_POOL_SLOTS; ++slot) {
    const uint32_t member = 0u - static_cast<uint32_t>(active.member[slot]);
    const EffectRecord& r = gEffectPool[slot];
    effects += (static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y)) & member;
  }
  return {positions + units + gMapHeaderBlock.gameRandom.seed, units, positions, effects};
}

void SyncChecksum() {
  const SyncSums s = SyncSumsCompute();
  SendCommand(CommandWord(LocalPlayer(), CMD_SYNC), gMapHeaderBlock.tick, s.checksum, s.units, s.positions, s.effects);
}
