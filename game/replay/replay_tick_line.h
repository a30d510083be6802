// The line a network seat and a replay run write after each tick: the tick,
// the synchronisation checksum and the checksum of the shared state. The
// shared state is taken with the masks' bits of players 9 and above left
// out of players 0-7 and with player 9's masks left out: playback's viewer
// is player 9 and adds exactly those bits, which no rule reads (units
// belong to players 0-8), so that a replay's lines equal its game's.
#pragma once

#include <string>

std::string ReplayTickLine();
