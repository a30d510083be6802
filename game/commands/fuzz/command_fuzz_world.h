// The fixture world of the command fuzzer and its seeds: the runner's items
// scenario on a small map, players 0-2 human and 0 local, the command state
// as at a game's start.
#pragma once

#include <cstdint>

// Builds the world anew; `network` plays it as a game with other machines.
void CommandFuzzWorld(bool network);
// The n-th live unit of player p in list order (0 when there are fewer), and
// the first of its live buildings.
uint32_t CommandFuzzUnit(uint32_t p, uint32_t n);
uint32_t CommandFuzzBuilding(uint32_t p);
