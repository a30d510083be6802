// The shots of the scenario's effects mode: weapons of every kind of shot in
// the weapon table, and a script that has units fire them at enemies near
// them, so that a run steps every kind through its phases.
#pragma once

#include "world/runner/scenario_run.h"

// The weapon records of the shots (part of the seed's types).
void EffectScenarioWeapons();
// The units' attack raised so that shots wound (the shots plug into the
// combat rules through WeaponShotsInstall).
void EffectScenarioBuild(ScenarioRun& run);
// Every fourth tick a few units flash and fire at an enemy within reach.
void EffectScenarioTick(ScenarioRun& run);
