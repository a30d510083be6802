// fenhold's network windows joined to the shell: the main window's network
// menu and update program, and what the Connect, login and Change Password
// windows reach of the game.
#pragma once

void NetWindowHooksInstall();
