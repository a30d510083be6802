// Puts the selection, the order marker and the interface's state clearing
// into the tables through which the world, the frame render and the map
// container call them.
#pragma once

void SelectionInstall();
// What a loaded map or saved game starts from: no hover, nothing pressed,
// no drag box, the order marker stopped.
void InterfaceStateClear();
