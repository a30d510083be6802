// The checks every handler makes of the values a record carries before it
// changes anything: a record from another machine or a replay is outside
// input, and a record that fails a check changes nothing on any machine.
#pragma once

#include <cstdint>

// A unit of the live list, not dead, owned by `sender`.
bool SenderLiveUnit(uint32_t unit, uint32_t sender);
// A unit of the live list (any owner).
bool LiveUnit(uint32_t unit);
// Player p's type is neither computer nor gone: a human who plays or an
// observer.
bool PlayerPresent(uint32_t p);
// Player p's name (at most 20 bytes) as CP949 text.
const char* PlayerName(uint32_t p, char (&out)[21]);
