// Plugs the commands' parts into the renderer and the world at start-up: the
// pause state and banner of the frame, and the unit name table the world's
// trained units name themselves through.
#pragma once

void CommandsInstall();
