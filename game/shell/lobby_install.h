// The lobby's calls into the game: sounds, the window that hears the lobby
// connection, the windows it opens, the result report at a game's end, and
// the openers through which the login, the network menu and the game room
// come back to the lobby.
#pragma once

#include "platform/win/win_types.h"

void LobbyInstall();

// What the windows over the lobby ask of it: its chat input focused, its
// window closed, and the window that hears the lobby connection set.
void LobbyFocusChatInput();
void LobbyWindowClose();
void LobbyTargetSet(plat::HWND window);
// Keeps `id` as the player's own ID (the session header's name), as the
// login, the password change and the account window take it.
void LobbyKeepOwnId(const char* id);
