#include "game/commands/sync_checksum.h"

#include "game/commands/command_record.h"
#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/live_units.h"
#include "world/effects/effect_pool.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

SyncSums SyncSumsCompute() {
  uint32_t units = 0, positions = 0, effects = 0;
  // The live list's units in pool order (the sums are the same in any
  // order); the effect list's walk, a chain of dependent reads, advances
  // beside it one step every few slots, so that its waits overlap the pass.
  const LiveUnitSlots& live = LiveUnits();
  uint32_t e = gMapHeaderBlock.effectActive;
  const auto effectStep = [&] {
    const EffectRecord& r = EffectAt(e);
    effects += static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y) + e;
    e = r.next;
  };
  constexpr uint32_t kSlotsPerEffectStep = 4;
  for (uint32_t slot = 1; slot < UNIT_POOL_SLOTS; ++slot) {
    if (slot % kSlotsPerEffectStep == 0 && e != 0) effectStep();
    // Every record is read; a slot off the live list adds nothing.
    const uint32_t member = 0u - static_cast<uint32_t>(live.member[slot]);
    const UnitRecord& r = gUnitPool[slot];
    units += (r.direction + slot * UNIT_RECORD_SIZE + 1) & member;
    positions += (static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y)) & member;
  }
  while (e != 0) effectStep();
  return {positions + units + gMapHeaderBlock.gameRandom.seed, units, positions, effects};
}

void SyncChecksum() {
  const SyncSums s = SyncSumsCompute();
  SendCommand(CommandWord(LocalPlayer(), CMD_SYNC), gMapHeaderBlock.tick, s.checksum, s.units, s.positions, s.effects);
}
