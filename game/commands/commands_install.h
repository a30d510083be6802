// Plugs the commands' parts into the renderer, the world and the game loop
// at start-up: the pause state and banner of the frame, the unit name table
// the world's trained units name themselves through, the build-site check
// of computer players and scripts, and the catch-up and leave commands the
// game loop issues.
#pragma once

void CommandsInstall();
