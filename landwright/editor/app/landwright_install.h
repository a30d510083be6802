// landwright's start-up: the scenario sheet's pages and properties, and the
// map's avatar block, plugged into the editor's tables of calls.
#pragma once

void LandwrightInstall();
