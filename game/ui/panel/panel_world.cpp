/*
 * Tests the local player number against PLAYER_COUNT before indexing the slot types; a running
 * replay is enough by itself.
 */
#include "game/ui/panel/panel_world.h"

#include "game/ui/panel/panel_calls.h"
#include "world/state/player_setup_block.h"

namespace {
constexpr int32_t kObserverSlot = 2;
}

bool PanelSeesAll() {
  const uint32_t local = LocalPlayer();
  return (local < PLAYER_COUNT && gPlayerSlots.types[local] == kObserverSlot) || ReplayPlaying();
}
