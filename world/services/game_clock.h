// The game clock of the interface: seconds in the header block, counted up
// once every 22 ticks, or down while the countdown flag is set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/dd_results.h"

void GameClockTick();
// "h : m : s" when the hours are nonzero, else "m : s".
std::string GameClockFormat(int32_t seconds);
// Where the clock shows and in which text colour. The clock actions of
// scenario triggers put it at (400, 12) in colour 1, wherever the status
// rows stand; it is local display state, not saved.
struct GameClockPlace {
  int32_t x = 400, y = 12;
  int32_t colour = 1;
};
extern GameClockPlace gGameClockPlace;

// Draws the clock's text with the interface font at the clock's place: a
// shadow one pixel right and down in colour 233, then the text in the
// clock's colour. The bitmap pen ends after the text.
plat::HRESULT GameClockText();
