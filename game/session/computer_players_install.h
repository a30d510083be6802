// Connects the computer players to the game: their turn in the simulation
// step, their start with a new game, the producer index after the tables
// change, the combat's report of attacks, and what they ask of the session
// (the kind of game and the scenario's numbers).
#pragma once

void ComputerPlayersInstall();

// A saved game or a replay's map has been loaded: every computer player's
// script is compiled again and the producer index rebuilt after it.
void ComputerPlayersResume();
