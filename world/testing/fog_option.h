// Tests set the fog option the world reads through the game's hook.
#pragma once

#include <cstdint>

#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/services/game_hooks.h"

inline uint32_t gTestFogOption = 1;

inline void SetFogOption(uint32_t option) {
  gTestFogOption = option;
  gWorldGameHooks.fogOption = [] { return gTestFogOption; };
}

// Every cell visible and explored for the local player and seen by all the
// players, for tests whose units must see and target each other anywhere.
// (The game's reveal changes the local player's bits only.)
inline void FogRevealAllForEveryone() {
  FogRevealAll();
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid3[i] |= FOG_SEEING | FOG_HAVE_SEEN;
}
