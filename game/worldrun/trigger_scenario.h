// The world runner's trigger scenario: the sample block made from the units
// of the scenario just built (a trigger for every condition and action), run
// by the tick pass at its place in the step and the frame pass at the step's
// end, with `frames` drawing passes a tick after it.
#pragma once

#include <string>

// Plugs the passes into the step.
void TriggerScenarioPlugIn(int frames);
// The block beside a snapshot: written to and read from `path`, whole.
bool TriggerScenarioWrite(const std::string& path, std::string& error);
bool TriggerScenarioRead(const std::string& path, std::string& error);
// "# triggers ..." lines: triggers fired, the special counts and the
// trigger passes.
void TriggerScenarioPrintCounts();
