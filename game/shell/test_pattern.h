// The picture the game thread shows until boot loading and the menus take its
// place: colour bars, a grey ramp, a frame, and a square that moves one step a
// frame so that a running game thread can be seen.
#pragma once

#include <cstdint>

// Draws frame `frame` of the picture into `pixels` (width x height, rows one
// after the other; 5-6-5, or 5-5-5 when `rgb555`).
void DrawTestPattern(uint16_t* pixels, int32_t width, int32_t height, uint32_t frame, bool rgb555 = false);

// The game thread's program: draws the picture on the display's back surface
// and presents it about 60 times a second of clock time, until the thread is
// stopped.
void TestPatternProgram();
