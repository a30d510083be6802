// The scenarios the world runner can play, one entry each, in the order their
// types are made and their scripts run. The roaming units on a map of
// plateaus, lakes and resources are the ground every run starts from; a main
// kind plays in their place (or, like the items, adds to them), and the
// additive kinds (magic, shots) play on top of whichever runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "world/runner/scenario_run.h"

struct ScenarioKind {
  const char* name;  // the runner's option is "--" + name
  const char* help;  // what it adds, for the runner's usage text
  bool additive;     // plays on top of the main kind; at most one main kind is chosen
  bool openGround;   // a main kind that places its units on open ground, not the roaming map
  bool typesAlways;  // its types are made in every run, chosen or not (other kinds use them)
  int32_t resourcePlayers;  // players whose two resources end each tick line
  void (*types)();          // its unit types, weapons, magic or items; may be null
  // A main kind: places its units (after the roaming ones unless on open
  // ground). An additive one: changes what was placed once it is counted.
  void (*place)(ScenarioRun& run);
  // The rules it plugs into the world, after its place and after a restore.
  void (*rules)();
  void (*tick)(ScenarioRun& run);  // its script at the current tick; may be null
};

std::span<const ScenarioKind> ScenarioKinds();
// Chooses the kind of that name; false for a name no kind has.
bool ScenarioChoose(ScenarioOptions& options, std::string_view name);
bool ScenarioChosen(const ScenarioOptions& options, size_t kind);
