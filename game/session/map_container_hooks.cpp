/*
 * Holds the shared hook table and restores its default entries.
 */
#include "game/session/map_container_hooks.h"

MapContainerHooks gMapContainerHooks;

void MapContainerHooksReset() { gMapContainerHooks = MapContainerHooks{}; }
