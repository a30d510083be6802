// The avatar game of the world runner, on top of whichever kind plays: the
// header's avatar-game flag and a map marked by its author, so that dying
// neutral dinosaurs (the wanderers) may leave one of the items flagged for
// random drops; each tribe's avatar building in its builder's list.
#pragma once

#include "world/runner/scenario_run.h"

// The item table when no kind made one, two items flagged for drops (one
// always dropped once chosen, one a draw of ten), and the wanderers made
// dinosaurs.
void AvatarScenarioTypes();
// The flag, the author mark and the production set-up.
void AvatarScenarioPlace(ScenarioRun& run);
// The drop rule plugged into the world.
void AvatarScenarioRules();
// Every 16 ticks a few neutrals die.
void AvatarScenarioTick(ScenarioRun& run);
