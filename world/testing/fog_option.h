// Tests set the fog option the world reads through the game's hook.
#pragma once

#include <cstdint>

#include "world/services/game_hooks.h"

inline uint32_t gTestFogOption = 1;

inline void SetFogOption(uint32_t option) {
  gTestFogOption = option;
  gWorldGameHooks.fogOption = [] { return gTestFogOption; };
}
