// The game's calls on the players' room records (the last room's player
// table and this machine's session header): the names and connections that
// in-game chat, the game types and the result file read, the launch's reset
// of the table, and the in-game chat's sends over the game's transport and to
// the lobby server.
#pragma once

// Window thread, at start-up.
void RoomRecordsInstall();
