// The world runner's trigger scenario: a block generated from the live units
// of the scenario just built, with a trigger for every condition code and
// every action code, run by the tick pass at its place in the step and the
// frame pass at the step's end, with `frames` drawing passes a tick after it.
#pragma once

#include <string>

// Fills the trigger block from the world as it stands and plugs the passes
// into the step.
void TriggerScenarioBuild();
void TriggerScenarioPlugIn(int frames);
// The block beside a snapshot: written to and read from `path`, whole.
bool TriggerScenarioWrite(const std::string& path, std::string& error);
bool TriggerScenarioRead(const std::string& path, std::string& error);
// "# triggers ..." lines: triggers fired, the special counts, the frame
// passes and the actions not built yet that ran.
void TriggerScenarioPrintCounts();
