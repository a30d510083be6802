// What the map editor answers of the calls the container and the world make
// into their program: the steps after a map load, the units' custom names
// and the team-coloured blits; and the drawing put in editor mode.
#pragma once

void LandwrightHooksInstall();
