/*
 * Reads the user player's slot from the player setup block afresh at each call.
 */
#include "game/render/local_player.h"

#include "world/state/player_setup_block.h"

uint32_t LocalPlayer() { return gPlayerSlots.userPlayer; }
