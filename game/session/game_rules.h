// The game's rules that change what every machine shares, plugged in alike
// by every program that plays a game: fenhold and the programs that play one
// without a window (the computer players' soak, the network match runner,
// the replay runner). A runner that left one out would step the world apart
// from the game it stands for (a skirmish's map triggers kept where the game
// clears them, and its replay parting from the game's own lines).
#pragma once

// The world's rules into each other (weapon shots, magic effects, the items
// on the map, the level rules); the triggers' passes, their part of the
// shared checksum, their clearing at a map load and at a game's set-up, and
// their services over the game's outcome, objectives and score totals; the
// score counters' reset; the fog option of the setup data; the game types
// and the computer players.
void GameRulesInstall();
