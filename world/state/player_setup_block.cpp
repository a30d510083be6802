/*
 * Holds the players' shared set-up and zeroes it whole on reset.
 */
#include "world/state/player_setup_block.h"

#include <cstring>

PlayerSetupBlock gPlayerSlots;

void PlayerSlotsReset() { std::memset(&gPlayerSlots, 0, sizeof gPlayerSlots); }
