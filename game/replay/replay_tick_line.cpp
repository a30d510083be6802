/*
 * Builds the tick line by cutting the viewer's bits out of the live player block, taking the
 * shared checksum and putting the block back.
 */
#include "game/replay/replay_tick_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/commands/sync_checksum.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"

namespace {
// 0x1FF has bits 0 to 8 set, one for each player below the viewer.
constexpr uint32_t kViewer = 9, kPlayerBits = 0x1FF;
}  // namespace

std::string ReplayTickLine() {
  uint32_t alliance[PLAYER_SETUP_SLOTS], vision[PLAYER_SETUP_SLOTS];
  std::memcpy(alliance, gPlayerSlots.allianceMask, sizeof alliance);
  std::memcpy(vision, gPlayerSlots.visionMask, sizeof vision);
  for (uint32_t p = 0; p < 8; ++p) {
    gPlayerSlots.allianceMask[p] &= kPlayerBits;
    gPlayerSlots.visionMask[p] &= kPlayerBits;
  }
  gPlayerSlots.allianceMask[kViewer] = gPlayerSlots.visionMask[kViewer] = 0;
  const uint64_t shared = SharedStateChecksum();
  // Restored before SyncSumsCompute runs below, so that checksum is taken over the unmodified
  // masks.
  std::memcpy(gPlayerSlots.allianceMask, alliance, sizeof alliance);
  std::memcpy(gPlayerSlots.visionMask, vision, sizeof vision);
  char line[64];
  std::snprintf(line, sizeof line, "%u %08x %016" PRIx64, gMapHeaderBlock.tick, SyncSumsCompute().checksum, shared);
  return line;
}
