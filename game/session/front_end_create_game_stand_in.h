// Stands in for the Create Game window until it exists: opened for a local
// game it sets up the room with the first map of the "Maps" folder, the
// local player in slot 0 and a computer player in slot 1, and closes as its
// start button would; opened again after that game it closes as its back
// button does. Window thread.
#pragma once

#include <cstdint>

// How often the stand-in was opened.
extern uint32_t gFrontEndCreateGameStandInCalls;

void FrontEndCreateGameStandIn();
// Forgets the game it set up (tests).
void FrontEndCreateGameStandInReset();
