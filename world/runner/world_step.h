// One simulation step of the world, in the game loop's order, without the
// trigger pass, the victory check and the computer players: the tick
// counter, the game clock, the sorted unit lists, the world update, the
// dying list, the effects and the fog (the map objects and animated cells
// have no rules yet).
#pragma once

void WorldStep();
