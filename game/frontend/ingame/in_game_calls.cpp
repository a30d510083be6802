/*
 * Holds the shared call table; a reset drops entries and counts.
 */
#include "game/frontend/ingame/in_game_calls.h"

InGameCalls gInGameCalls;

void InGameCallsReset() { gInGameCalls = InGameCalls{}; }
