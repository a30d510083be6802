// The game clock of the interface: seconds in the header block, counted up
// once every 22 ticks, or down while the countdown flag is set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/dd_results.h"

void GameClockTick();
// "h : m : s" when the hours are nonzero, else "m : s".
std::string GameClockFormat(int32_t seconds);
// Draws the clock's text with the interface font at the bitmap pen: a shadow
// one pixel right and down in colour 233, then the text in the pen's colour.
plat::HRESULT GameClockText();
