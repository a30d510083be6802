/*
 * Defines the two cross-thread game flags, both zero at start.
 */
#include "game/shell/game_state_flags.h"

std::atomic<uint32_t> gGameRunning{0};
std::atomic<uint32_t> gMultiplayer{0};
