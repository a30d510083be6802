// The online windows' calls into each other and into the game: the lobby's
// openers of the rank view, memo, search and profile windows and of the icon
// table; the community windows' way back to the lobby, the login and the
// Connect window; and their reader of the avatar record.
#pragma once

void OnlineWindowsInstall();
