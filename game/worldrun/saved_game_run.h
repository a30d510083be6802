// The runner's saved games: a run written as the game writes a saved game
// (the map container, trigger block included) and read back as the game
// loads one. The scenario's own options and script generator, which belong
// to no game, go beside it in FILE.run.
#pragma once

#include <string>

#include "world/runner/scenario_run.h"

bool RunSaveGame(const std::string& path, const ScenarioRun& run, std::string& error);
// Rebuilds the options' types, then loads the saved game and plugs the
// scenario's rules in again.
bool RunLoadSavedGame(const std::string& path, ScenarioRun& run, std::string& error);
