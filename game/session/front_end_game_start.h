// What every game the front end starts shares: the menus' state before a
// choice, a map loaded for a game set up in the room, and the steps from a
// loaded world to the game loop.
#pragma once

#include <cstdint>

// Before each menu choice: no multiplayer or local game, one human, no
// command lead.
void FrontEndMenuState();
// The display set up for a game, the busy cursor, and the room's map loaded;
// false when the map cannot be loaded.
bool FrontEndLoadRoomMap();
// The input method, the arrow cursor shown, the input emptied, the game run.
void FrontEndGameRun();
