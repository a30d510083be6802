// The local player's slot number as the drawers and the command handlers
// read it: 0-7, or 8 and more while a replay plays.
#pragma once

#include <cstdint>

uint32_t LocalPlayer();
