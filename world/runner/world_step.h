// One simulation step of the world, in the game loop's order, without the
// trigger pass, the victory check and the computer players: the tick
// counter, the game clock, the sorted unit lists, the world update, the
// dying list, the map objects, the fog and the animated cells (the effects
// have no rules yet).
#pragma once

void WorldStep();
