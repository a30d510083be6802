// The game's result, reported to the lobby server when a game of the lobby
// ends: request 41 with the outcome of the local player and the user's
// country in English. Called on the game thread; the lobby connection's own
// lock keeps it apart from the window thread's flushes.
#pragma once

#include <cstdint>

void LobbySendCountry0();
void LobbySendCountry1();
void LobbySendCountry2();
// The one of the three for the outcome (others send nothing).
void LobbySendCountry(uint32_t outcome);
