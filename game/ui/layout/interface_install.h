// Puts the layout, the minimap and the tribe's interface pictures into the
// tables through which the game loop, the map loader and the frame render
// call them.
#pragma once

#include <cstdint>

// `mainPalette` answers the main palette's index (the panel extras are drawn
// with it).
void InterfaceInstall(int32_t (*mainPalette)());

// The view after a map or saved game loads: the position the map stored,
// limited to the layout's maxima.
void InterfaceViewSetup();
// The tribe's interface for a map load: banks, counts noted, sprites.
bool InterfaceLoadForTribe(int32_t tribe);
