/*
 * Holds the shared page makers; a reset assigns a fresh, empty set.
 */
#include "landwright/scenario/scenario_pages.h"

ScenarioPageMakers gScenarioPageMakers;

void ScenarioPageMakersReset() { gScenarioPageMakers = ScenarioPageMakers{}; }
