// One simulation step of the world, in the game loop's order, without the
// victory check and the computer players: the tick
// counter, the game clock, the sorted unit lists, the world update, the
// dying list, the map objects, the effects, the fog and the animated cells,
// with the triggers' passes where a runner plugs them in.
#pragma once

void WorldStep();

// The scenario triggers' passes in a runner's step: the tick pass after the
// sorted unit lists are rebuilt, the frame pass at the end of the step.
// Unset in the world's own runs.
struct WorldStepTriggerHooks {
  void (*tickPass)() = nullptr;
  void (*framePass)() = nullptr;
};
extern WorldStepTriggerHooks gWorldStepTriggerHooks;
