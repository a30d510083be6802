/*
 * Holds the one shared hook table, whose entries start out null.
 */
#include "world/services/game_hooks.h"

WorldGameHooks gWorldGameHooks;
