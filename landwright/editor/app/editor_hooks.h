// What the map editor answers of the calls the container and the world make
// into their program: the steps after a map load, the units' custom names
// and the team-coloured blits of the editor's drawing.
#pragma once

void LandwrightHooksInstall();
