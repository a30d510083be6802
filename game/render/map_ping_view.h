// What the minimap pings need of the screen: where the minimap lies, the
// map's size in cells, the ping frames and the blit that draws a ping in the
// colour of its kind.
#pragma once

// Fills the pings' minimap view from the minimap as last built and the map
// in force; the game does it whenever it sets up the screen for play.
void MinimapViewSetup();
