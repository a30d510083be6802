// The game room in fenhold: the room's session and windows, the calls the
// room makes into the game (sounds, the in-game transport, the game thread,
// the lobby connection, the setup) and the game's questions about the room.
#pragma once

void RoomInstall();
